/*
 * Turns the grid into a single column or row whose cells may differ in size. Each refresh measures
 * the cells into a table of leading edges and sizes, and the overridden hooks answer from that
 * table instead of multiplying a fixed pitch. Column and row counts are set so that the base
 * class's index arithmetic still holds. The table must be rebuilt whenever a size changes, which a
 * refresh or a single refill does.
 */
#include "ui/SingleScrollView.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace Brell {

void SingleScrollView::Describe(Engine::Fields<SingleScrollView>& fields)
{
    fields.Inherit<ScrollView>().Add("m_SizeByViewport", &SingleScrollView::m_SizeByViewport);
}

void SingleScrollView::OnRefreshSize()
{
    // Kept for the other hooks, so they read the table in the direction it was built for. Vertical
    // wins if both directions are enabled.
    m_IsVertical = vertical();
    m_CellDataList.clear();
    const Engine::Vec2 view = ViewportSize();
    float offset = 0;
    if (m_IsVertical) {
        // With one column the base class's row equals the index; the horizontal branch uses one
        // row, so there the column does.
        m_ColCount = 1;
        m_RowCount = m_CellCount;
        offset = static_cast<float>(m_Padding.top);
        for (int i = 0; i < m_CellCount; ++i) {
            if (i > 0)
                offset += std::trunc(m_Spacing.y);
            const auto height = static_cast<float>(onGetCellHeight ? onGetCellHeight(i) : m_CellHeight);
            // Stores the leading edge, not the centre, with y falling downwards. For heights 40
            // and 60, top padding 10 and spacing 5, the cells start at -10 and -55, and the offset
            // ends at 115.
            m_CellDataList.push_back({{static_cast<float>(m_CellWidth), height}, {0, -offset}});
            offset += height;
        }
        const float width = std::ceil(view.x) - static_cast<float>(m_Padding.left + m_Padding.right);
        const float height = offset + static_cast<float>(m_Padding.bottom);
        if (Engine::RectTransform* rect = content())
            rect->SetSizeDelta({width, height});
        if (m_DisableDragIfFits)
            SetMovementType(height <= view.y ? MovementType::Clamped : MovementType::Elastic);
    } else {
        m_RowCount = 1;
        // An empty list leaves this at 0, which the base class takes as nothing to lay out.
        m_ColCount = m_CellCount;
        offset = static_cast<float>(m_Padding.left);
        for (int i = 0; i < m_CellCount; ++i) {
            if (i > 0)
                offset += std::trunc(m_Spacing.x);
            const auto width = static_cast<float>(onGetCellWidth ? onGetCellWidth(i) : m_CellWidth);
            m_CellDataList.push_back({{width, static_cast<float>(m_CellHeight)}, {offset, 0}});
            offset += width;
        }
        const float width = offset + static_cast<float>(m_Padding.right);
        const float height = std::ceil(view.y) - static_cast<float>(m_Padding.top + m_Padding.bottom);
        if (Engine::RectTransform* rect = content())
            rect->SetSizeDelta({width, height});
        if (m_DisableDragIfFits)
            SetMovementType(width <= view.x ? MovementType::Clamped : MovementType::Elastic);
    }
}

Engine::Vec2 SingleScrollView::OnGetPos(int row, int col)
{
    const int index = m_IsVertical ? row : col;
    if (index < 0 || index >= static_cast<int>(m_CellDataList.size()))
        return Engine::Vec2(0);
    Engine::Vec2 size;
    // The size is asked through the hook, so a cell stretched to the viewport is centred by its
    // stretched size.
    OnGetWidthHeight(row, col, size);
    const CellData& data = m_CellDataList[static_cast<std::size_t>(index)];
    if (m_IsVertical)
        return {static_cast<float>(m_Padding.left) + size.x * 0.5f, data.cellPos.y - size.y * 0.5f};
    return {data.cellPos.x + size.x * 0.5f, -static_cast<float>(m_Padding.top) - size.y * 0.5f};
}

