/*
 * Checks the sizes and positions that layout groups, fitters, the grid and the canvas scaler work
 * out. Changes to children, text or settings take effect when frames run, so the tests run frames
 * before they measure, except where a rebuild is forced within the call. Sizes are gathered from
 * the children up to their parents, and a parent then places its children in turn. Static counters
 * of layout passes and canvas rebuilds show that a canvas at rest costs nothing.
 */
#include "engine/canvas/Layout.h"

#include "engine/canvas/CanvasFixture.h"
#include <cmath>

namespace Engine {
namespace {

using Testing::IsNear;

class LayoutTest : public CanvasTest {
protected:
    LayoutTest() : m_Canvas(MakeCanvas()) {}

    // The group keeps its default settings, so a test that wants children sized or spaced has to
    // set that itself.
    RectTransform& Row(Vec2 size)
    {
        RectTransform& row = MakeRect(m_Canvas.node(), size);
        row.node().AddComponent<HorizontalLayoutGroup>();
        return row;
    }

    Canvas& m_Canvas;
};

TEST_F(LayoutTest, RowPlacesActiveChildrenWithSpacingAndPadding)
{
    RectTransform& row = Row({1000, 100});
    auto& group = *row.node().GetComponent<HorizontalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding({.left = 20, .right = 0, .top = 5, .bottom = 0});
    RectTransform& a = MakeRect(row.node(), {100, 50});
    RectTransform& hidden = MakeRect(row.node(), {100, 50});
    RectTransform& b = MakeRect(row.node(), {200, 50});
    hidden.node().SetActive(false);
    RunFrames();

    // Top left corners from the row's top left corner, at (-500, 50).
    const auto topLeft = [](const RectTransform& rect) {
        // The local position is that of the child's pivot. Adding the left and top of its
        // rectangle, which are measured from the pivot, gives the corner.
        return Vec2(rect.node().localPosition()) + Vec2(rect.rect().x, rect.rect().max().y);
    };
    EXPECT_EQ(topLeft(a), Vec2(-480, 45));
    // The first child starts at -500 + 20 = -480 and the next at -480 + 100 + 10 = -370. The
    // inactive child takes neither width nor spacing. Once active it moves b on by another 110, to
    // -260.
    EXPECT_EQ(topLeft(b), Vec2(-370, 45));

    hidden.node().SetActive(true);
    RunFrames();
    EXPECT_EQ(topLeft(b), Vec2(-260, 45));
}

TEST_F(LayoutTest, ControlledChildrenShareTheSpaceByFlexibleSize)
{
    RectTransform& row = Row({600, 100});
    auto& group = *row.node().GetComponent<HorizontalLayoutGroup>();
    group.SetChildControlSize(true, true);
    RectTransform& fixed = MakeRect(row.node(), {0, 0});
    fixed.node().AddComponent<LayoutElement>().SetPreferredSize({100, -1});
    RectTransform& grows = MakeRect(row.node(), {0, 0});
    auto& element = grows.node().AddComponent<LayoutElement>();
    element.SetPreferredSize({100, 40});
    element.SetFlexibleSize({1, 1});
    RunFrames();

    EXPECT_EQ(fixed.size().x, 100);
    // Of the 600 units the preferred widths use 200. The other 400 go to the one child with a
    // flexible width, 100 + 400 = 500. Its flexible height likewise fills the row's 100 beyond the
    // preferred 40.
    EXPECT_EQ(grows.size(), Vec2(500, 100));
}

TEST_F(LayoutTest, FitterSizesAColumnToItsContent)
{
    RectTransform& column = MakeRect(m_Canvas.node(), {10, 10});
    auto& group = column.node().AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(5);
    group.SetPadding({.left = 0, .right = 0, .top = 10, .bottom = 10});
    column.node().AddComponent<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::PreferredSize,
                                                           ContentSizeFitter::Fit::PreferredSize);
    // The widths are 80, 90 and 100, so the last child decides the width of the column.
    for (int i = 0; i < 3; ++i)
        MakeRect(column.node(), {80.0f + static_cast<float>(i) * 10, 40});
    RunFrames();
    EXPECT_EQ(column.size(), Vec2(100, 20 + 3 * 40 + 2 * 5));

