/*
 * Sizes and places rectangles in rows, columns and grids, and fits nodes to their content. Setters
 * only queue work: they put the top of an unbroken chain of controlling nodes into s_Pending, and
 * RebuildPending later works through that queue. For a root, each axis runs fitters from the
 * leaves up, then groups from the root down. Both read wanted sizes through LayoutUtility and
 * write through RectTransform setters, whose resize notices return to OnRectResized, where the
 * shared inPass flag decides what is queued again.
 */
#include "engine/canvas/Layout.h"

#include <algorithm>
#include <cmath>

#include "base/Statics.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// State shared by the rebuilder functions. The roots are handles because a queued rectangle may be
// gone by the time its turn comes.
struct Pending {
    std::vector<Base::Handle<RectTransform>> roots;
    bool inPass = false;
    int passes = 0;
};

constinit Base::Static<Pending> s_Pending;

// Far more than a screen holds; it keeps a column count of tiny cells a sane number.
constexpr float MaxColumns = 1e6f;

// A disabled group or fitter counts as absent. A node with neither enabled breaks the chain that
// marking climbs and rebuilding descends.
bool IsController(const Node& node)
{
    const LayoutGroup* group = node.GetComponent<LayoutGroup>();
    const ContentSizeFitter* fitter = node.GetComponent<ContentSizeFitter>();
    return (group && group->enabled()) || (fitter && fitter->enabled());
}

// Visits direct children only. FitAxis and PlaceAxis recurse through it, so their descent ends at
// an inactive child or one that controls nothing, and layouts below that child are not reached.
template <typename Visit>
void ForEachControllingChild(RectTransform& rect, Visit visit)
{
    for (Node& child : rect.node().children()) {
        if (!child.activeSelf())
            continue;
        if (RectTransform* childRect = child.GetComponent<RectTransform>(); childRect && IsController(child))
            visit(*childRect);
    }
}

// Content before its container: a group that places a child without sizing it reads the size the child's own fitter
// gives it.
void FitAxis(RectTransform& rect, int axis)
{
    ForEachControllingChild(rect, [axis](RectTransform& child) { FitAxis(child, axis); });
    if (ContentSizeFitter* fitter = rect.node().GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->SetLayout(axis);
}

// Containers before their content: a group sizes its children before they place theirs.
void PlaceAxis(RectTransform& rect, int axis)
{
    if (LayoutGroup* group = rect.node().GetComponent<LayoutGroup>(); group && group->enabled())
        group->SetLayout(axis);
    ForEachControllingChild(rect, [axis](RectTransform& child) { PlaceAxis(child, axis); });
}

void Rebuild(RectTransform& root)
{
    // Counts rebuilt roots, not rounds: three roots in one round add three.
    ++s_Pending->passes;
    // Heights of wrapped text follow from widths, so the width is settled first.
    for (const int axis : {0, 1}) {
        FitAxis(root, axis);
        PlaceAxis(root, axis);
    }
}

const LayoutElement* ElementOf(const RectTransform& rect)
{
    const LayoutElement* element = rect.node().GetComponent<LayoutElement>();
    return element && element->enabled() ? element : nullptr;
}

// The largest answer of the node's own layout sources, if it has any.
std::optional<float> FromSources(const RectTransform& rect, int axis, bool preferred)
{
    // Stays empty when there is no enabled source, which GetPreferredSize tells apart from an
    // answer of zero. Answers of 30 and 45 give 45; a negative one counts as zero.
    std::optional<float> result;
    for (const Component& component : rect.node().components()) {
        const auto* source = ComponentCast<LayoutSource>(&component);
        if (!source || !component.enabled())
            continue;
        const float size = preferred ? source->preferredSize(axis) : source->minSize(axis);
        result = std::max(result.value_or(0.0f), size);
    }
    return result;
}

} // namespace

