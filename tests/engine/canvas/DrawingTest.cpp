/*
 * Checks what a canvas puts into its draw list: how images and labels join into batches, how
 * sliced and filled images are cut into quads, and how fading, layers, nested canvases and masks
 * change the result. The usual path is to build nodes with the fixture's helpers, run frames so
 * that the changes take effect, and then read batches and vertices back from drawList(). Positions
 * are in the canvas's own units with the origin in its middle. A quad is four vertices, so
 * expected counts are written as quads times 4.
 */
#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/Layout.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

// Copies the positions batch by batch, in list order, so a result stays as it was when later
// frames rebuild the list. Within a quad the vertices start at the bottom left and go up first, so
// a height is read from vertices 0 and 1 and a width from 0 and 3.
std::vector<Vec3> Positions(Canvas& canvas)
{
    std::vector<Vec3> positions;
    for (const DrawList::Batch& batch : canvas.drawList().batches()) {
        for (const DrawVertex& vertex : batch.vertices)
            positions.push_back(vertex.position);
    }
    return positions;
}

TEST_F(CanvasTest, AScreenOfTwoHundredImagesAndLabelsTakesAHandfulOfBatches)
{
    Canvas& canvas = MakeCanvas();
    // Ten columns fit, since 10 * 180 + 9 * 10 = 1890 stays within 1900, so the hundred frames
    // form ten rows of ten without overlapping.
    RectTransform& grid = MakeRect(canvas.node(), {1900, 1060});
    auto& layout = grid.node().AddComponent<GridLayoutGroup>();
    layout.SetCellSize({180, 100});
    layout.SetSpacing({10, 10});
    for (int i = 0; i < 100; ++i) {
        Image& frame = MakeImage(grid.node(), {1, 1});
        Label& label = MakeLabel(frame.node(), std::to_string(i * 37), {160, 80});
        label.SetOutline(Color::Black, 3);
    }
    RunFrames();

    // The frames share one texture and the labels one atlas; no label lies under a later frame.
    EXPECT_LE(BatchCount(canvas), 3);
    // A single batch would mean that the frames or the labels are missing, as the two use
    // different textures.
    EXPECT_GE(BatchCount(canvas), 2);
}

TEST_F(CanvasTest, NineSlicedImageKeepsItsCornersAtAnySize)
{
    Canvas& canvas = MakeCanvas();
    // The border is set on a copy, so the sprite that whiteSprite() hands out keeps its own.
    auto sprite = std::make_shared<Sprite>(*whiteSprite());
    sprite->border = {4, 4, 4, 4};
    Image& image = MakeImage(canvas.node(), {200, 100});
    image.SetSprite(sprite);
    image.SetType(Image::Type::Sliced);
    RunFrames();

    const std::vector<Vec3> positions = Positions(canvas);
    // Three columns by three rows make nine quads, and four of them are the corners.
    ASSERT_EQ(positions.size(), 9u * 4);
    float smallest = INFINITY;
    for (const Vec3& position : positions)
        smallest = std::min(smallest, position.x);
    EXPECT_EQ(smallest, -100);
    // A corner quad is the border's size.
    EXPECT_EQ(positions[1].y - positions[0].y, 4);
}

TEST_F(CanvasTest, ImagesTakeSpritesFromAtlasesByName)
{
    Canvas& canvas = MakeCanvas();
    auto coin = std::make_shared<Sprite>(*whiteSprite());
    coin->SetName("IconCoins");
    coin->region = {0, 0, 8, 4};
    Atlas atlas;
    atlas.sprites.push_back(coin);
    Image& image = MakeImage(canvas.node(), {100, 100});

    // The lookup ignores case, and the last argument resizes the rectangle from 100 by 100 to the
    // sprite's region of 8 by 4.
    EXPECT_TRUE(image.SetSprite(atlas, "iconcoins", true));
    EXPECT_EQ(image.sprite(), coin);
    EXPECT_EQ(image.rectTransform().size(), Vec2(8, 4));
    // A name that is not found returns false and leaves the current sprite in place.
    EXPECT_FALSE(image.SetSprite(atlas, "IconGems"));
    EXPECT_EQ(image.sprite(), coin);
}

