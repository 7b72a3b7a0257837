#pragma once

#include "base/Event.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"

namespace Engine {

// Content that moves inside a viewport: dragged, wheeled, coasting after a flick. Subclasses may override the
// handlers and the late step, calling these.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType {
        Unrestricted,
        // Lets the content go past its bounds while dragged, and springs back.
        Elastic,
        Clamped,
    };

    static void Describe(Fields<ScrollRect>& fields);

    RectTransform* content() const { return m_Content.get(); }
    void SetContent(RectTransform* content) { m_Content = content; }
    // Its own rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { m_Viewport = viewport; }
    bool horizontal() const { return m_Horizontal; }
    bool vertical() const { return m_Vertical; }
    void SetDirections(bool horizontal, bool vertical);
    MovementType movementType() const { return m_MovementType; }
    void SetMovementType(MovementType type) { m_MovementType = type; }
    // Seconds to spring back.
    float elasticity() const { return m_Elasticity; }
    void SetElasticity(float seconds) { m_Elasticity = std::max(seconds, 0.0f); }
    bool inertia() const { return m_Inertia; }
    void SetInertia(bool inertia) { m_Inertia = inertia; }
    // The share of the speed left after a second of coasting.
    float decelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float rate) { m_DecelerationRate = Clamp01(rate); }
    // Canvas units for one wheel notch.
    float scrollSensitivity() const { return m_ScrollSensitivity; }
    void SetScrollSensitivity(float units) { m_ScrollSensitivity = units; }

    // In canvas units a second.
    Vec2 velocity() const { return m_Velocity; }
    void SetVelocity(Vec2 velocity) { m_Velocity = velocity; }
    void StopMovement() { m_Velocity = Vec2(0); }
    bool isDragging() const { return m_Dragging; }

    // 0 shows the left or bottom end of the content, 1 the right or top end.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float position);
    void SetVerticalNormalizedPosition(float position);

    // With the new normalized position, whenever the content moved.
    Base::Event<Vec2>& onValueChanged() { return m_OnValueChanged; }

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnScroll(PointerEvent& event) override;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

    // The content's rectangle and the viewport's, both in the viewport's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    // How far the content must move to lie within its bounds.
    Vec2 Overshoot(Vec2 extraMove = Vec2(0)) const;
    void MoveContentTo(Vec2 anchoredPosition);

private:
    Base::Handle<RectTransform> m_Content;
    Base::Handle<RectTransform> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 40;

    Vec2 m_Velocity{0};
    bool m_Dragging = false;
    Vec2 m_PointerStart{0};
    Vec2 m_ContentStart{0};
    Vec2 m_PreviousPosition{0};
    Vec2 m_SpringVelocity{0};
    Base::Event<Vec2> m_OnValueChanged;
};

} // namespace Engine