bool SingleScrollView::OnGetWidthHeight(int row, int col, Engine::Vec2& size)
{
    const int index = m_IsVertical ? row : col;
    if (index < 0 || index >= static_cast<int>(m_CellDataList.size())) {
        size = Engine::Vec2(0);
        return true;
    }
    size = m_CellDataList[static_cast<std::size_t>(index)].cellSize;
    // Only the direction across the list is stretched. The result is also stored, cut to an int,
    // as the common cell size.
    if (m_SizeByViewport) {
        const Engine::Vec2 view = ViewportSize();
        if (m_IsVertical) {
            size.x = view.x;
            m_CellWidth = static_cast<int>(view.x);
        } else {
            size.y = view.y;
            m_CellHeight = static_cast<int>(view.y);
        }
    }
    return true;
}

int SingleScrollView::OnGetPosIndex(Engine::Vec2 pos, bool isBegin)
{
    const int count = static_cast<int>(m_CellDataList.size());
    // Before the content's start. The base class reads -1 as the first cell for the start of the
    // range, but as an empty range for the end.
    if (m_IsVertical ? pos.y > 0 : pos.x < 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        const CellData& data = m_CellDataList[static_cast<std::size_t>(i)];
        // A point in a gap belongs to the next cell for the start and to the previous one for the
        // end. With cells from -10 to -50 and from -55 to -115, y = -52 gives 1 as start and 0 as
        // end.
        if (isBegin) {
            const bool reached =
                m_IsVertical ? data.cellPos.y - data.cellSize.y <= pos.y : data.cellPos.x + data.cellSize.x >= pos.x;
            if (reached)
                return i;
        } else {
            const bool beyond = m_IsVertical ? data.cellPos.y < pos.y : data.cellPos.x > pos.x;
            if (beyond)
                return i <= 1 ? 0 : i - 1;
        }
    }
    // Past the last edge the last cell is meant; an empty list gives -1.
    return count - 1;
}

void SingleScrollView::OnRefillCell(int)
{
    // One changed size moves every later cell, so all are measured again and those that exist are
    // put in their new places.
    OnRefreshSize();
    for (int index = 0; index < static_cast<int>(m_AllCells.size()); ++index) {
        Engine::Node* const cell = m_AllCells[static_cast<std::size_t>(index)].get();
        auto* const rect = cell ? cell->GetComponent<Engine::RectTransform>() : nullptr;
        if (rect)
            rect->SetAnchoredPosition(m_IsVertical ? OnGetPos(index, 0) : OnGetPos(0, index));
    }
}

void SingleScrollView::ScrollCell(int cellCount, float, const std::function<void()>& onCompleted)
{
    float x1 = 0;
    float y1 = 0;
    // Cell 1's start position serves as the length of one step, so the snapping below assumes
    // steps as long as the first.
    GetCellStartNormalizedPosition(1, x1, y1);
    const Engine::Vec2 now = NormalizedPosition();
    const auto snap = [cellCount](float position, float step) {
        // Rounds to the nearest step, then adds the count. Position 0.32 with step 0.1 and one
        // cell gives 3 + 1 steps, so 0.4; the clamp stops at the ends.
        return std::clamp((static_cast<float>(cellCount) + std::trunc((position + step * 0.5f) / step)) * step, 0.0f,
                          1.0f);
    };
    // Only an axis that scrolls and has a cell size moves. Vertically the positions count from the top, where 1 is.
    const Engine::Vec2 size = ContentSize();
    const Engine::Vec2 view = ViewportSize();
    float h = now.x;
    if (horizontal() && size.x > view.x && x1 > 0)
        h = snap(now.x, x1);
    float v = now.y;
    if (vertical() && size.y > view.y && 1 - y1 > 0)
        v = 1 - snap(1 - now.y, 1 - y1);
    ScrollTo(h, v, y1 * 0.5f, onCompleted);
}

} // namespace Brell