TEST_F(CanvasTest, FilledImageDrawsItsShare)
{
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.node(), {200, 100});
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.25f);
    RunFrames();
    float widest = -INFINITY;
    for (const Vec3& position : Positions(canvas))
        widest = std::max(widest, position.x);
    // The image reaches from -100 to 100 and fills from the left: a quarter of 200 is 50, so it
    // ends at -100 + 50.
    EXPECT_EQ(widest, -50);

    image.SetFillMethod(Image::FillMethod::Radial360);
    image.SetFillAmount(0.5f);
    RunFrames();
    // Half a turn from the top is four eighths.
    EXPECT_EQ(Positions(canvas).size(), 4u * 4);

    // A share that is no number, such as 0 / 0, shows nothing.
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(NAN);
    RunFrames();
    // NaN equals nothing, itself included, so this passes only because the amount has been turned
    // into a real 0.
    EXPECT_EQ(image.fillAmount(), 0);
    EXPECT_TRUE(Positions(canvas).empty());
}

TEST_F(CanvasTest, AFilledSlicedBarKeepsItsEndsAndStopsAtItsShare)
{
    Canvas& canvas = MakeCanvas();
    auto sprite = std::make_shared<Sprite>(*whiteSprite());
    sprite->border = {4, 4, 4, 4};
    Image& image = MakeImage(canvas.node(), {200, 40});
    image.SetSprite(sprite);
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.6f);
    RunFrames();

    // The share ends at -100 + 200 * 0.6 = 20. The middle column runs from -96 to 96 and is cut
    // there, which leaves two columns of three rows.
    const std::vector<Vec3> positions = Positions(canvas);
    // The left end keeps its slice, the middle is cut at the share, and the right end is not drawn.
    ASSERT_EQ(positions.size(), 6u * 4);
    float widest = -INFINITY;
    for (const Vec3& position : positions)
        widest = std::max(widest, position.x);
    EXPECT_FLOAT_EQ(widest, -100 + 200 * 0.6f);
    EXPECT_EQ(positions[3].x - positions[0].x, 4);

    // Less than the left end shows a part of it.
    image.SetFillAmount(0.01f);
    RunFrames();
    // A share of 0.01 is 2 units, less than the border of 4, so one column of three quads remains.
    EXPECT_EQ(Positions(canvas).size(), 3u * 4);
}

TEST_F(CanvasTest, GraphicsAndGroupsFadeByTween)
{
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.node(), {100, 100});
    auto& group = image.node().AddComponent<CanvasGroup>();
    // The two tweens fade different things, the image's own alpha and the group's. Both last 0.1
    // seconds, so they have ended when 0.2 seconds have run.
    Tweens::Fade(image, 0.5f, 0.1f);
    Tweens::Fade(group, 0.5f, 0.1f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(image.alpha(), 0.5f);
    // The two alphas multiply in the vertex colour: 0.5 * 0.5 * 255 = 63.75, rounded to 64. The
    // image's own alpha still reads 0.5.
    EXPECT_EQ(canvas.drawList().batches()[0].vertices[0].color.a, 64);
}

