/*
 * Draws whole canvases into an offscreen window and checks single pixels of the captured picture.
 * The fixture sets up the window, an orthographic camera and a scaled canvas; each test adds
 * elements, calls Shoot to run a frame and capture it, then probes points chosen in canvas units.
 * The canvas keeps its 1920 x 1080 units while the picture is 1280 x 720, so a unit is two thirds
 * of a pixel. Probe points depend on the sizes and positions given to the elements and must move
 * with them.
 */
#include <cstdlib>

#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Joystick.h"
#include "engine/canvas/Layout.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/window/Window.h"

namespace Engine {
namespace {

constexpr int ShotWidth = 1280;
constexpr int ShotHeight = 720;

// A white rounded square whose corners nine-slicing keeps, with a darker lower edge like the game's thick buttons.
std::shared_ptr<Sprite> RoundedSprite(int side, float radius, bool lip)
{
    auto texture = std::make_shared<Texture>(side, side);
    const float half = static_cast<float>(side) * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The texel's centre measured from the middle of the square, with y upwards, so row 0
            // is the top.
            const Vec2 p(static_cast<float>(x) + 0.5f - half, half - static_cast<float>(y) - 0.5f);
            // How far the point lies beyond the inner square on each axis; less the radius, its
            // length is the distance to the rounded edge, negative inside. With side 96 and radius
            // 36, the corner texel gives (35.5, 35.5), about 14 outside and so clear, while the
            // middle of the top row gives -0.5 and is opaque. A radius of half the side makes a
            // disc.
            const Vec2 q = glm::max(glm::abs(p) - Vec2(half - radius), Vec2(0));
            const float outside = glm::length(q) - radius;
            const auto alpha = static_cast<std::uint8_t>(Clamp01(0.5f - outside) * 255);
            // For side 96 and radius 36 the limit is -48 + 16.2 = -31.8, which darkens the lowest
            // 16 rows.
            const bool lower = lip && p.y < -half + radius * 0.45f;
            const std::uint8_t shade = lower ? 170 : 255;
            texture->SetPixel(x, y, Color32(shade, shade, shade, alpha));
        }
    }
    auto sprite = Sprite::FromTexture(texture);
    sprite->border = {radius, radius, radius, radius};
    return sprite;
}

class CanvasShotTest : public CanvasTest {
protected:
    CanvasShotTest()
    {
        m_Window = std::make_unique<Window>(
            WindowOptions{.title = "canvas", .width = ShotWidth, .height = ShotHeight, .offscreen = true});
        // The base fixture has already set 1920 x 1080; this replaces it with the size of the
        // picture.
        Screen::SetSize(ShotWidth, ShotHeight);
        Camera& camera = Node::Create("UICamera").AddComponent<Camera>();
        camera.SetOrthographic(5);
        camera.SetClipRange(0.1f, 1000);
        camera.SetBackground(Color::FromBytes(120, 190, 90));
        m_Canvas = &MakeCanvas();
        m_Canvas->node().AddComponent<CanvasScaler>();
        m_Canvas->SetCamera(&camera);
        m_Button = RoundedSprite(96, 36, true);
        m_Disc = RoundedSprite(128, 64, false);
    }

    Label& Text(Node& parent, std::string_view text, float size, Vec2 box, Vec2 at)
    {
        Label& label = MakeLabel(parent, text, box);
        label.rectTransform().SetAnchoredPosition(at);
        label.SetFontSize(size);
        label.SetOutline(Color::FromBytes(60, 40, 20), 3);
        return label;
    }

    void MakeThickButton(Node& parent, std::string_view caption, Color color, Vec2 at)
    {
        Image& image = MakeImage(parent, {300, 110}, at);
        image.SetSprite(m_Button);
        image.SetType(Image::Type::Sliced);
        image.SetColor(color);
        image.node().AddComponent<Button>();
        // The caption is raised by 6 units, towards the middle of the lighter face above the dark
        // edge.
        Text(image.node(), caption, 44, {280, 90}, {0, 6});
    }

    Texture Shoot()
    {
        // Elements made or changed since the last frame are not in the picture until a frame has
        // run.
        RunFrames();
        Texture picture = m_Window->renderer().Capture();
        if (const char* folder = std::getenv("TIMBERYARD_SHOTS"))
            SavePng(picture, std::filesystem::path(folder) / "canvas.png");
        return picture;
    }

