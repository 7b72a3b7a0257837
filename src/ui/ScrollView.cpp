/*
 * Lays out a scrolling grid and keeps its visible part filled. A refresh releases the cells, sizes
 * the content, may jump to the start, and then works out which indices the viewport covers;
 * scrolling repeats that last step. Cells leaving the range return to the cache before others are
 * taken from it, and a range larger than the creation budget is finished in later late updates.
 * Positions, sizes and hit tests go through virtual hooks, so a derived view can change the layout
 * and keep this bookkeeping. The operator borrows a view's fill callback and returns it on
 * unbinding.
 */
#include "ui/ScrollView.h"

#include "base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace Brell {

namespace {

// The whole steps of `pitch` in `distance`, cut toward zero and held within [low, high]. Cells that take no room
// give no step to count, so the answer is then `low`.
int WholeSteps(float distance, float pitch, int low, int high)
{
    // Written as a negation so that a NaN pitch is caught along with zero and negative ones.
    if (!(pitch > 0))
        return low;
    const float steps = std::trunc(distance / pitch);
    if (std::isnan(steps))
        return low;
    // The clamp is done on floats, before the cast, because converting a float outside the range
    // of int is undefined. A distance of 320 with a pitch of 110 gives 2.9, so 2.
    return static_cast<int>(std::clamp(steps, static_cast<float>(low), static_cast<float>(high)));
}

} // namespace

void RectOffset::Describe(Engine::Fields<RectOffset>& fields)
{
    fields.Add("left", &RectOffset::left)
        .Add("right", &RectOffset::right)
        .Add("top", &RectOffset::top)
        .Add("bottom", &RectOffset::bottom);
}

void ScrollView::Describe(Engine::Fields<ScrollView>& fields)
{
    fields.Inherit<Engine::ScrollRect>()
        .Add("m_Padding", &ScrollView::m_Padding)
        .Add("m_Spacing", &ScrollView::m_Spacing)
        .Add("m_CellTemplate", &ScrollView::m_CellTemplate)
        .Add("m_MaxWidth", &ScrollView::m_MaxWidth)
        .Add("m_CellWidth", &ScrollView::m_CellWidth)
        .Add("m_CellHeight", &ScrollView::m_CellHeight)
        .Add("m_MaxCreateCountPerFrame", &ScrollView::m_MaxCreateCountPerFrame)
        .Add("m_DisableDragIfFits", &ScrollView::m_DisableDragIfFits)
        .Add("m_IsResizeCell", &ScrollView::m_IsResizeCell)
        .Add("m_NotDataObject", &ScrollView::m_NotDataObject);
}

void ScrollView::OnAwake()
{
    m_Woken = true;
    // The viewport may be this node's own rect; stretching it then would overwrite the placement
    // of the whole view, so only a separate viewport is changed.
    if (Engine::RectTransform* view = viewport(); view && view != &node().GetOrAddComponent<Engine::RectTransform>()) {
        view->SetAnchors(Engine::Vec2(0), Engine::Vec2(1));
        view->SetPivot({0, 1});
        view->SetOffsetMin(Engine::Vec2(0));
        view->SetOffsetMax(Engine::Vec2(0));
    }
    // With anchors and pivot at the top left, the content's anchored position is zero at the start
    // of the list, and cells lie at positive x and negative y. RefreshShowCell and OnGetPos rely
    // on this.
    if (Engine::RectTransform* rect = content()) {
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
    }
    if (Engine::Node* cell = m_CellTemplate.get())
        cell->SetActive(false);
    onValueChanged().Add({this, &ScrollView::OnScrolled});
}

void ScrollView::OnDisable()
{
    ScrollRect::OnDisable();
    // The cells in use stay; the waiting ones go.
    if (m_CellCache) {
        // Count the waiting cells before they are destroyed, so that m_CreatedCount goes on
        // covering just the cells that still exist.
        m_CreatedCount -= m_CellCache->count();
        m_CellCache->DestroyAll();
    }
}

