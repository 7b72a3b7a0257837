/*
 * Turns one finger's touch into a direction and moves the stick's base and knob to match. A press
 * claims the finger and may bring the base under it, drags of that finger go through Follow, which
 * sets both value and knob, and Release puts everything back. Enabled sticks enter a shared list,
 * where game code finds them by name.
 */
#include "engine/canvas/Joystick.h"

#include <algorithm>

#include "base/Statics.h"
#include "engine/canvas/Canvas.h"

namespace Engine {

namespace {

// Holds handles, not owners; an entry whose joystick is gone gives null and is skipped by Find.
constinit Base::Static<std::vector<Base::Handle<Joystick>>> s_Joysticks;

} // namespace

void Joystick::Describe(Fields<Joystick>& fields)
{
    fields.Add("name", &Joystick::m_Name)
        .Add("base", &Joystick::m_Base)
        .Add("knob", &Joystick::m_Knob)
        .Add("radius", &Joystick::m_Radius)
        .Add("deadZone", &Joystick::m_DeadZone)
        .Add("floating", &Joystick::m_Floating);
}

Joystick* Joystick::Find(std::string_view name)
{
    // When two enabled joysticks share a name, the one listed first wins.
    for (const Base::Handle<Joystick>& entry : *s_Joysticks) {
        Joystick* joystick = entry.get();
        if (joystick && joystick->isActiveAndEnabled() && joystick->m_Name == name)
            return joystick;
    }
    return nullptr;
}

Vec2 Joystick::Axis(std::string_view name)
{
    const Joystick* joystick = Find(name);
    return joystick ? joystick->m_Value : Vec2(0);
}

void Joystick::SetParts(RectTransform* base, RectTransform* knob)
{
    // Must come before the parts are swapped, so that the old base and knob go back to rest.
    // Clearing m_HasRest then lets the next press record the new base's place.
    Release();
    m_Base = base;
    m_Knob = knob;
    m_HasRest = false;
}

void Joystick::OnEnable()
{
    std::vector<Base::Handle<Joystick>>& all = *s_Joysticks;
    std::erase_if(all, [](const Base::Handle<Joystick>& entry) { return !entry; });
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.emplace_back(this);
}

void Joystick::OnDisable()
{
    // The list entry stays; Find passes over it while disabled, and OnEnable does not add it
    // twice.
    Release();
}

void Joystick::OnPointerDown(PointerEvent& event)
{
    // While one finger holds the stick, further fingers are ignored.
    if (m_Finger >= 0)
        return;
    m_Finger = event.finger;
    // The knob follows the finger from its first move.
    event.useDragThreshold = false;
    RectTransform* base = m_Base.get();
    if (base && !m_HasRest) {
        // Recorded once, before the base first moves; taken at a later press it could be a floated
        // place.
        m_RestPosition = base->node().localPosition();
        m_HasRest = true;
    }
    Vec2 local;
    // The point found is in this node's space, so the base is moved only when it is a direct
    // child, whose local position is measured there.
    const RectTransform* own = node().GetComponent<RectTransform>();
    // The base's middle comes under the finger, whatever its pivot.
    if (m_Floating && base && own && base->node().parent() == &node() &&
        Canvas::ScreenPointToLocal(*own, event.position, local))
        base->node().SetLocalPosition(Vec3(local - base->rect().center(), m_RestPosition.z));
    Follow(event.position);
}

void Joystick::OnBeginDrag(PointerEvent& event)
{
    if (event.finger == m_Finger)
        Follow(event.position);
}

void Joystick::OnDrag(PointerEvent& event)
{
    if (event.finger == m_Finger)
        Follow(event.position);
}

void Joystick::OnPointerUp(PointerEvent& event)
{
    // Pointer up and end of drag may both arrive; the first one clears m_Finger, so the second no
    // longer matches.
    if (event.finger == m_Finger)
        Release();
}

void Joystick::OnEndDrag(PointerEvent& event)
{
    if (event.finger == m_Finger)
        Release();
}

void Joystick::Follow(Vec2 screenPoint)
{
    const RectTransform* base = m_Base.get();
    if (!base)
        base = node().GetComponent<RectTransform>();
    // From the middle of the base, which need not be its pivot.
    Vec2 offset;
    if (!base || !Canvas::ScreenPointToLocal(*base, screenPoint, offset))
        return;
    offset -= base->rect().center();
    const float length = glm::length(offset);
    // Keeps the direction and cuts the length. With a radius of 100, (300, 400) is 500 long and
    // becomes (60, 80), a value of (0.6, 0.8).
    if (length > m_Radius)
        offset *= m_Radius / length;
    m_Value = offset / m_Radius;
    // Only the value is zeroed; the knob still follows the finger. Beyond the zone the value is
    // not rescaled, so it starts at about m_DeadZone.
    if (glm::length(m_Value) < m_DeadZone)
        m_Value = Vec2(0);
    if (RectTransform* knob = m_Knob.get())
        knob->node().SetLocalPosition(Vec3(base->rect().center() + offset, knob->node().localPosition().z));
}

void Joystick::Release()
{
    // Harmless when nothing is held, as SetParts and OnDisable rely on.
    m_Finger = -1;
    m_Value = Vec2(0);
    const RectTransform* base = m_Base.get();
    const Vec2 middle = base ? base->rect().center() : Vec2(0);
    if (RectTransform* knob = m_Knob.get())
        knob->node().SetLocalPosition(Vec3(middle, knob->node().localPosition().z));
    // Without a recorded rest the base has not been moved by a press, so it is left alone.
    if (RectTransform* rest = m_Base.get(); rest && m_HasRest)
        rest->node().SetLocalPosition(m_RestPosition);
}

} // namespace Engine
