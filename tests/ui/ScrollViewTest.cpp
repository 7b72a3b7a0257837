/*
 * Checks how scroll views lay out, create and reuse cells, where they stop when scrolled, and how
 * an operator lends them a data source. `MakeView` builds a small canvas with a view of given
 * sizes; a test then sets callbacks and a creation budget, calls `Refresh` with an item count and
 * reads back cells and positions. New cells may take several frames to appear, so tests either run
 * frames or raise the budget above the number of cells in view.
 */
#include "ui/ScrollView.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"
#include "ui/SingleScrollView.h"

#include <chrono>

using namespace Brell;

namespace {

class ScrollViewTest : public Testing::EngineTest {
protected:
    // A view of `size` with a viewport, a content and an inactive cell template of `cell`, waking when activated.
    template <class View>
    View& MakeView(Engine::Vec2 size, Engine::Vec2 cell, Engine::Vec2 spacing, bool vertical = true,
                   bool horizontal = false)
    {
        Engine::Node& canvas = Engine::Node::Create("Canvas");
        canvas.AddComponent<Engine::RectTransform>().SetSizeDelta({1920, 1080});
        canvas.AddComponent<Engine::Canvas>();
        Engine::Node& root = Engine::Node::Create("Scroll", &canvas);
        // Kept inactive until the content, viewport, template and sizes are set, because the view
        // wakes on activation and needs them all by then.
        root.SetActive(false);
        root.AddComponent<Engine::RectTransform>().SetSizeDelta(size);
        Engine::Node& viewport = Engine::Node::Create("Viewport", &root);
        auto& viewRect = viewport.AddComponent<Engine::RectTransform>();
        Engine::Node& content = Engine::Node::Create("Content", &viewport);
        auto& contentRect = content.AddComponent<Engine::RectTransform>();
        Engine::Node& model = Engine::Node::Create("Cell", &content);
        model.AddComponent<Engine::RectTransform>().SetSizeDelta(cell);
        auto& view = root.AddComponent<View>();
        view.SetContent(&contentRect);
        view.SetViewport(&viewRect);
        view.SetDirections(horizontal, vertical);
        view.SetCellTemplate(&model);
        view.SetCellSize(static_cast<int>(cell.x), static_cast<int>(cell.y));
        view.SetSpacing(spacing);
        root.SetActive(true);
        return view;
    }