Vec2 AlignmentFraction(TextAnchor anchor)
{
    // Relies on the enumerators running row by row, three to a row. LowerCenter is 7, so column 1
    // and row 2, which gives {0.5, 1}.
    const int index = static_cast<int>(anchor);
    const int column = index % 3;
    const int row = index / 3;
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

void RectOffset::Describe(Fields<RectOffset>& fields)
{
    fields.Add("left", &RectOffset::left)
        .Add("right", &RectOffset::right)
        .Add("top", &RectOffset::top)
        .Add("bottom", &RectOffset::bottom);
}

// LayoutElement

void LayoutElement::Describe(Fields<LayoutElement>& fields)
{
    fields.Add("ignoreLayout", &LayoutElement::m_IgnoreLayout)
        .Add("minSize", &LayoutElement::m_MinSize)
        .Add("preferredSize", &LayoutElement::m_PreferredSize)
        .Add("flexibleSize", &LayoutElement::m_FlexibleSize);
}

void LayoutElement::SetIgnoreLayout(bool ignore)
{
    m_IgnoreLayout = ignore;
    Changed();
}

void LayoutElement::SetMinSize(Vec2 size)
{
    m_MinSize = size;
    Changed();
}

void LayoutElement::SetPreferredSize(Vec2 size)
{
    m_PreferredSize = size;
    Changed();
}

void LayoutElement::SetFlexibleSize(Vec2 size)
{
    m_FlexibleSize = size;
    Changed();
}

void LayoutElement::OnEnable()
{
    Changed();
}

void LayoutElement::OnDisable()
{
    Changed();
}

void LayoutElement::Changed()
{
    // Marking starts here and climbs, which is how a parent group comes to read the new values. A
    // node without a RectTransform is left alone.
    if (RectTransform* rect = node().GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

// LayoutUtility

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis)
{
    // Zero is a real override; only a negative value falls through to the node's sources.
    if (const LayoutElement* element = ElementOf(rect); element && element->minSize()[axis] >= 0)
        return element->minSize()[axis];
    return FromSources(rect, axis, false).value_or(0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis)
{
    // The minimum is a floor for every branch: a minimum of 50 with a preferred size of 30 gives
    // 50. LinearLayoutGroup needs this order when it squeezes from preferred to minimum.
    const float least = GetMinSize(rect, axis);
    if (const LayoutElement* element = ElementOf(rect); element && element->preferredSize()[axis] >= 0)
        return std::max(least, element->preferredSize()[axis]);
    // With no override and no source the present size stands in, so a fitter leaves such a node as
    // it is unless the minimum is larger.
    return std::max(least, FromSources(rect, axis, true).value_or(rect.size()[axis]));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis)
{
    const LayoutElement* element = ElementOf(rect);
    return element ? std::max(element->flexibleSize()[axis], 0.0f) : 0.0f;
}

// LayoutGroup

void LayoutGroup::Describe(Fields<LayoutGroup>& fields)
{
    fields.Add("padding", &LayoutGroup::m_Padding).Add("childAlignment", &LayoutGroup::m_ChildAlignment);
}

void LayoutGroup::SetPadding(const RectOffset& padding)
{
    m_Padding = padding;
    Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment)
{
    m_ChildAlignment = alignment;
    Changed();
}

RectTransform& LayoutGroup::rectTransform() const
{
    return node().GetOrAddComponent<RectTransform>();
}

// The pointers are borrowed from the child nodes, so use the list at once and do not keep it. An
// ignoreLayout flag counts only while its LayoutElement is enabled.
std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const
{
    std::vector<RectTransform*> children;
    for (Node& child : node().children()) {
        if (!child.activeSelf())
            continue;
        RectTransform* rect = child.GetComponent<RectTransform>();
        const LayoutElement* element = rect ? ElementOf(*rect) : nullptr;
        if (rect && !(element && element->ignoreLayout()))
            children.push_back(rect);
    }
    return children;
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, std::optional<float> size)
{
    Vec2 anchorMin = child.anchorMin();
    Vec2 anchorMax = child.anchorMax();
    // Both anchors go to one edge, so the child stops stretching on this axis and its sizeDelta is
    // its size there. The steps below count on that. y grows upwards, so the top edge is 1.
    anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    // Setters run only on a real difference, here and below, so a layout that comes out the same
    // sends no resize notices.
    if (anchorMin != child.anchorMin() || anchorMax != child.anchorMax())
        child.SetAnchors(anchorMin, anchorMax);
    if (size) {
        Vec2 delta = child.sizeDelta();
        delta[axis] = *size;
        if (delta != child.sizeDelta())
            child.SetSizeDelta(delta);
    }
    const float extent = child.size()[axis];
    Vec2 anchored = child.anchoredPosition();
    // The anchored position refers to the pivot, not the corner. Position 10 with an extent of 40
    // and a pivot of 0.5 gives 30 for x and -30 for y.
    anchored[axis] = axis == 0 ? position + extent * child.pivot().x : -position - extent * (1 - child.pivot().y);
    if (anchored != child.anchoredPosition())
        child.SetAnchoredPosition(anchored);
}

void LayoutGroup::Changed()
{
    if (RectTransform* rect = node().GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

// LinearLayoutGroup

void LinearLayoutGroup::Describe(Fields<LinearLayoutGroup>& fields)
{
    fields.Inherit<LayoutGroup>()
        .Add("spacing", &LinearLayoutGroup::m_Spacing)
        .Add("childControlWidth", &LinearLayoutGroup::m_ChildControlWidth)
        .Add("childControlHeight", &LinearLayoutGroup::m_ChildControlHeight)
        .Add("childForceExpandWidth", &LinearLayoutGroup::m_ChildForceExpandWidth)
        .Add("childForceExpandHeight", &LinearLayoutGroup::m_ChildForceExpandHeight);
}

void LinearLayoutGroup::SetSpacing(float spacing)
{
    m_Spacing = spacing;
    Changed();
}

void LinearLayoutGroup::SetChildControlSize(bool width, bool height)
{
    m_ChildControlWidth = width;
    m_ChildControlHeight = height;
    Changed();
}

void LinearLayoutGroup::SetChildForceExpand(bool width, bool height)
{
    m_ChildForceExpandWidth = width;
    m_ChildForceExpandHeight = height;
    Changed();
}

LinearLayoutGroup::Sizes LinearLayoutGroup::SizesOf(const RectTransform& child, int axis) const
{
    // An uncontrolled child has its present size as both minimum and preferred, so there is
    // nothing to squeeze and no share in the surplus.
    if (!controls(axis)) {
        const float size = child.size()[axis];
        return {size, size, 0};
    }
    float flexible = LayoutUtility::GetFlexibleSize(child, axis);
    // Raises the weight to at least 1. A child that asked for 2 keeps 2 and still gets twice the
    // share of a child at 1.
    if (expands(axis))
        flexible = std::max(flexible, 1.0f);
    return {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis), flexible};
}

// Adds sizes up along the main axis and takes the largest across it. Sizes of 40, 60 and 50 with
// spacing 5 and padding of 10 on both sides give 180 along the axis; the same sizes across it give
// 80. Without children only the padding is left.
float LinearLayoutGroup::Total(int axis, bool preferred) const
{
    const std::vector<RectTransform*> children = LaidOutChildren();
    const float padding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    float total = 0;
    for (const RectTransform* child : children) {
        const Sizes sizes = SizesOf(*child, axis);
        const float size = preferred ? sizes.preferred : sizes.min;
        total = axis == m_MainAxis ? total + size : std::max(total, size);
    }
    if (axis == m_MainAxis && children.size() > 1)
        total += m_Spacing * static_cast<float>(children.size() - 1);
    return total + padding;
}

float LinearLayoutGroup::preferredSize(int axis) const
{
    return Total(axis, true);
}

float LinearLayoutGroup::minSize(int axis) const
{
    return Total(axis, false);
}

void LinearLayoutGroup::SetLayout(int axis)
{
    const std::vector<RectTransform*> children = LaidOutChildren();
    const float size = rectTransform().size()[axis];
    const float before = static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top);
    const float available = size - static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const float alignment = AlignmentFraction(m_ChildAlignment)[axis];
    const bool controlled = controls(axis);

    if (axis != m_MainAxis) {
        for (RectTransform* child : children) {
            const Sizes sizes = SizesOf(*child, axis);
            // A controlled child fills the space when flexible, else takes at most its preferred size, and never
            // less than its minimum, even where the group is narrower.
            const float extent =
                controlled ? std::max(sizes.min, sizes.flexible > 0 ? available : std::min(available, sizes.preferred))
                           : sizes.preferred;
            // An extent larger than the space makes the offset negative: 240 in 200, centred,
            // starts 20 before the padded edge and overhangs both sides equally.
            PlaceChild(*child, axis, before + (available - extent) * alignment,
                       controlled ? std::optional(extent) : std::nullopt);
        }
        return;
    }

    std::vector<Sizes> sizes;
    float totalMin = 0;
    float totalPreferred = 0;
    float totalFlexible = 0;
    for (const RectTransform* child : children) {
        sizes.push_back(SizesOf(*child, axis));
        totalMin += sizes.back().min;
        totalPreferred += sizes.back().preferred;
        totalFlexible += sizes.back().flexible;
    }
    const float gaps = children.size() > 1 ? m_Spacing * static_cast<float>(children.size() - 1) : 0.0f;
    // Take two children with minimum 50, preferred 100 and spacing 10. In 160 the surplus is -50,
    // squeeze is 50 / 100 and each child gets 75. Below 110 squeeze stays 0 and the children
    // overflow at their minimum. Equal totals skip the division, which would be by zero.
    const float surplus = available - gaps - totalPreferred;
    // Short of space, sizes go from preferred towards their minimum; with space to spare, the flexible ones grow.
    const float squeeze = surplus < 0 && totalPreferred > totalMin
                              ? Clamp01((available - gaps - totalMin) / (totalPreferred - totalMin))
                              : 1;
    // Growth uses up the whole surplus, so alignment matters only when nothing grows. A surplus of
    // 90 shared by weights 1 and 2 adds 30 and 60.
    const bool grows = controlled && surplus > 0 && totalFlexible > 0;
    float position = before + (!grows && surplus > 0 ? surplus * alignment : 0.0f);
    for (std::size_t i = 0; i < children.size(); ++i) {
        float extent = sizes[i].preferred;
        if (controlled) {
            if (grows)
                extent += surplus * sizes[i].flexible / totalFlexible;
            else if (surplus < 0)
                extent = Lerp(sizes[i].min, sizes[i].preferred, squeeze);
        }
        // An uncontrolled child is passed no size, yet its extent still moves the next child
        // along.
        PlaceChild(*children[i], axis, position, controlled ? std::optional(extent) : std::nullopt);
        position += extent + m_Spacing;
    }
}

// GridLayoutGroup

void GridLayoutGroup::Describe(Fields<GridLayoutGroup>& fields)
{
    fields.Inherit<LayoutGroup>()
        .Add("cellSize", &GridLayoutGroup::m_CellSize)
        .Add("spacing", &GridLayoutGroup::m_Spacing)
        .Add("constraint", &GridLayoutGroup::m_Constraint)
        .Add("constraintCount", &GridLayoutGroup::m_ConstraintCount);
}

void GridLayoutGroup::SetCellSize(Vec2 size)
{
    m_CellSize = glm::max(size, Vec2(0));
    Changed();
}

void GridLayoutGroup::SetSpacing(Vec2 spacing)
{
    m_Spacing = spacing;
    Changed();
}

void GridLayoutGroup::SetConstraint(Constraint constraint, int count)
{
    m_Constraint = constraint;
    // columnCount() divides by this count, so zero or less becomes 1.
    m_ConstraintCount = std::max(count, 1);
    Changed();
}

int GridLayoutGroup::columnCount() const
{
    const int count = static_cast<int>(LaidOutChildren().size());
    switch (m_Constraint) {
    case Constraint::FixedColumnCount: return m_ConstraintCount;
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns. An empty grid still reports
    // one.
    case Constraint::FixedRowCount: return std::max(1, (count + m_ConstraintCount - 1) / m_ConstraintCount);
    case Constraint::Flexible: break;
    }
    const float width = rectTransform().size().x - static_cast<float>(m_Padding.horizontal());
    const float step = m_CellSize.x + m_Spacing.x;
    // Cells that take no room all fit in one row.
    if (step <= 0 || !std::isfinite(width))
        return std::max(count, 1);
    // A row of n cells has n - 1 gaps, so one gap is added before dividing by cell plus gap. A
    // width of 320 with cells of 100 and gaps of 10 gives 330.001 / 110, so 3 columns. The small
    // extra keeps rounding from losing a column that fits exactly.
    const float fitting = std::floor((width + m_Spacing.x + 0.001f) / step);
    // Clamped while still a float, because converting a value outside the range of int is
    // undefined.
    return static_cast<int>(std::clamp(fitting, 1.0f, MaxColumns));
}

float GridLayoutGroup::preferredSize(int axis) const
{
    const int count = static_cast<int>(LaidOutChildren().size());
    // The width of a flexible grid cannot depend on the present width, which a fitter may be about
    // to set from this answer. It aims for a square instead: 10 children give 4 columns. The
    // height below uses the columns that fit the settled width.
    int columns = m_Constraint == Constraint::Flexible ? static_cast<int>(std::ceil(std::sqrt(count))) : columnCount();
    if (axis == 1)
        columns = columnCount();
    columns = std::max(columns, 1);
    const int rows = (count + columns - 1) / columns;
    const int cells = axis == 0 ? std::min(columns, std::max(count, 1)) : rows;
    const float padding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    return padding + static_cast<float>(cells) * m_CellSize[axis] +
           static_cast<float>(std::max(cells - 1, 0)) * m_Spacing[axis];
}

void GridLayoutGroup::SetLayout(int axis)
{
    // Both axes are placed once the width is known.
    if (axis == 0)
        return;
    const std::vector<RectTransform*> children = LaidOutChildren();
    const int columns = columnCount();
    const int count = static_cast<int>(children.size());
    // Only columns in use count, so two cells in a grid with room for five are aligned as a block
    // of two.
    const int usedColumns = std::min(columns, count);
    const int rows = count > 0 ? (count + columns - 1) / columns : 0;
    const Vec2 required(static_cast<float>(usedColumns) * (m_CellSize.x + m_Spacing.x) - m_Spacing.x,
                        static_cast<float>(rows) * (m_CellSize.y + m_Spacing.y) - m_Spacing.y);
    const Vec2 size = rectTransform().size();
    const Vec2 available(size.x - static_cast<float>(m_Padding.horizontal()),
                         size.y - static_cast<float>(m_Padding.vertical()));
    // The block is aligned as a whole, not row by row: a short last row starts at the same left
    // edge as the others.
    const Vec2 start =
        Vec2(m_Padding.left, m_Padding.top) + (available - required) * AlignmentFraction(m_ChildAlignment);
    for (int i = 0; i < count; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        const Vec2 cell(static_cast<float>(column), static_cast<float>(row));
        const Vec2 place = start + cell * (m_CellSize + m_Spacing);
        PlaceChild(*children[static_cast<std::size_t>(i)], 0, place.x, m_CellSize.x);
        PlaceChild(*children[static_cast<std::size_t>(i)], 1, place.y, m_CellSize.y);
    }
}

// ContentSizeFitter

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& fields)
{
    fields.Add("horizontalFit", &ContentSizeFitter::m_HorizontalFit)
        .Add("verticalFit", &ContentSizeFitter::m_VerticalFit);
}

void ContentSizeFitter::SetFit(Fit horizontal, Fit vertical)
{
    m_HorizontalFit = horizontal;
    m_VerticalFit = vertical;
    OnEnable();
}

void ContentSizeFitter::SetLayout(int axis)
{
    if (fit(axis) == Fit::Unconstrained)
        return;
    RectTransform& rect = node().GetOrAddComponent<RectTransform>();
    const float size =
        fit(axis) == Fit::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    // Tiny differences are ignored, so rounding error does not resize the node and queue more
    // work.
    if (std::abs(rect.size()[axis] - size) > 1e-4f)
        rect.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                       size);
}

void ContentSizeFitter::OnEnable()
{
    LayoutRebuilder::MarkLayoutForRebuild(node().GetOrAddComponent<RectTransform>());
}

void ContentSizeFitter::OnDisable()
{
    OnEnable();
}

// LayoutRebuilder

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect)
{
    // The climb ends at the first parent that controls nothing. For a label in a row inside a
    // fitted column, the column is queued and its rebuild covers the row. If neither this node nor
    // its parent controls anything, nothing is queued.
    RectTransform* root = IsController(rect.node()) ? &rect : nullptr;
    for (RectTransform* above = rect.parentRectTransform(); above && IsController(above->node());
         above = above->parentRectTransform())
        root = above;
    if (!root)
        return;
    std::vector<Base::Handle<RectTransform>>& roots = s_Pending->roots;
    if (std::find(roots.begin(), roots.end(), root) == roots.end())
        roots.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect)
{
    Pending& pending = *s_Pending;
    // A call made during a running pass must leave the flag set for the rest of that pass.
    const bool outer = !pending.inPass;
    pending.inPass = true;
    Rebuild(rect);
    pending.inPass = !outer;
    // This root has just been worked out, and may have queued itself when its own fitter resized
    // it, so its entry goes. Other roots stay queued.
    if (outer)
        std::erase_if(pending.roots, [&](const Base::Handle<RectTransform>& root) { return root == &rect; });
}