    // Declared before the sprites, so it is destroyed after them.
    std::unique_ptr<Window> m_Window;
    Canvas* m_Canvas = nullptr;
    std::shared_ptr<Sprite> m_Button;
    std::shared_ptr<Sprite> m_Disc;
};

TEST_F(CanvasShotTest, ButtonsLabelsInFourScriptsAndAJoystickShow)
{
    Node& root = m_Canvas->node();
    Image& panel = MakeImage(root, {1100, 620}, {250, 40});
    panel.SetSprite(m_Disc);
    panel.SetType(Image::Type::Sliced);
    panel.SetColor(Color::FromBytes(255, 244, 222));
    Text(panel.node(), "Timber Yard", 64, {900, 90}, {0, 240});
    Text(panel.node(), "木材厂升级", 52, {900, 70}, {0, 150});
    Text(panel.node(), "木材置き場をアップグレード", 52, {900, 70}, {0, 80});
    Text(panel.node(), "목재 야적장 업그레이드", 52, {900, 70}, {0, 10});
    MakeThickButton(panel.node(), "Buy", Color::FromBytes(90, 200, 80), {-350, -180});
    MakeThickButton(panel.node(), "Watch", Color::FromBytes(60, 150, 230), {0, -180});
    MakeThickButton(panel.node(), "Close", Color::FromBytes(230, 80, 70), {350, -180});

    RectTransform& zone = MakeRect(root, {500, 500}, {-650, -250});
    zone.node().AddComponent<HitArea>();
    Joystick& stick = zone.node().AddComponent<Joystick>();
    Image& base = MakeImage(zone.node(), {260, 260});
    base.SetSprite(m_Disc);
    base.SetColor(Color{0, 0, 0, 0.3f});
    Image& knob = MakeImage(base.node(), {120, 120}, {40, 50});
    knob.SetSprite(m_Disc);
    stick.SetParts(&base.rectTransform(), &knob.rectTransform());

    // A list cut by its mask, in a canvas of its own that keeps the root's order.
    Image& view = MakeImage(root, {300, 250}, {-700, 330});
    view.SetColor(Color::FromBytes(255, 244, 222));
    view.node().AddComponent<RectMask>();
    // The list's centre is at 330 - 125 = 205 and its top at 455, level with the mask's top. Rows
    // of 90 with gaps of 10 put the third from 255 down to 165, across the mask's lower edge at
    // 205.
    RectTransform& rows = MakeRect(view.node(), {300, 500}, {0, -125});
    rows.node().AddComponent<Canvas>();
    rows.node().AddComponent<VerticalLayoutGroup>().SetSpacing(10);
    for (const char* text : {"Oak", "Pine", "Birch", "Cedar", "Maple"}) {
        Image& row = MakeImage(rows.node(), {300, 90});
        row.SetSprite(m_Button);
        row.SetType(Image::Type::Sliced);
        row.SetColor(Color::FromBytes(200, 140, 80));
        Text(row.node(), text, 40, {280, 80}, {0, 4});
    }

    const Texture picture = Shoot();
    ASSERT_EQ(picture.size(), glm::ivec2(ShotWidth, ShotHeight));
    // The buy button's green, left of the middle of the lower row; the panel's cream above it.
    const auto at = [&](Vec2 canvasPoint) {
        // Canvas points start at the centre with y upwards, picture rows at the top. The point
        // (-220, -120) becomes (740, 420), then (493, 280) in pixels, and so row 720 - 1 - 280 =
        // 439.
        const Vec2 pixel = (canvasPoint + Vec2(960, 540)) * (static_cast<float>(ShotWidth) / 1920);
        return picture.GetPixel(static_cast<int>(pixel.x), ShotHeight - 1 - static_cast<int>(pixel.y)).ToColor();
    };
    const Color green = at({250 - 350 - 120, 40 - 180 + 20});
    EXPECT_GT(green.g, green.r + 0.2f);
    const Color cream = at({250 + 480, 40 + 120});
    EXPECT_GT(cream.r, 0.9f);
    EXPECT_GT(cream.b, 0.75f);
    // The third row is cut at the mask's lower edge, and nothing of the rows below shows.
    const Color cut = at({-700, 330 - 125 - 20});
    // The point is at y = 185, inside the third row but 20 units below the mask. The green
    // background must show there, not the row's brown.
    EXPECT_GT(cut.g, cut.r);
    // At y = 430 this is inside the first row, left of its text, which proves that the list is
    // drawn at all.
    const Color row = at({-700 - 120, 330 + 100});
    EXPECT_GT(row.r, row.g + 0.1f);
    // A character found in neither the rounded font nor its fallback would be counted here.
    for (Label* label : root.GetComponentsInChildren<Label>())
        EXPECT_EQ(label->missingGlyphCount(), 0) << label->text();
}