    // The view's list may hold empty slots for items out of range, so its size says nothing about
    // how many cells exist; only filled slots are counted.
    static int LiveCells(const ScrollView& view)
    {
        int live = 0;
        for (const auto& cell : view.GetAllCell())
            live += cell ? 1 : 0;
        return live;
    }
};

TEST_F(ScrollViewTest, AGridFitsItsColumnsAndMakesCellsWithinItsBudget)
{
    // Four cells take 4 * 100 + 3 * 10 = 430 of the 520; a fifth would need 540. Ten items in four
    // columns make three rows, and the third starts at 220, just inside the height of 230.
    ScrollView& view = MakeView<ScrollView>({520, 230}, {100, 100}, {10, 10});
    view.SetMaxCreateCountPerFrame(1);
    std::vector<int> filled;
    view.onCellUpdate = [&filled](Engine::Node&, int index) {
        filled.push_back(index);
        // A callback that throws must not stop the others: the error is logged, cell 2 stays in
        // place and the cells after it are still made.
        if (index == 2)
            throw std::runtime_error("bad cell");
    };
    view.Refresh(10, true);
    EXPECT_EQ(view.colCount(), 4);
    EXPECT_EQ(view.rowCount(), 3);
    // Rows 0 to 2 touch the view: 12 slots, 10 items; one new cell for each pass over the range, one a frame.
    EXPECT_EQ(LiveCells(view), 2);
    RunFrames(12);
    EXPECT_EQ(LiveCells(view), 10);
    EXPECT_TRUE(m_Log.Contains("bad cell"));
    EXPECT_NE(view.GetCell(2), nullptr);

    // Cells released to the cache come back all in one frame.
    filled.clear();
    view.Refresh(10, false);
    EXPECT_EQ(LiveCells(view), 10);
    // Still 10, so the second refresh made nothing new; the budget of one limits creation, not
    // reuse.
    EXPECT_EQ(view.createdCount(), 10);

    // A negative count is treated as an empty list, and all cells are released.
    view.Refresh(-3, false);
    EXPECT_EQ(view.totalCount(), 0);
    EXPECT_EQ(LiveCells(view), 0);
}

TEST_F(ScrollViewTest, TenThousandItemsCostWhatAHundredDo)
{
    const auto scrollThrough = [this](int count, int& created, int& fills) {
        ScrollView& view = MakeView<ScrollView>({520, 440}, {100, 100}, {10, 10});
        // Well above the 24 cells allowed below, so the budget never holds a cell back and both
        // runs can be compared.
        view.SetMaxCreateCountPerFrame(100);
        view.onCellUpdate = [&fills](Engine::Node&, int) { ++fills; };
        view.Refresh(count, true);
        RunFrames();
        // Drops the fills of the first display, leaving only those caused by scrolling.
        fills = 0;
        const auto start = std::chrono::steady_clock::now();
        // Forty steps of one row each.
        for (int step = 1; step <= 40; ++step) {
            auto* content = view.content();
            // One row is 100 plus a spacing of 10. After 40 steps the view spans 4400 to 4840,
            // which is 44 rows, so the shorter list with its 46 never runs out.
            content->SetAnchoredPosition({0, 110.0f * static_cast<float>(step)});
            view.RefreshShowRange();
            // Four rows fill the height of 440; the bound of six leaves room for rows that are
            // only touched at the edges.
            EXPECT_LE(LiveCells(view), 4 * 6);
        }
        created = view.createdCount();
        return std::chrono::steady_clock::now() - start;
    };
    int smallCreated = 0;
    int smallFills = 0;
    int largeCreated = 0;
    int largeFills = 0;
    scrollThrough(4 * 46, smallCreated, smallFills);
    scrollThrough(10000, largeCreated, largeFills);
    // Equal counts show that the work follows the rows passing through the view and not the length
    // of the list.
    EXPECT_EQ(largeFills, smallFills);
    EXPECT_EQ(largeCreated, smallCreated);
    EXPECT_LE(largeCreated, 4 * 6);
}

TEST_F(ScrollViewTest, JumpsReachTheEndsOfALongList)
{
    ScrollView& view = MakeView<ScrollView>({520, 230}, {100, 100}, {10, 10});
    view.Refresh(100, true);
    // Vertical positions run from 1 at the top to 0 at the bottom.
    EXPECT_FLOAT_EQ(view.verticalNormalizedPosition(), 1);
    EXPECT_TRUE(view.IsScrollVerticalAtStartCell());
    view.JumpToEnd(99);
    EXPECT_FLOAT_EQ(view.verticalNormalizedPosition(), 0);
    EXPECT_TRUE(view.IsScrollVerticalAtEndCell());
    RunFrames(12);
    EXPECT_NE(view.GetCell(99), nullptr);
    // The first row's slots are emptied after the jump, so a caller must expect null for items out
    // of view.
    EXPECT_EQ(view.GetCell(0), nullptr);
}

TEST_F(ScrollViewTest, ASingleLineListLaysOutItemsOfTheirOwnSizes)
{
    SingleScrollView& view = MakeView<SingleScrollView>({300, 100}, {300, 50}, {0, 10.9f});
    view.SetPadding({8, 0, 5, 5});
    const int heights[] = {40, 60, 80};
    view.onGetCellHeight = [&heights](int index) { return heights[index]; };
    view.Refresh(3, true);
    ASSERT_EQ(view.cellDataList().size(), 3u);
    // Spacing counts as 10, without its fraction. The first item starts at the top padding of 5,
    // the second at 5 + 40 + 10 = 55, the third at 55 + 60 + 10 = 125. The content ends at 125 +
    // 80 + 5 = 210.
    EXPECT_EQ(view.cellDataList()[0].cellPos.y, -5);
    EXPECT_EQ(view.cellDataList()[1].cellPos.y, -55);
    EXPECT_EQ(view.cellDataList()[2].cellPos.y, -125);
    EXPECT_EQ(view.content()->sizeDelta().y, 210);
    RunFrames(5);
    ASSERT_NE(view.GetCell(0), nullptr);
    // The anchored position is the cell's centre: 8 of left padding plus half of 300 is 158, and 5
    // plus half the item's own height of 40 is 25.
    EXPECT_EQ(view.GetCell(0)->GetComponent<Engine::RectTransform>()->anchoredPosition(), Engine::Vec2(158, -25));
}

TEST_F(ScrollViewTest, SnappingMovesByWholeCellsInTheRightDirection)
{
    // Horizontal: ten items of 100 in a view of 300 give a cell size of 1/7 of the range.
    SingleScrollView& row = MakeView<SingleScrollView>({300, 100}, {100, 100}, {0, 0}, false, true);
    row.Refresh(10, true);
    row.ScrollCell(1, 0);
    EXPECT_NEAR(row.horizontalNormalizedPosition(), 1.0f / 7, 1e-4f);
    // Far more cells than there are, so the move stops at the end of the range.
    row.ScrollCell(100, 0);
    EXPECT_FLOAT_EQ(row.horizontalNormalizedPosition(), 1);

    // Vertical: one step goes one cell down from the top, not across most of the list.
    SingleScrollView& column = MakeView<SingleScrollView>({100, 300}, {100, 100}, {0, 0});
    column.Refresh(10, true);
    EXPECT_FLOAT_EQ(column.verticalNormalizedPosition(), 1);
    column.ScrollCell(1, 0);
    // The same step as in the row, but subtracted, because the top is 1.
    EXPECT_NEAR(column.verticalNormalizedPosition(), 1 - 1.0f / 7, 1e-4f);

    // A list that fits scrolls nowhere.
    SingleScrollView& fits = MakeView<SingleScrollView>({100, 300}, {100, 100}, {0, 0});
    // Two cells of 100 in a height of 300 leave no range to divide a step by, so the position must
    // stay untouched.
    fits.Refresh(2, true);
    const float before = fits.verticalNormalizedPosition();
    fits.ScrollCell(1, 0);
    EXPECT_EQ(fits.verticalNormalizedPosition(), before);
}

TEST_F(ScrollViewTest, AnOperatorBindsAViewToItsDataAndGivesItsCallbackBack)
{
    // Stands in for a data source; its count, not the view's caller, decides how many items
    // appear.
    struct Numbers final : ScrollViewDataAdapter {
        using ScrollViewDataAdapter::ScrollViewDataAdapter;
        int GetDataCount() override { return 5; }
    };
    struct Filler final : ScrollViewOperator {
        using ScrollViewOperator::ScrollViewOperator;
        void OnRefresh(Engine::Node&, ScrollViewDataAdapter*, int index) override { filled.push_back(index); }
        std::vector<int> filled;
    };
    Filler filler(nullptr);
    // Nothing is bound yet: there is no view to give anything back to.
    filler.UnBind();
    Numbers numbers(nullptr);
    ScrollView& view = MakeView<ScrollView>({520, 230}, {100, 100}, {10, 10});
    view.SetMaxCreateCountPerFrame(10);
    int own = 0;
    view.onCellUpdate = [&own](Engine::Node&, int) { ++own; };
    // Refused without a view, and the operator stays usable for the proper bind that follows.
    EXPECT_FALSE(filler.Bind(nullptr, &numbers));
    ASSERT_TRUE(filler.Bind(&view, &numbers));
    filler.RefreshItems();
    EXPECT_EQ(view.totalCount(), 5);
    // All five fills went to the operator in index order, and none to the view's own callback,
    // which is why `own` starts from 0 below.
    EXPECT_EQ(filler.filled, (std::vector<int>{0, 1, 2, 3, 4}));
    filler.UnBind();
    view.Refresh(1, false);
    EXPECT_EQ(own, 1);

    // An operator that goes away while bound gives the view its callback back too.
    {
        Filler gone(nullptr);
        ASSERT_TRUE(gone.Bind(&view, &numbers));
    }
    view.Refresh(2, false);
    // One fill from the refresh before and two from this one, so the callback was restored when
    // `gone` was destroyed at the end of its block.
    EXPECT_EQ(own, 3);
}

TEST_F(ScrollViewTest, CellsThatTakeNoRoomStandInOneColumnAtTheStart)
{
    struct Case {
        Engine::Vec2 cell;
        int shown;
    };
    // A width of nothing gives one column; a height of nothing puts every row at the first.
    for (const Case& c : {Case{{0, 100}, 3}, Case{{0, 0}, 1}}) {
        ScrollView& view = MakeView<ScrollView>({520, 230}, c.cell, {0, 0});
        view.SetMaxCreateCountPerFrame(10);
        view.Refresh(5, true);
        EXPECT_EQ(view.colCount(), 1);
        EXPECT_EQ(view.rowCount(), 5);
        EXPECT_EQ(view.showStartIndex(), 0);
        EXPECT_EQ(LiveCells(view), c.shown);
    }
}

} // namespace