    column.node().child(2).SetActive(false);
    RunFrames();
    // Without the widest child the width falls to 90, and its height goes together with one gap.
    EXPECT_EQ(column.size(), Vec2(90, 20 + 2 * 40 + 5));
}

TEST_F(LayoutTest, ARowFollowsAChildThatSizesItselfToItsText)
{
    // The row places its children without sizing them; the first sizes itself to its label.
    RectTransform& row = MakeRect(m_Canvas.node(), {10, 10});
    row.node().AddComponent<HorizontalLayoutGroup>().SetSpacing(10);
    row.node().AddComponent<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::PreferredSize,
                                                        ContentSizeFitter::Fit::PreferredSize);
    Label& label = MakeLabel(row.node(), "1", {10, 50});
    label.SetWrap(false);
    label.node().AddComponent<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::PreferredSize,
                                                          ContentSizeFitter::Fit::Unconstrained);
    RectTransform& icon = MakeRect(row.node(), {50, 50});
    RunFrames();
    // The label's fitter must have set its width before the row measures its children; otherwise
    // the row would be fitted to the old width.
    const float narrow = label.rectTransform().size().x;

    label.SetText("1,234,567");
    RunFrames();
    const float wide = label.rectTransform().size().x;
    EXPECT_GT(wide, narrow + 50);
    EXPECT_NEAR(row.size().x, wide + 10 + 50, 1e-3f);
    // The distance between two centres is half the label, the gap and half the icon of 50.
    EXPECT_NEAR(icon.node().localPosition().x - label.node().localPosition().x, wide / 2 + 10 + 25, 1e-3f);
}

TEST_F(LayoutTest, AControlledChildKeepsItsMinimumInANarrowerColumn)
{
    RectTransform& column = MakeRect(m_Canvas.node(), {100, 400});
    auto& group = column.node().AddComponent<VerticalLayoutGroup>();
    group.SetChildControlSize(true, false);
    group.SetChildForceExpand(true, false);
    RectTransform& wide = MakeRect(column.node(), {10, 40});
    wide.node().AddComponent<LayoutElement>().SetMinSize({150, -1});
    RectTransform& fills = MakeRect(column.node(), {10, 40});
    RunFrames();
    // The minimum wins over the column's width of 100, so this child sticks out, while the other
    // is stretched from 10 to 100.
    EXPECT_EQ(wide.size().x, 150);
    EXPECT_EQ(fills.size().x, 100);
}

TEST_F(LayoutTest, GridFillsRowsOfAsManyColumnsAsFit)
{
    RectTransform& grid = MakeRect(m_Canvas.node(), {520, 400});
    auto& layout = grid.node().AddComponent<GridLayoutGroup>();
    layout.SetCellSize({100, 50});
    layout.SetSpacing({10, 10});
    for (int i = 0; i < 10; ++i)
        MakeRect(grid.node(), {1, 1});
    RunFrames();

    // Four columns need 4 * 100 + 3 * 10 = 430, and a fifth would need 540 of the 520. Ten cells
    // then fill three rows, the last with two.
    EXPECT_EQ(layout.columnCount(), 4);
    const RectTransform& fifth = *grid.node().child(4).GetComponent<RectTransform>();
    EXPECT_EQ(fifth.size(), Vec2(100, 50));
    // The fifth cell opens the second row, one cell and one gap lower: the grid's top at 200, less
    // 60, less half a cell.
    EXPECT_TRUE(IsNear(fifth.node().localPosition(), {-260 + 50, 200 - 60 - 25, 0}));
    EXPECT_EQ(layout.preferredSize(1), 3 * 50 + 2 * 10);

    // Cells that take no room make one row rather than a column count past any number.
    layout.SetCellSize({0, 50});
    layout.SetSpacing({0, 10});
    RunFrames();
    // Cell width and gap add up to 0, by which the width cannot be divided. The count is the
    // number of children instead.
    EXPECT_EQ(layout.columnCount(), 10);
}