void ScrollView::SetCellTemplate(Engine::Node* cell)
{
    if (m_Woken) {
        Base::Log::Warning("Scroll view can only set cell template in editor mode.");
        return;
    }
    m_CellTemplate = cell;
    if (cell)
        cell->SetActive(false);
}

void ScrollView::SetCellSize(int width, int height)
{
    m_CellWidth = width;
    m_CellHeight = height;
}

Engine::Vec2 ScrollView::ContentSize() const
{
    const Engine::RectTransform* const rect = content();
    return rect ? rect->size() : Engine::Vec2(0);
}

Engine::Vec2 ScrollView::ViewportSize() const
{
    const Engine::RectTransform* const rect = viewport();
    return rect ? rect->size() : Engine::Vec2(0);
}

void ScrollView::EnsureCache()
{
    // Made on the first refresh that finds a content rect. Without one there is no cache, and
    // CreateCell then makes nothing.
    if (m_CellCache || !content())
        return;
    m_CellCache = std::make_unique<ObjectCache>();
    m_CellCache->Start(&content()->node(), Prefab(m_CellTemplate));
    m_CellCache->SetAutoUnactive(false);
}

void ScrollView::OnRefreshAll(int count, bool resetPosition)
{
    if (!m_CellTemplate) {
        Base::Log::Warning("[ScrollView:Refresh]template is null.");
        return;
    }
    // The cells go back to the cache before the resize, since shrinking the vector would drop
    // handles to cells that nobody had released.
    for (auto it = m_AllCells.rbegin(); it != m_AllCells.rend(); ++it) {
        ReleaseCell(it->get());
        it->Reset();
    }
    EnsureCache();
    m_AllCells.resize(static_cast<std::size_t>(count));
    m_CellCount = static_cast<int>(m_AllCells.size());
    if (Engine::Node* empty = m_NotDataObject.get())
        empty->SetActive(count <= 0);
    OnRefreshSize();
    // Zero or less means one row of cells per pass. This has to follow OnRefreshSize, which sets
    // m_ColCount, and the value is stored, so later refreshes keep it.
    if (m_MaxCreateCountPerFrame <= 0)
        m_MaxCreateCountPerFrame = m_ColCount;
    if (resetPosition)
        JumpToStart(0);
    // Forced, because the visible range may be the same as before although its slots were just
    // emptied.
    RefreshShowCell(true);
}

void ScrollView::OnRefreshSize()
{
    const int width = m_MaxWidth >= 1 ? m_MaxWidth : static_cast<int>(std::ceil(ViewportSize().x));
    // n columns need n widths but only n - 1 gaps, so one spacing is added to both sides of the
    // division. With a width of 320, paddings of 10, spacing 10 and cells of 90, (10 + 300) / 100
    // gives 3 columns. The minimum of 1 keeps the row division below from dividing by zero.
    m_ColCount = WholeSteps(m_Spacing.x + static_cast<float>(width - m_Padding.left - m_Padding.right),
                            m_Spacing.x + static_cast<float>(m_CellWidth), 1, 1000);
    // Rounds up so that a partly filled last row counts: 7 cells in 3 columns make (7 + 2) / 3 = 3
    // rows.
    m_RowCount = (m_CellCount + m_ColCount - 1) / m_ColCount;
    const float height = static_cast<float>(m_Padding.top + m_RowCount * m_CellHeight + m_Padding.bottom) +
                         (m_RowCount >= 2 ? m_Spacing.y * static_cast<float>(m_RowCount - 1) : 0);
    if (Engine::RectTransform* rect = content())
        rect->SetSizeDelta({static_cast<float>(width), height});
    if (m_DisableDragIfFits) {
        const Engine::Vec2 size = ContentSize();
        const Engine::Vec2 view = ViewportSize();
        // Only a direction that is enabled can overflow; content too wide for a view that scrolls
        // just vertically still counts as fitting.
        const bool fits = !(horizontal() && size.x > view.x) && !(vertical() && size.y > view.y);
        SetMovementType(fits ? MovementType::Clamped : MovementType::Elastic);
    }
}

