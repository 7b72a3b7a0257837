#pragma once

#include "ui/ScrollView.h"

#include <functional>
#include <vector>

namespace Brell {

// One row or one column of items that may each have their own size along the scrolling axis.
class SingleScrollView final : public ScrollView {
public:
    struct CellData {
        Engine::Vec2 cellSize{0};
        // The leading corner: left edge x and top edge y, leading padding included.
        Engine::Vec2 cellPos{0};
    };
    using CellGetSizeDelegate = std::function<int(int index)>;

    static void Describe(Engine::Fields<SingleScrollView>& fields);

    bool IsScrollAtStartCell() const
    {
        return m_IsVertical ? IsScrollVerticalAtStartCell() : IsScrollHorizontalAtStartCell();
    }
    bool IsScrollAtEndCell() const
    {
        return m_IsVertical ? IsScrollVerticalAtEndCell() : IsScrollHorizontalAtEndCell();
    }
    // Rounds the position to a whole cell and moves it by `cellCount` cells, at once.
    void ScrollCell(int cellCount, float duration, const std::function<void()>& onCompleted = {}) override;

    const std::vector<CellData>& cellDataList() const { return m_CellDataList; }
    void SetSizeByViewport(bool sizeByViewport) { m_SizeByViewport = sizeByViewport; }

    CellGetSizeDelegate onGetCellHeight;
    CellGetSizeDelegate onGetCellWidth;

protected:
    void OnRefillCell(int index) override;
    void OnRefreshSize() override;
    Engine::Vec2 OnGetPos(int row, int col) override;
    bool OnGetWidthHeight(int row, int col, Engine::Vec2& size) override;
    int OnGetPosIndex(Engine::Vec2 pos, bool isBegin) override;

private:
    bool m_SizeByViewport = false;
    std::vector<CellData> m_CellDataList;
    bool m_IsVertical = true;
};

} // namespace Brell