TEST_F(LayoutTest, AnUnchangedCanvasDoesNoLayoutOrDrawingWork)
{
    RectTransform& row = Row({1000, 100});
    for (int i = 0; i < 5; ++i) {
        Image& image = MakeImage(row.node(), {50, 50});
        MakeLabel(image.node(), "7", {50, 50});
    }
    RunFrames(2);
    // The counters are static and run on across tests, so only differences from this settled state
    // mean anything.
    const int layouts = LayoutRebuilder::passCount();
    const int rebuilds = Canvas::rebuildCount();
    RunFrames(10);
    (void)m_Canvas.drawList();
    EXPECT_EQ(LayoutRebuilder::passCount(), layouts);
    EXPECT_EQ(Canvas::rebuildCount(), rebuilds);

    row.node().child(0).GetComponentInChildren<Label>()->SetText("8");
    row.node().child(1).GetComponent<RectTransform>()->SetSizeDelta({60, 50});
    RunFrames(3);
    // Two changes made before the same frame share one pass and one rebuild, and the two frames
    // after it add none.
    EXPECT_EQ(LayoutRebuilder::passCount(), layouts + 1);
    EXPECT_EQ(Canvas::rebuildCount(), rebuilds + 1);
}

TEST_F(LayoutTest, ALabelSizesToItsText)
{
    Label& label = MakeLabel(m_Canvas.node(), "12");
    label.node().AddComponent<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::PreferredSize,
                                                          ContentSizeFitter::Fit::Unconstrained);
    RunFrames();
    const float narrow = label.rectTransform().size().x;
    EXPECT_NEAR(narrow, label.preferredSize(0), 1e-3f);
    label.SetText("123456");
    RunFrames();
    EXPECT_NEAR(label.rectTransform().size().x, label.preferredSize(0), 1e-3f);
    // Six digits against two should be about three times as wide; 2.5 leaves room for digits of
    // different widths.
    EXPECT_GT(label.rectTransform().size().x, 2.5f * narrow);
}

TEST_F(LayoutTest, ScalerMatchesWidthOrHeightOrExpands)
{
    auto& scaler = m_Canvas.node().AddComponent<CanvasScaler>();
    const Vec2 wide(2340, 1080);
    // The width would give 2340 / 1920 = 1.21875 and the height 1080 / 1080 = 1. The default mode
    // takes the smaller, so the whole reference area stays visible.
    EXPECT_FLOAT_EQ(scaler.ScaleFor(wide), 1);
    scaler.SetMode(CanvasScaler::Mode::MatchWidthOrHeight);
    EXPECT_FLOAT_EQ(scaler.ScaleFor(wide), 2340.0f / 1920);
    scaler.SetMatch(1);
    EXPECT_FLOAT_EQ(scaler.ScaleFor(wide), 1);
    scaler.SetMatch(0.5f);
    // Halfway is the geometric mean of the two scales, the root of 1.21875 * 1, about 1.104, and
    // not their average.
    EXPECT_FLOAT_EQ(scaler.ScaleFor(wide), std::sqrt(2340.0f / 1920));
    scaler.SetMode(CanvasScaler::Mode::Shrink);
    // Shrink takes the larger scale: 1536 / 1080 is about 1.42 against 2048 / 1920, about 1.07.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({2048, 1536}), 1536.0f / 1080);
}

TEST_F(LayoutTest, ForcedLayoutTakesEffectInTheCall)
{
    RectTransform& row = Row({1000, 100});
    RectTransform& child = MakeRect(row.node(), {100, 100});
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // The position is measured from the row's top left corner to the child's middle, 50 to the
    // right and 50 down.
    EXPECT_EQ(child.anchoredPosition(), Vec2(50, -50));
}

} // namespace
} // namespace Engine