// Gives the centre of the cell, matching the centred pivot set in CreateCell. With left padding
// 10, spacing 5 and width 50, column 2 lies at 10 + 10 + 100 + 25 = 145.
Engine::Vec2 ScrollView::OnGetPos(int row, int col)
{
    const auto r = static_cast<float>(row);
    const auto c = static_cast<float>(col);
    const auto w = static_cast<float>(m_CellWidth);
    const auto h = static_cast<float>(m_CellHeight);
    return {c * m_Spacing.x + c * w + static_cast<float>(m_Padding.left) + w * 0.5f,
            -(r * m_Spacing.y + r * h + static_cast<float>(m_Padding.top)) - h * 0.5f};
}

// The reverse of OnGetPos for a point in the content. The gap after a cell counts as part of that
// cell, and points outside the grid are pulled to its nearest row and column.
int ScrollView::OnGetPosIndex(Engine::Vec2 pos, bool)
{
    const int col = WholeSteps(pos.x - static_cast<float>(m_Padding.left),
                               m_Spacing.x + static_cast<float>(m_CellWidth), 0, std::max(m_ColCount - 1, 0));
    const int row = WholeSteps(-pos.y - static_cast<float>(m_Padding.top),
                               m_Spacing.y + static_cast<float>(m_CellHeight), 0, std::max(m_RowCount - 1, 0));
    // In a partly filled last row this can pass the last cell: 7 cells in 3 columns can give 8.
    // Users of the index compare it with m_CellCount.
    const int index = col + row * m_ColCount;
    return index < 0 ? -1 : index;
}

void ScrollView::RefreshShowCell(bool force)
{
    if (m_CellCount <= 0 || m_ColCount <= 0)
        return;
    const Engine::RectTransform* const rect = content();
    const Engine::Vec2 p = rect ? rect->anchoredPosition() : Engine::Vec2(0);
    const Engine::Vec2 view = ViewportSize();
    // The viewport's top left corner, seen from the content, is the negated content position. With
    // p.y at 120 and a view 300 high, the visible part runs from y = -120 to -420.
    const int start = OnGetPosIndex({-p.x, -p.y}, true);
    const int end = OnGetPosIndex({view.x - p.x, -view.y - p.y}, false);
    if (start == m_ShowStartIndex && end == m_ShowEndIndex && !force)
        return;
    const int startRow = start < 0 ? 0 : start / m_ColCount;
    const int startCol = start < 0 ? 0 : start % m_ColCount;
    const int endRow = end < 0 ? -1 : end / m_ColCount;
    const int endCol = end < 0 ? -1 : end % m_ColCount;
    // Walks the old range against the new one, before anything is created, so that the cells
    // released here can be reused at once.
    for (int index = std::max(m_ShowStartIndex, 0); index <= m_ShowEndIndex && index < m_CellCount; ++index) {
        Base::Handle<Engine::Node>& slot = m_AllCells[static_cast<std::size_t>(index)];
        if (!slot)
            continue;
        const int row = index / m_ColCount;
        const int col = index % m_ColCount;
        // The range is a rectangle, not a run of indices. With 4 columns, start 1 and end 6 cover
        // columns 1 to 2 of rows 0 and 1, so index 3 lies between them yet is out of view.
        if (row < startRow || col < startCol || row > endRow || col > endCol) {
            ReleaseCell(slot.get());
            slot.Reset();
        }
    }
    // UpdateCreateNew reads the range from these members, so they are stored before the call.
    m_ShowStartIndex = start;
    m_ShowEndIndex = end;
    UpdateCreateNew();
}

