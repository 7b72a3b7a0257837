/*
 * Moves a content rectangle inside a viewport in answer to drags and the wheel, and lets it coast
 * or spring back afterwards. A drag start records where pointer and content were, each drag event
 * works from those two points, and the late step measures velocity during the drag and spends it
 * after the release. Bounds are compared in the viewport's space, where Overshoot gives the
 * correction that brings the content back. Drags, wheel, coasting and SetNormalizedPosition all
 * end in MoveContentTo, which holds locked axes still and raises the change event.
 */
#include "engine/canvas/ScrollRect.h"

#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// How far content dragged past its bounds goes for a pull of `overStretch`, never more than `viewSize`.
float RubberDelta(float overStretch, float viewSize)
{
    if (viewSize <= 0)
        return 0;
    // The result grows ever more slowly with the pull and approaches viewSize without reaching it.
    // A pull of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43; the sign of the pull
    // is put back at the end.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// One step of a critically damped spring. The caller keeps `velocity` between steps, since it is
// both read and updated here.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // The floor keeps omega finite when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // A cheap approximation of exp(-x), which stays between 0 and 1 for any step that is not
    // negative.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

} // namespace

void ScrollRect::Describe(Fields<ScrollRect>& fields)
{
    // Only the settings are listed; velocity and drag state are left out.
    fields.Add("content", &ScrollRect::m_Content)
        .Add("viewport", &ScrollRect::m_Viewport)
        .Add("horizontal", &ScrollRect::m_Horizontal)
        .Add("vertical", &ScrollRect::m_Vertical)
        .Add("movementType", &ScrollRect::m_MovementType)
        .Add("elasticity", &ScrollRect::m_Elasticity)
        .Add("inertia", &ScrollRect::m_Inertia)
        .Add("decelerationRate", &ScrollRect::m_DecelerationRate)
        .Add("scrollSensitivity", &ScrollRect::m_ScrollSensitivity);
}

RectTransform* ScrollRect::viewport() const
{
    if (RectTransform* viewport = m_Viewport.get())
        return viewport;
    return node().GetComponent<RectTransform>();
}

// An axis turned off keeps its coordinate in MoveContentTo and reports no overshoot, so the
// content stays where it is along it.
void ScrollRect::SetDirections(bool horizontal, bool vertical)
{
    m_Horizontal = horizontal;
    m_Vertical = vertical;
}

Rect ScrollRect::ViewBounds() const
{
    const RectTransform* view = viewport();
    return view ? view->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const
{
    const RectTransform* content = m_Content.get();
    const RectTransform* view = viewport();
    if (!content || !view)
        return {};
    // Starting from the infinities lets the first corner set both bounds. Taking the extremes of
    // all four gives an upright box even when the content is turned relative to the viewport.
    Vec2 low(INFINITY);
    Vec2 high(-INFINITY);
    for (const Vec3& corner : content->worldCorners()) {
        const Vec2 local(view->node().InverseTransformPoint(corner));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    return Rect::FromCorners(low, high);
}

// The result is a correction, not an excess: with a view from 0 to 200 and content from 10 to 310,
// x is -10. `extraMove` tests a place the content has not been moved to yet.
Vec2 ScrollRect::Overshoot(Vec2 extraMove) const
{
    const Rect view = ViewBounds();
    Rect content = ContentBounds();
    content.x += extraMove.x;
    content.y += extraMove.y;
    Vec2 offset(0);
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? m_Horizontal : m_Vertical))
            continue;
        const float low = content.min()[axis];
        const float high = content.max()[axis];
        // Content smaller than the view keeps to its top or left edge.
        if (content.size()[axis] <= view.size()[axis]) {
            // The y axis points up, so the top edge is the maximum, while the left edge is the
            // minimum.
            offset[axis] = axis == 0 ? view.min().x - low : view.max().y - high;
            continue;
        }
        if (low > view.min()[axis])
            offset[axis] = view.min()[axis] - low;
        else if (high < view.max()[axis])
            offset[axis] = view.max()[axis] - high;
    }
    return offset;
}

