#pragma once

#include <array>

#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

namespace Engine {

// Told when the rectangle of its node changes size or place relative to its pivot.
class RectObserver {
public:
    virtual void OnRectChanged() = 0;

protected:
    ~RectObserver() = default;
};

// The rectangle of a canvas element, in its parent's rectangle. y is up. Anchors are fractions of the parent's
// rectangle, (0, 0) its lower left corner; the pivot is a fraction of this rectangle, the point about which it turns
// and scales, and the origin of the node's local space. The node's local x and y follow from these values at once,
// and moving the node moves the anchored position.
//
// A RectTransform without one above it (a root canvas) has the size of sizeDelta and ignores its anchors.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    static void Describe(Fields<RectTransform>& fields);

    Vec2 anchorMin() const { return m_AnchorMin; }
    Vec2 anchorMax() const { return m_AnchorMax; }
    Vec2 pivot() const { return m_Pivot; }
    // The offset of the pivot from the point the anchors give it.
    Vec2 anchoredPosition() const;
    // The size beyond what the anchors span.
    Vec2 sizeDelta() const { return m_SizeDelta; }
    // The lower left and upper right corners, from the lower left and upper right anchors.
    Vec2 offsetMin() const { return anchoredPosition() - m_SizeDelta * m_Pivot; }
    Vec2 offsetMax() const { return anchoredPosition() + m_SizeDelta * (Vec2(1) - m_Pivot); }

    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    // Keeps the anchored position, so that the rectangle moves about the new pivot.
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 size);
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
    // Sets the size along one axis without touching the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);

    // In the node's local space: the pivot is at (0, 0).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> worldCorners() const;
    // The rectangle of the parent's RectTransform, or an empty one at the origin.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

private:
    void OnCreate() override;
    void OnParentChanged() override;
    void OnChildrenChanged() override;
    void OnTransformChanged() override;
    void OnLayerChanged() override;

    // The point of the parent's local space from which the anchored position is measured.
    Vec2 ReferencePoint(const Rect& parent) const;
    Vec2 SizeIn(const Rect& parent) const;
    // Puts the node where the values say, and tells everything that depends on this rectangle.
    void Apply(Vec2 anchoredPosition, const Rect& before);
    void PlaceNode(Vec2 anchoredPosition);
    // The parent's rectangle was `before` and is now different.
    void OnParentRectChanged(const Rect& before);
    void NotifyRectChanged(const Rect& before);

    Vec2 m_AnchorMin{0.5f};
    Vec2 m_AnchorMax{0.5f};
    Vec2 m_Pivot{0.5f};
    Vec2 m_SizeDelta{100};
    // Kept in step with the node; content and clones take the place from here.
    Vec2 m_AnchoredPosition{0};
    // What the node's local x and y were when this last placed it.
    Vec2 m_PlacedAt{0};
};

} // namespace Engine