void ScrollView::UpdateCreateNew()
{
    if (m_CellCount <= 0 || m_ColCount <= 0)
        return;
    // Set first and cleared only when the loops run through, so running out of budget leaves it
    // set and OnLateUpdate continues the work.
    m_NeedCreateNew = true;
    // Waiting cells are added to the allowance, since reusing them needs no new copy: a limit of 2
    // with 3 cells in the cache allows 5 in this pass.
    int budget = m_MaxCreateCountPerFrame + (m_CellCache ? m_CellCache->count() : 0);
    const int startRow = std::max(m_ShowStartIndex, 0) / m_ColCount;
    const int startCol = std::max(m_ShowStartIndex, 0) % m_ColCount;
    const int endRow = m_ShowEndIndex < 0 ? -1 : m_ShowEndIndex / m_ColCount;
    const int endCol = m_ShowEndIndex < 0 ? -1 : m_ShowEndIndex % m_ColCount;
    for (int row = startRow; row <= endRow; ++row) {
        for (int col = startCol; col <= endCol; ++col) {
            if (row < 0 || col < 0)
                continue;
            // Only cells really placed use up budget; slots already filled and indices past the
            // end return false.
            if (OnCreateCell(row, col) && --budget <= 0)
                return;
        }
    }
    m_NeedCreateNew = false;
}

bool ScrollView::OnCreateCell(int row, int col)
{
    return CreateCell(col + row * m_ColCount, row, col);
}

bool ScrollView::CreateCell(int index, int row, int col)
{
    if (index < 0 || index >= m_CellCount || m_AllCells[static_cast<std::size_t>(index)] || !m_CellCache)
        return false;
    const int cachedBefore = m_CellCache->count();
    Engine::Node* const cell = m_CellCache->Get(&content()->node());
    if (!cell)
        return false;
    // If the cache did not shrink, the cell was newly made and not taken from the waiting ones.
    if (m_CellCache->count() >= cachedBefore)
        ++m_CreatedCount;
    // The slot is filled before the callback runs, so GetCell already finds the cell there and a
    // nested refresh does not make it twice.
    m_AllCells[static_cast<std::size_t>(index)] = cell;
    // A reused cell may have been turned or scaled in its earlier use, so both are set back to the
    // template's values.
    if (const Engine::Node* model = m_CellTemplate.get()) {
        cell->SetLocalRotation(model->localRotation());
        cell->SetLocalScale(model->localScale());
    }
    cell->SetActive(true);
    if (auto* rect = cell->GetComponent<Engine::RectTransform>()) {
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot(Engine::Vec2(0.5f));
        rect->SetAnchoredPosition(OnGetPos(row, col));
        Engine::Vec2 size;
        if (m_IsResizeCell && OnGetWidthHeight(row, col, size))
            rect->SetSizeDelta(size);
    }
    if (onCellUpdate) {
        // Called through a copy, so the callback may replace or clear onCellUpdate without
        // destroying the function that is running.
        const CellUpdateDelegate callback = onCellUpdate;
        Base::Guard("ScrollView:onCellUpdate", [&] { callback(*cell, index); });
    }
    return true;
}

void ScrollView::ReleaseCell(Engine::Node* cell)
{
    if (cell && m_CellCache)
        m_CellCache->Release(cell);
}

void ScrollView::OnLateUpdate()
{
    ScrollRect::OnLateUpdate();
    if (m_NeedCreateNew)
        UpdateCreateNew();
}

void ScrollView::RefillCell(int index)
{
    Engine::Node* const cell = GetCell(index);
    if (cell && onCellUpdate) {
        const CellUpdateDelegate callback = onCellUpdate;
        Base::Guard("ScrollView:onCellUpdate", [&] { callback(*cell, index); });
    }
    // Runs even when the cell is out of view, because a derived layout may have to measure again
    // regardless.
    OnRefillCell(index);
}

// Null for an index out of range and also for a cell that is not in view or not created yet.
Engine::Node* ScrollView::GetCell(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_AllCells.size()))
        return nullptr;
    return m_AllCells[static_cast<std::size_t>(index)].get();
}