Vec2 ScrollRect::normalizedPosition() const
{
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    Vec2 result(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = content.size()[axis] - view.size()[axis];
        if (room <= 0) {
            // With no room to scroll, this matches the left and top edges that Overshoot holds
            // small content to.
            result[axis] = axis == 0 ? 0.0f : 1.0f;
            continue;
        }
        // A view from 0 to 200 over content from -75 to 425 has 300 of room and gives 75 / 300 =
        // 0.25.
        result[axis] = (view.min()[axis] - content.min()[axis]) / room;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 position)
{
    RectTransform* content = m_Content.get();
    if (!content)
        return;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    Vec2 move(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = bounds.size()[axis] - view.size()[axis];
        // The inverse of normalizedPosition: 0.25 of 300 units of room puts the content's low edge
        // 75 below the view's.
        const float wanted = view.min()[axis] - position[axis] * std::max(room, 0.0f);
        move[axis] = wanted - bounds.min()[axis];
    }
    // Both lie in the viewport's space; the content moves in its parent's, which is that space for the usual tree.
    MoveContentTo(content->anchoredPosition() + move);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position)
{
    SetNormalizedPosition({position, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float position)
{
    SetNormalizedPosition({normalizedPosition().x, position});
}

void ScrollRect::MoveContentTo(Vec2 anchoredPosition)
{
    RectTransform* content = m_Content.get();
    if (!content)
        return;
    Vec2 target = content->anchoredPosition();
    if (m_Horizontal)
        target.x = anchoredPosition.x;
    if (m_Vertical)
        target.y = anchoredPosition.y;
    // Listeners hear nothing when the content stays put, as when only a locked axis was asked to
    // move.
    if (target == content->anchoredPosition())
        return;
    content->SetAnchoredPosition(target);
    m_OnValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEvent& event)
{
    const RectTransform* view = viewport();
    // From where the finger went down, so that the content keeps under it.
    if (!m_Content || !view || !Canvas::ScreenPointToLocal(*view, event.pressPosition, m_PointerStart))
        return;
    m_ContentStart = m_Content->anchoredPosition();
    m_PreviousPosition = m_ContentStart;
    // Grabbing coasting content stops it; the late step then builds a new velocity from the drag.
    m_Velocity = Vec2(0);
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEvent& event)
{
    Vec2 pointer;
    const RectTransform* view = viewport();
    if (!m_Dragging || !m_Content || !view || !Canvas::ScreenPointToLocal(*view, event.position, pointer))
        return;
    // Measured from the start of the drag rather than the last event, so the rubber effect is not
    // applied on top of itself.
    Vec2 position = m_ContentStart + (pointer - m_PointerStart);
    const Vec2 overshoot = Overshoot(position - m_Content->anchoredPosition());
    if (m_MovementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            // Adding the overshoot alone would stop at the bound; subtracting the rubber value
            // lets part of the pull through. Dragged 100 too far right in a view of 200, the
            // content ends about 43 past its bound.
            if (overshoot[axis] != 0)
                position[axis] += overshoot[axis] - RubberDelta(overshoot[axis], ViewBounds().size()[axis]);
        }
    } else if (m_MovementType == MovementType::Clamped) {
        position += overshoot;
    }
    MoveContentTo(position);
}

void ScrollRect::OnEndDrag(PointerEvent&)
{
    // The velocity stays, and the late step coasts on it.
    m_Dragging = false;
}

void ScrollRect::OnScroll(PointerEvent& event)
{
    if (!m_Content)
        return;
    Vec2 delta = event.scrollDelta;
    // A view that scrolls only sideways takes the ordinary wheel for its x axis.
    if (!m_Vertical && m_Horizontal && delta.x == 0)
        delta.x = delta.y;
    // A notch away from the user shows what lies above: the content moves down.
    Vec2 position = m_Content->anchoredPosition() + Vec2(delta.x, -delta.y) * m_ScrollSensitivity;
    // The wheel has no rubber effect: elastic content also stops at its bounds here.
    if (m_MovementType == MovementType::Clamped || m_MovementType == MovementType::Elastic)
        position += Overshoot(position - m_Content->anchoredPosition());
    MoveContentTo(position);
}

void ScrollRect::OnLateUpdate()
{
    RectTransform* content = m_Content.get();
    if (!content)
        return;
    // Unscaled time keeps the content moving while the game's time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    // Speed is a distance divided by dt further down, so a step without time is skipped.
    if (dt <= 0)
        return;
    const Vec2 overshoot = Overshoot();
    Vec2 position = content->anchoredPosition();
    if (!m_Dragging && (overshoot != Vec2(0) || m_Velocity != Vec2(0))) {
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis chooses for itself: one may spring back while the other coasts.
            if (m_MovementType == MovementType::Elastic && overshoot[axis] != 0) {
                m_SpringVelocity[axis] = m_Velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + overshoot[axis], m_SpringVelocity[axis],
                                            m_Elasticity, dt);
                m_Velocity[axis] = std::abs(m_SpringVelocity[axis]) < 1 ? 0.0f : m_SpringVelocity[axis];
                if (std::abs(overshoot[axis]) < 0.5f) {
                    position[axis] += overshoot[axis];
                    m_Velocity[axis] = 0;
                }
            } else if (m_Inertia) {
                // The power makes the decay independent of frame rate. At a rate of 0.135, a speed
                // of 1000 falls to 135 after one second, however many steps that took.
                m_Velocity[axis] *= std::pow(m_DecelerationRate, dt);
                // Decay alone would never reach zero; below one unit a second the axis comes to
                // rest.
                if (std::abs(m_Velocity[axis]) < 1)
                    m_Velocity[axis] = 0;
                position[axis] += m_Velocity[axis] * dt;
            } else {
                m_Velocity[axis] = 0;
            }
        }
        // Coasting may have carried the content past an edge in this step, so the new place is
        // measured again.
        if (m_MovementType == MovementType::Clamped)
            position += Overshoot(position - content->anchoredPosition());
        MoveContentTo(position);
    }
    if (m_Dragging && m_Inertia) {
        const Vec2 speed = (content->anchoredPosition() - m_PreviousPosition) / dt;
        // Blending evens out jerky pointer input: a step of 0.02 seconds takes a fifth of the new
        // speed. A finger held still before release lets the velocity fade. The cap keeps long
        // steps from going beyond the measured speed.
        m_Velocity = Lerp(m_Velocity, speed, std::min(dt * 10, 1.0f));
    }
    m_PreviousPosition = content->anchoredPosition();
}

void ScrollRect::OnDisable()
{
    // Enabling it again must not resume an old drag or flick.
    m_Dragging = false;
    m_Velocity = Vec2(0);
}

} // namespace Engine
