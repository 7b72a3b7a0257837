#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/Layout.h"

namespace Engine {
namespace {

using Testing::IsNear;

TEST_F(CanvasTest, RectValuesReadBackAtOnceAndPlaceTheNode)
{
    Canvas& canvas = MakeCanvas({1000, 500});
    RectTransform& rect = MakeRect(canvas.node(), {200, 100});

    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({10, 20});
    EXPECT_EQ(rect.anchoredPosition(), Vec2(10, 20));
    // The canvas's pivot is its centre, so its lower left corner is at (-500, -250).
    EXPECT_TRUE(IsNear(rect.node().localPosition(), {-490, -230, 0}));
    EXPECT_EQ(rect.offsetMin(), Vec2(10, 20));
    EXPECT_EQ(rect.offsetMax(), Vec2(210, 120));

    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({5, 5});
    rect.SetOffsetMax({-5, -5});
    EXPECT_EQ(rect.size(), Vec2(990, 490));
    EXPECT_EQ(rect.offsetMin(), Vec2(5, 5));
    EXPECT_EQ(rect.offsetMax(), Vec2(-5, -5));

    // Moving the node moves the anchored position with it.
    rect.node().SetLocalPosition(rect.node().localPosition() + Vec3(7, 0, 0));
    EXPECT_EQ(rect.anchoredPosition(), Vec2(12, 5));
}

TEST_F(CanvasTest, StretchedChildrenFollowTheirParent)
{
    Canvas& canvas = MakeCanvas({1000, 500});
    RectTransform& panel = MakeRect(canvas.node(), {400, 300});
    RectTransform& fill = MakeRect(panel.node(), {0, 0});
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({-20, -20});
    RectTransform& corner = MakeRect(panel.node(), {50, 50});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});

    panel.SetSizeDelta({600, 200});
    EXPECT_EQ(fill.size(), Vec2(580, 180));
    EXPECT_TRUE(IsNear(corner.node().localPosition(), {300, 100, 0}));
    EXPECT_EQ(corner.anchoredPosition(), Vec2(0, 0));

    // A pivot at the lower left moves the children's reference points, not their anchored positions.
    panel.SetPivot({0, 0});
    EXPECT_TRUE(IsNear(corner.node().localPosition(), {600, 200, 0}));
}

TEST_F(CanvasTest, ElementsHaveWorldPositionsAndTurn)
{
    Canvas& canvas = MakeCanvas({1920, 1080});
    canvas.node().SetLocalScale(Vec3(10.0f / 1080));
    RectTransform& rect = MakeRect(canvas.node(), {108, 108}, {540, 0});
    EXPECT_TRUE(IsNear(rect.node().position(), {5, 0, 0}));

    rect.node().SetLocalEulerAngles({0, 0, 90});
    const auto corners = rect.worldCorners();
    // Turned a quarter about z, the lower left corner goes to the lower right.
    EXPECT_TRUE(IsNear(corners[0], {5.5f, -0.5f, 0}));
}

} // namespace
} // namespace Engine