std::optional<ScrollView::CellPlace> ScrollView::PlaceOfCell(int index) const
{
    if (m_ColCount <= 0)
        return std::nullopt;
    // The layout hooks are not const, and an override may store values while it answers, as
    // SingleScrollView does with the cell size.
    auto& self = const_cast<ScrollView&>(*this);
    const int row = index / m_ColCount;
    const int col = index % m_ColCount;
    CellPlace place{self.OnGetPos(row, col),
                    Engine::Vec2(static_cast<float>(m_CellWidth), static_cast<float>(m_CellHeight))};
    // The fixed size stays unless the hook writes another one. No cell has to exist for this, so
    // jumps to cells out of view work.
    self.OnGetWidthHeight(row, col, place.size);
    return place;
}

void ScrollView::GetCellStartNormalizedPosition(int index, float& x, float& y) const
{
    CellEdgeNormalizedPosition(index, false, x, y);
}

void ScrollView::GetCellEndNormalizedPosition(int index, float& x, float& y) const
{
    CellEdgeNormalizedPosition(index, true, x, y);
}

// The normalized position that puts the cell's leading edge (its top, its left) at the viewport's, or its trailing
// edge at the viewport's; only the trailing edge is kept from going past the content's start.
void ScrollView::CellEdgeNormalizedPosition(int index, bool trailing, float& x, float& y) const
{
    // A direction that is disabled or has nothing to scroll keeps its present position.
    const Engine::Vec2 n = normalizedPosition();
    x = n.x;
    y = n.y;
    const std::optional<CellPlace> place = PlaceOfCell(index);
    if (!place)
        return;
    const Engine::Vec2 c = place->center;
    const Engine::Vec2 s = place->size;
    const Engine::Vec2 size = ContentSize();
    const Engine::Vec2 view = ViewportSize();
    if (vertical() && size.y > view.y) {
        // Top padding is taken off, so row 0 maps to the content's very start and its padding
        // stays visible.
        const float fromTop = -c.y - static_cast<float>(m_Padding.top);
        const float a = trailing ? fromTop + 0.5f * s.y - view.y : fromTop - 0.5f * s.y;
        // Vertically 1 is the top. With content 1000, view 300 and row 4 of cells 50 high spaced
        // by 10, the leading offset is 240 and y is 1 - 240 / 700, about 0.66; the trailing offset
        // is -10, which gives 1.
        y = trailing && a < 0 ? 1 : a > size.y - view.y ? 0 : 1 - a / (size.y - view.y);
    }
    if (horizontal() && size.x > view.x) {
        const float fromLeft = c.x - static_cast<float>(m_Padding.left);
        const float a = trailing ? fromLeft + 0.5f * s.x - view.x : fromLeft - 0.5f * s.x;
        x = trailing && a < 0 ? 0 : a > size.x - view.x ? 1 : a / (size.x - view.x);
    }
}

void ScrollView::JumpToStart(int index)
{
    if (m_ColCount <= 0)
        return;
    float x = 0;
    float y = 0;
    GetCellStartNormalizedPosition(index, x, y);
    SetNormalizedPosition({x, y});
    // Refreshes directly, so the first cells at the new place are made before this returns.
    RefreshShowCell(false);
}

void ScrollView::JumpToEnd(int index)
{
    if (m_ColCount <= 0)
        return;
    float x = 0;
    float y = 0;
    GetCellEndNormalizedPosition(index, x, y);
    SetNormalizedPosition({x, y});
    RefreshShowCell(false);
}

void ScrollView::ScrollTo(float h, float v, float, const std::function<void()>& onCompleted)
{
    if (m_ColCount <= 0)
        return;
    SetNormalizedPosition({h, v});
    // Completion is reported before ScrollTo returns, so callers must not expect it later.
    if (onCompleted)
        onCompleted();
}

void ScrollView::ScrollCell(int, float, const std::function<void()>&)
{
    Base::Log::Info("[ScrollView:ScrollCell] ScrollView is not implemented ScrollCell");
}

void ScrollView::ClampVerticalScrolling()
{
    // Checked once, at the call; it has to be repeated after the content or the viewport changes
    // size. The other direction keeps its setting.
    SetDirections(horizontal(), ContentSize().y > ViewportSize().y);
}

void ScrollView::ClampHorizontalScrolling()
{
    SetDirections(ContentSize().x > ViewportSize().x, vertical());
}