TEST_F(CanvasTest, GroupsFadeAndTheHiddenLayerHidesASubtree)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect(canvas.node(), {500, 500});
    auto& group = panel.node().AddComponent<CanvasGroup>();
    MakeImage(panel.node(), {100, 100});
    group.SetAlpha(0.5f);
    RunFrames();
    ASSERT_EQ(BatchCount(canvas), 1);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(canvas.drawList().batches()[0].vertices[0].color.a, 128);

    panel.node().ForEachInSubtree([](Node& node) { node.SetLayer(HiddenUILayer); });
    RunFrames();
    EXPECT_TRUE(canvas.drawList().empty());

    // Moving only the container, which draws nothing itself, hides and shows what it holds as well.
    panel.node().ForEachInSubtree([](Node& node) { node.SetLayer(UILayer); });
    RunFrames();
    ASSERT_EQ(BatchCount(canvas), 1);
    panel.node().SetLayer(HiddenUILayer);
    RunFrames();
    EXPECT_TRUE(canvas.drawList().empty());
    EXPECT_TRUE(canvas.hittables().empty());
    // The image below kept its UILayer throughout, so moving the container back is enough to show
    // it again.
    panel.node().SetLayer(UILayer);
    RunFrames();
    EXPECT_EQ(BatchCount(canvas), 1);

    // A nested canvas in the hidden subtree goes with it.
    Node& inner = MakeRect(panel.node(), {200, 200}).node();
    Canvas& nested = inner.AddComponent<Canvas>();
    MakeImage(inner, {50, 50});
    RunFrames();
    ASSERT_EQ(BatchCount(nested), 1);
    panel.node().SetLayer(HiddenUILayer);
    RunFrames();
    EXPECT_TRUE(nested.drawList().empty());
    EXPECT_TRUE(nested.hittables().empty());
    panel.node().SetLayer(UILayer);
    RunFrames();
    EXPECT_EQ(BatchCount(nested), 1);
}

TEST_F(CanvasTest, NestedCanvasesDrawInTheirOwnListsAndMaySortAbove)
{
    Canvas& canvas = MakeCanvas();
    canvas.SetSortingOrder(10);
    Node& inner = MakeRect(canvas.node(), {300, 300}).node();
    Canvas& nested = inner.AddComponent<Canvas>();
    MakeImage(inner, {100, 100});
    MakeImage(canvas.node(), {100, 100});
    RunFrames();

    EXPECT_EQ(BatchCount(canvas), 1);
    EXPECT_EQ(BatchCount(nested), 1);
    // Without an override the nested canvas takes the order of the canvas around it, here 10.
    EXPECT_EQ(nested.drawList().sortingOrder, 10);

    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(40);
    // No frame runs in between: the new order is in the draw list at once.
    EXPECT_EQ(nested.drawList().sortingOrder, 40);
}

TEST_F(CanvasTest, MaskClipsWhatLiesBelowIt)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& window = MakeRect(canvas.node(), {200, 200}, {100, 0});
    window.node().AddComponent<RectMask>();
    MakeImage(window.node(), {50, 50});
    // Measured from the window's middle this image covers x from 475 to 525, while the window ends
    // at 100.
    MakeImage(window.node(), {50, 50}, {500, 0});
    RunFrames();

    ASSERT_EQ(BatchCount(canvas), 1);
    const DrawList::Batch& batch = canvas.drawList().batches()[0];
    ASSERT_TRUE(batch.style.clip);
    // The clip is x, y, width and height in the canvas's space: a window 200 wide around x = 100
    // starts at 0.
    EXPECT_EQ(*batch.style.clip, (Rect{0, -100, 200, 200}));
    // The image wholly outside is dropped.
    EXPECT_EQ(batch.vertices.size(), 4u);

    // A canvas nested below the mask is cut too, in its own space.
    Node& cell = MakeRect(window.node(), {50, 50}, {0, 50}).node();
    Canvas& nested = cell.AddComponent<Canvas>();
    MakeImage(cell, {50, 50});
    RunFrames();
    ASSERT_EQ(BatchCount(nested), 1);
    // The cell's middle lies at (100, 50) in the outer canvas, so the corner (0, -100) becomes
    // (-100, -150) here.
    EXPECT_EQ(nested.drawList().batches()[0].style.clip, (Rect{-100, -150, 200, 200}));
    window.SetSizeDelta({100, 100});
    RunFrames();
    // Only the window above changed, yet the nested canvas must take the new clip: (50, -50) less
    // (100, 50) is (-50, -100).
    EXPECT_EQ(nested.drawList().batches()[0].style.clip, (Rect{-50, -100, 100, 100}));
}

} // namespace
} // namespace Engine
