#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"

namespace Engine {

// An on-screen stick. A finger that goes down in its rectangle brings the base there and drags the knob; the value is
// the knob's offset over the radius, exactly 0 at rest and inside the dead zone. Code finds it by name.
class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    static constexpr std::string_view MovementName = "Movement";

    static void Describe(Fields<Joystick>& fields);

    // The enabled joystick of that name, or null.
    static Joystick* Find(std::string_view name);
    // Its value, or 0 when there is none.
    static Vec2 Axis(std::string_view name);

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    // Each from -1 to 1, and no longer than 1 together.
    Vec2 value() const { return m_Value; }
    float horizontal() const { return m_Value.x; }
    float vertical() const { return m_Value.y; }
    bool isHeld() const { return m_Finger >= 0; }

    // In canvas units.
    float radius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = std::max(radius, 1.0f); }
    // A fraction of the radius.
    float deadZone() const { return m_DeadZone; }
    void SetDeadZone(float zone) { m_DeadZone = Clamp01(zone); }
    // Whether the base comes to where the finger lands.
    bool floating() const { return m_Floating; }
    void SetFloating(bool floating) { m_Floating = floating; }
    void SetParts(RectTransform* base, RectTransform* knob);
    // The ring that a player puts a finger on; null when the whole node is the stick.
    RectTransform* base() const { return m_Base.get(); }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Follow(Vec2 screenPoint);
    void Release();

    std::string m_Name{MovementName};
    Base::Handle<RectTransform> m_Base;
    Base::Handle<RectTransform> m_Knob;
    float m_Radius = 100;
    float m_DeadZone = 0.1f;
    bool m_Floating = true;

    Vec2 m_Value{0};
    Vec3 m_RestPosition{0};
    bool m_HasRest = false;
    int m_Finger = -1;
};

} // namespace Engine