bool ScrollView::IsScrollHorizontalAtStartCell() const
{
    // The normalized position times the scrollable length is the distance scrolled. With content
    // 1000, view 300 and left padding 10, x = 0.01 is 7 units, still within the padding, so the
    // first cell counts as reached.
    return normalizedPosition().x * (ContentSize().x - ViewportSize().x) <= static_cast<float>(m_Padding.left) + 0.01f;
}

bool ScrollView::IsScrollHorizontalAtEndCell() const
{
    return (ContentSize().x - ViewportSize().x) * (1 - normalizedPosition().x) <=
           static_cast<float>(m_Padding.right) + 0.01f;
}

bool ScrollView::IsScrollVerticalAtEndCell() const
{
    // Since y is 1 at the top, y times the scrollable length is the distance left to the bottom.
    return normalizedPosition().y * (ContentSize().y - ViewportSize().y) <=
           static_cast<float>(m_Padding.bottom) + 0.01f;
}

bool ScrollView::IsScrollVerticalAtStartCell() const
{
    return (ContentSize().y - ViewportSize().y) * (1 - normalizedPosition().y) <=
           static_cast<float>(m_Padding.top) + 0.01f;
}

void ScrollView::OnBeginDrag(Engine::PointerEvent& event)
{
    if (!m_DragEnable)
        return;
    ScrollRect::OnBeginDrag(event);
    // The flag changes before the event, so listeners that ask isDragging() get the new state.
    m_IsDragging = true;
    m_DragStateEvent.Invoke(true);
}

void ScrollView::OnDrag(Engine::PointerEvent& event)
{
    if (m_DragEnable)
        ScrollRect::OnDrag(event);
}

void ScrollView::OnEndDrag(Engine::PointerEvent& event)
{
    if (!m_DragEnable)
        return;
    ScrollRect::OnEndDrag(event);
    m_IsDragging = false;
    m_DragStateEvent.Invoke(false);
}

// The view's callback points back here, so it goes back to the view before this operator is gone.
ScrollViewOperator::~ScrollViewOperator()
{
    UnBind();
}

bool ScrollViewOperator::Bind(ScrollView* view, ScrollViewDataAdapter* adapter)
{
    if (!view || !adapter)
        return false;
    // The old binding is undone before the callback is saved; on the same view, this operator
    // would otherwise keep its own callback as the one to give back. Null arguments return earlier
    // and leave an existing binding alone.
    UnBind();
    m_DataAdapter = adapter;
    m_ReservedUpdateDelegate = view->onCellUpdate;
    view->onCellUpdate = [this](Engine::Node& cell, int index) {
        // If OnBind fails, this callback stays on the view but does nothing until UnBind restores
        // the previous one.
        if (m_IsBinded)
            OnRefresh(cell, m_DataAdapter, index);
    };
    m_ScrollView = view;
    m_IsBinded = OnBind();
    return m_IsBinded;
}

void ScrollViewOperator::UnBind()
{
    // Runs while view and adapter are still set, and also when nothing is bound, so overrides must
    // cope with null. Operators stacked on one view have to unbind in reverse order, as each
    // restores the callback it found.
    OnUnBind();
    if (ScrollView* view = m_ScrollView.get())
        view->onCellUpdate = std::move(m_ReservedUpdateDelegate);
    m_ReservedUpdateDelegate = {};
    m_ScrollView.Reset();
    m_DataAdapter = nullptr;
    m_IsBinded = false;
}

void ScrollViewOperator::RefreshItems()
{
    ScrollView* const view = m_ScrollView.get();
    if (!m_IsBinded || !view || !m_DataAdapter)
        return;
    // The adapter is filled before its count is read, so the view is sized for the new data.
    OnPopulate(m_DataAdapter);
    view->Refresh(std::max(m_DataAdapter->GetDataCount(), 0), true);
}

void ScrollViewOperator::Refill()
{
    if (ScrollView* view = m_ScrollView.get(); m_IsBinded && view)
        view->Refill();
}

} // namespace Brell