// An element turned about y with its pivot at one side reaches out of the canvas plane; the nested canvas that keeps
// the root's order must still draw above all of the root's elements, whichever way it turns.
TEST_F(CanvasShotTest, ANestedCanvasDrawsAboveItsParentWhateverReachesOutOfThePlane)
{
    Node& root = m_Canvas->node();
    Image& below = MakeImage(root, {400, 400});
    below.SetColor(Color::FromBytes(230, 40, 40));
    Image& turned = MakeImage(root, {300, 200}, {-700, 0});
    // With the pivot at the left side, the far edge swings out by 300 * sin 70, about 282 units.
    // The element stays left of the centre, so it never covers the pixel that is probed.
    turned.rectTransform().SetPivot({0, 0.5f});
    Node& inner = MakeRect(root, {400, 400}).node();
    inner.AddComponent<Canvas>();
    MakeImage(inner, {200, 200}).SetColor(Color::FromBytes(40, 40, 230));

    // One sign turns the edge towards the camera and the other away from it, so an order taken
    // from depth would fail for one of them.
    for (const float angle : {70.0f, -70.0f}) {
        turned.node().SetLocalEulerAngles({0, angle, 0});
        const Texture picture = Shoot();
        const Color32 centre = picture.GetPixel(ShotWidth / 2, ShotHeight / 2);
        EXPECT_GT(centre.b, 200) << angle;
        EXPECT_LT(centre.r, 80) << angle;
    }
}

TEST_F(CanvasShotTest, ParticlesDrawBetweenCanvasesBySortingOrder)
{
    Node& root = m_Canvas->node();
    MakeImage(root, {600, 600}).SetColor(Color::FromBytes(230, 40, 40));
    Node& above = MakeRect(root, {600, 600}).node();
    Canvas& aboveCanvas = above.AddComponent<Canvas>();
    // Without this a nested canvas keeps the root's order, and the order of 2 below would not
    // apply.
    aboveCanvas.SetOverrideSorting(true);
    aboveCanvas.SetSortingOrder(2);
    MakeImage(above, {100, 100}).SetColor(Color::FromBytes(40, 40, 230));

    // One still disc of 300 units, sorted above the root canvas and below the other one.
    Node& sparkle = MakeRect(root, {10, 10}).node();
    ParticleEmitter& emitter = sparkle.AddComponent<ParticleEmitter>();
    emitter.SetSortingOrder(1);
    // One particle with no speed and no fade, living far longer than the test, looks the same in
    // whichever frame is captured.
    emitter.planar = true;
    emitter.burst = 1;
    emitter.speed = {0, 0};
    emitter.size = {300, 300};
    emitter.lifetime = {100, 100};
    emitter.fade = 0;
    emitter.colors = {Color::FromBytes(40, 220, 40)};
    emitter.Play();

    const Texture picture = Shoot();
    const auto at = [&](Vec2 canvasPoint) {
        const Vec2 pixel = (canvasPoint + Vec2(960, 540)) * (static_cast<float>(ShotWidth) / 1920);
        return picture.GetPixel(static_cast<int>(pixel.x), ShotHeight - 1 - static_cast<int>(pixel.y));
    };
    // From the centre outwards each probe meets one layer: the blue square reaches 50 units, the
    // disc 150 and the red square 300. At 90 the disc must cover the red, and at 250 only the red
    // is left.
    EXPECT_GT(at({0, 0}).b, 200);
    EXPECT_GT(at({90, 0}).g, 200);
    EXPECT_GT(at({250, 0}).r, 200);
}

} // namespace
} // namespace Engine