void LayoutRebuilder::RebuildPending()
{
    Pending& pending = *s_Pending;
    // A pass may resize a nested layout, which then needs a pass of its own; a few rounds settle any sane tree.
    for (int round = 0; round < 4 && !pending.roots.empty(); ++round) {
        // Rebuilding can queue new roots, which would invalidate the iterators of a list being
        // walked. Moving the list out sends them to the next round; what is left after the fourth
        // waits for the next call.
        std::vector<Base::Handle<RectTransform>> roots = std::move(pending.roots);
        pending.roots.clear();
        pending.inPass = true;
        for (const Base::Handle<RectTransform>& root : roots) {
            if (RectTransform* rect = root.get(); rect && rect->node().activeInHierarchy())
                Rebuild(*rect);
        }
        pending.inPass = false;
    }
}

void LayoutRebuilder::OnRectResized(RectTransform& rect)
{
    // Sizes that a layout sets do not start it again; its nested layouts follow in the same pass.
    if (s_Pending->inPass) {
        // The running descent passes only through controlling nodes joined parent to child, so a
        // group inside a plain panel is queued for a later round. The top of a chain qualifies
        // too: a root resized by its own fitter is queued once more, and that ends when its size
        // comes out the same.
        if (IsController(rect.node()) &&
            !(rect.parentRectTransform() && IsController(rect.parentRectTransform()->node())))
            MarkLayoutForRebuild(rect);
        return;
    }
    // A plain rectangle is marked too, since its new size may shift its siblings in the parent's
    // group.
    MarkLayoutForRebuild(rect);
}

int LayoutRebuilder::passCount()
{
    return s_Pending->passes;
}

} // namespace Engine
