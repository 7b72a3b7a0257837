/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle around the pivot and a
 * local position for the node. Setters note the anchored position and old rectangle, change a
 * field and call Apply, which moves the node and, if the rectangle differs, tells observers, the
 * layout rebuilder and the children, who may pass it further down. m_PlacedAt holds the local
 * position last accounted for, so moves made directly on the node can be folded into the anchored
 * position.
 */
#include "engine/canvas/RectTransform.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Layout.h"
#include "engine/scene/Node.h"

namespace Engine {

void RectTransform::Describe(Fields<RectTransform>& fields)
{
    fields.Add("anchorMin", &RectTransform::m_AnchorMin)
        .Add("anchorMax", &RectTransform::m_AnchorMax)
        .Add("pivot", &RectTransform::m_Pivot)
        .Add("sizeDelta", &RectTransform::m_SizeDelta)
        .Add("anchoredPosition", &RectTransform::m_AnchoredPosition);
}

void RectTransform::OnCreate()
{
    PlaceNode(m_AnchoredPosition);
}

Vec2 RectTransform::anchoredPosition() const
{
    // Includes any move of the node not yet folded in: stored 10, placed at 110 and now at 115
    // reads as 15.
    return m_AnchoredPosition + Vec2(node().localPosition()) - m_PlacedAt;
}

RectTransform* RectTransform::parentRectTransform() const
{
    Node* parent = node().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const
{
    const RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : Rect{};
}

Vec2 RectTransform::SizeIn(const Rect& parent) const
{
    if (!parentRectTransform())
        return m_SizeDelta;
    // A parent width of 400 with anchors at 0.25 and 0.75 and a delta of -20 gives 180.
    return parent.size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
}

Vec2 RectTransform::ReferencePoint(const Rect& parent) const
{
    if (!parentRectTransform())
        return Vec2(0);
    return parent.min() + parent.size() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
}

Rect RectTransform::rect() const
{
    const Vec2 size = SizeIn(parentRect());
    // The origin is the pivot, so moving the element leaves this unchanged, while a new pivot
    // changes it even at the same size.
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> RectTransform::worldCorners() const
{
    const Rect local = rect();
    const Node& self = node();
    return {self.TransformPoint(Vec3(local.min(), 0)), self.TransformPoint(Vec3(local.x, local.max().y, 0)),
            self.TransformPoint(Vec3(local.max(), 0)), self.TransformPoint(Vec3(local.max().x, local.y, 0))};
}

void RectTransform::SetAnchorMin(Vec2 anchor)
{
    SetAnchors(anchor, m_AnchorMax);
}

void RectTransform::SetAnchorMax(Vec2 anchor)
{
    SetAnchors(m_AnchorMin, anchor);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max)
{
    // Both values must be read before the fields change; otherwise Apply would compare the new
    // rectangle with itself and notify no one.
    const Vec2 position = anchoredPosition();
    const Rect before = rect();
    m_AnchorMin = min;
    m_AnchorMax = max;
    Apply(position, before);
}

void RectTransform::SetPivot(Vec2 pivot)
{
    const Vec2 position = anchoredPosition();
    const Rect before = rect();
    m_Pivot = pivot;
    Apply(position, before);
}

void RectTransform::SetAnchoredPosition(Vec2 position)
{
    Apply(position, rect());
}

void RectTransform::SetSizeDelta(Vec2 size)
{
    const Vec2 position = anchoredPosition();
    const Rect before = rect();
    m_SizeDelta = size;
    Apply(position, before);
}

void RectTransform::SetOffsetMin(Vec2 offset)
{
    const Vec2 change = offset - offsetMin();
    // Moves one edge and holds the opposite one. With a pivot of 0.5 and a change of 10, the size
    // shrinks by 10 and the position moves by 5.
    const Vec2 position = anchoredPosition() + change * (Vec2(1) - m_Pivot);
    const Rect before = rect();
    m_SizeDelta -= change;
    Apply(position, before);
}

void RectTransform::SetOffsetMax(Vec2 offset)
{
    const Vec2 change = offset - offsetMax();
    const Vec2 position = anchoredPosition() + change * m_Pivot;
    const Rect before = rect();
    m_SizeDelta += change;
    Apply(position, before);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vec2 delta = m_SizeDelta;
    const Rect parent = parentRect();
    const float spanned = parentRectTransform() ? parent.size()[i] * (m_AnchorMax[i] - m_AnchorMin[i]) : 0.0f;
    // With a parent of 400 and anchors at 0.25 and 0.75, 200 is already spanned, so a size of 150
    // needs a delta of -50.
    delta[i] = size - spanned;
    SetSizeDelta(delta);
}

void RectTransform::SetSize(Vec2 size)
{
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::Apply(Vec2 anchoredPosition, const Rect& before)
{
    PlaceNode(anchoredPosition);
    if (rect() != before)
        NotifyRectChanged(before);
}

void RectTransform::PlaceNode(Vec2 anchoredPosition)
{
    m_AnchoredPosition = anchoredPosition;
    const Vec2 local = ReferencePoint(parentRect()) + anchoredPosition;
    // Set before the node moves, so that OnTransformChanged finds no difference and does not add
    // this move a second time.
    m_PlacedAt = local;
    Node& self = node();
    if (Vec2(self.localPosition()) != local)
        self.SetLocalPosition(Vec3(local, self.localPosition().z));
}

void RectTransform::OnParentRectChanged(const Rect& before)
{
    // Measured from where the old rectangle put the reference point, the element keeps its anchored position.
    const Rect mine = [&] {
        // rect() already sees the parent's new size, so the old rectangle is rebuilt from the
        // parent's old one. Without stretching anchors both match, and the notices stop here.
        const Vec2 size =
            parentRectTransform() ? before.size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta : m_SizeDelta;
        return Rect{-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    }();
    const Vec2 position = anchoredPosition();
    PlaceNode(position);
    if (rect() != mine)
        NotifyRectChanged(mine);
}

void RectTransform::NotifyRectChanged(const Rect& before)
{
    Node& self = node();
    for (Component& component : self.components()) {
        if (auto* observer = ComponentCast<RectObserver>(&component))
            observer->OnRectChanged();
    }
    // Children come last and receive this element's old rectangle, from which they derive their
    // own.
    LayoutRebuilder::OnRectResized(*this);
    for (Node& child : self.children()) {
        if (RectTransform* rect = child.GetComponent<RectTransform>())
            rect->OnParentRectChanged(before);
    }
}

void RectTransform::OnParentChanged()
{
    // A new parent keeps the node's local position; the anchored position follows from it.
    m_AnchoredPosition = Vec2(node().localPosition()) - ReferencePoint(parentRect());
    m_PlacedAt = Vec2(node().localPosition());
    Canvas::MarkDirtyAround(node());
}

// A container without a graphic of its own may be what moves to the hidden layer: what it holds goes with it, nested
// canvases included.
void RectTransform::OnLayerChanged()
{
    Canvas::MarkDirtyAroundAndBelow(node());
}

void RectTransform::OnChildrenChanged()
{
    LayoutRebuilder::MarkLayoutForRebuild(*this);
    Canvas::MarkDirtyAround(node());
}

void RectTransform::OnTransformChanged()
{
    const Vec2 local(node().localPosition());
    // Only moves made from outside PlaceNode differ here; they shift the anchored position by the
    // same amount.
    if (local != m_PlacedAt) {
        m_AnchoredPosition += local - m_PlacedAt;
        m_PlacedAt = local;
    }
    // Asks to be told again.
    (void)node().worldMatrix();
}

} // namespace Engine
