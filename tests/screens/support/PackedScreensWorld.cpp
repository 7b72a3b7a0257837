/*
 * Puts the real packed screens into an off-screen window with a camera and judges how readable a
 * panel is from what was laid out, not from a stored picture. The constructor sets up the window,
 * camera and screen classes, and a test then adds kernel classes and tables before it opens a
 * panel. The readability check converts label rectangles into the canvas units of the panel's
 * root, clips them by the masks above them, and compares them with their own place, the screen's
 * sides and one another. A screenshot can be saved beside the checks, but no check depends on it.
 */
#include "screens/support/PackedScreensWorld.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/Node.h"
#include "engine/window/Window.h"
#include "screens/FeatureScreens.h"
#include "screens/Registration.h"
#include "shell/audio/SoundButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace Testing {

PackedScreensWorld::PackedScreensWorld()
{
    // The screen size set below repeats these numbers; change both together, or the layout and the
    // picture disagree.
    m_Window = std::make_unique<Engine::Window>(
        Engine::WindowOptions{.title = "screens", .width = 1600, .height = 900, .offscreen = true});
    Engine::Screen::SetSize(1600, 900);
    Engine::Node& eye = Engine::Node::Create("Main Camera");
    eye.SetTag(Engine::Camera::MainTag);
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.SetBackground(Engine::Color::FromBytes(0x8f, 0xd1, 0x6a));
    // Keeps every layer except 5 and 6, so this camera skips whatever lies on those two.
    camera.SetCullingMask(Engine::AllLayers & ~Engine::MaskOf(5) & ~Engine::MaskOf(6));
    Brell::RegisterScreens(Engine::Runtime::registry());
    Brell::RegisterFeatureScreens(Engine::Runtime::registry());
}

// Defaulted here and not in the header, because the header only forward-declares Engine::Window
// and unique_ptr needs the full type to delete it.
PackedScreensWorld::~PackedScreensWorld() = default;

// Appends to the list, so repeated calls add up and earlier entries stay.
void PackedScreensWorld::AddClasses(std::initializer_list<std::pair<std::string, std::string>> classes)
{
    for (const auto& [name, parent] : classes)
        m_Classes.push_back({name, parent});
}

void PackedScreensWorld::LoadPackedTables(std::initializer_list<std::pair<Brell::TDTableMetaData, std::string>> tables)
{
    // A file given as "Foo" is read from "config/Foo.xc".
    for (const auto& [table, file] : tables)
        LoadPackedTable(table, "config/" + file + ".xc");
    LoadLanguage("");
}

void PackedScreensWorld::Shoot(const std::string& name)
{
    // Two frames run first, so changes made just before the call can reach the picture.
    RunFrames(2);
    // The capture happens even when no folder is named; the variable decides only whether a file
    // is written.
    const Engine::Texture picture = m_Window->renderer().Capture();
    if (const char* folder = std::getenv("TIMBERYARD_SHOTS"))
        Engine::SavePng(picture, std::filesystem::path(folder) / (name + ".png"));
}

namespace {

// The smallest text the look allows, in canvas units.
constexpr float SmallestText = 26;
// How far letters may reach past their rectangle, or into another text, before a player sees it.
constexpr float Slack = 3;
// The least room between a text and the screen's edge, in canvas units.
constexpr float EdgeRoom = 16;

// A shown text as a player sees it: the canvas rectangle its letters cover, clipped by the masks above it.
struct ShownText {
    // Borrowed from the panel's tree and used to name the text in failure messages.
    Engine::Label* label;
    Engine::Rect letters;
    // The label's own rectangle, clipped by the same masks as the letters so that the two stay
    // comparable.
    Engine::Rect own;
};

// Local rectangle to canvas units of the panel's root, which never turns: corners through the world.
Engine::Rect ToRoot(const Engine::RectTransform& rect, const Engine::Rect& local, float unitsPerWorld)
{
    const auto corners = rect.worldCorners();
    const Engine::Rect area = rect.rect();
    const Engine::Vec2 low(corners[0]);
    const Engine::Vec2 high(corners[2]);
    const auto place = [&](Engine::Vec2 point) {
        // The point as a share of the rectangle: x = 50 in a rectangle from -100 to 100 gives
        // 0.75, which between world corners 2 and 6 lands on 5. Letters outside the rectangle give
        // shares below 0 or above 1. The floor of 1e-3 keeps a rectangle of no width or height
        // from dividing by zero.
        const Engine::Vec2 fraction = (point - area.min()) / glm::max(area.size(), Engine::Vec2(1e-3f));
        return (low + fraction * (high - low)) * unitsPerWorld;
    };
    return Engine::Rect::FromCorners(place(local.min()), place(local.max()));
}

std::optional<ShownText> Shown(Engine::Label& label, float unitsPerWorld)
{
    if (!label.node().activeInHierarchy() || !label.enabled() || label.plainText().empty())
        return std::nullopt;
    const Engine::Rect drawn = label.drawnBounds();
    if (drawn.isEmpty())
        return std::nullopt;
    const auto& rect = *label.node().GetComponent<Engine::RectTransform>();
    ShownText text{&label, ToRoot(rect, drawn, unitsPerWorld), ToRoot(rect, rect.rect(), unitsPerWorld)};
    // Starts at the parent, so a mask on the label's own node does not count, and goes on to the
    // top of the scene. Nested masks narrow the rectangles one after another.
    for (const Engine::Node* above = label.node().parent(); above; above = above->parent()) {
        if (!above->GetComponent<Engine::RectMask>())
            continue;
        const auto& mask = *above->GetComponent<Engine::RectTransform>();
        const Engine::Rect window = ToRoot(mask, mask.rect(), unitsPerWorld);
        text.letters = text.letters.Intersection(window);
        text.own = text.own.Intersection(window);
    }
    // A text wholly outside a mask, such as a row scrolled out of its list, counts as not shown.
    if (text.letters.isEmpty())
        return std::nullopt;
    return text;
}

bool Inside(const Engine::Rect& inner, const Engine::Rect& outer)
{
    // With an outer side at 100, an inner side at 103 still passes and one at 104 does not.
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack && inner.max().x <= outer.max().x + Slack &&
           inner.max().y <= outer.max().y + Slack;
}

// Amounts, prices, times and multipliers: "1.2K", "+4.04K", "$0.99", "(x2)", "04:59", "+25%", "+1.08K/6s".
bool IsAmount(const std::string& text)
{
    // Built once, as compiling a regex is slow. In "+1.08K/6s" the parts are the sign, the digits,
    // one unit letter and the rate; "Lv 3" fails because letters stand before its digit.
    static const std::regex Amount(R"(^[+\-x(\$]*\d[\d.,:]*[KMBTQkmb%]?(/\d+s)?\)?$)");
    return std::regex_match(text, Amount);
}

} // namespace

// Uses EXPECT checks throughout, so one run reports all the problems of a panel instead of
// stopping at the first.
void PackedScreensWorld::ExpectReadable(const Brell::AbstractPanel& panel)
{
    for (const Engine::Image* image : panel.node().GetComponentsInChildren<Engine::Image>()) {
        // The dimmer and the rules between rows are flat colour, with no picture.
        if (image->enabled() && image->node().name() != "Dim" && !image->node().name().ends_with("Line")) {
            EXPECT_TRUE(image->sprite()) << image->node().name();
        }
    }
    for (const Engine::Button* button : panel.node().GetComponentsInChildren<Engine::Button>()) {
        const Engine::Vec2 size = button->node().GetComponent<Engine::RectTransform>()->size();
        // The shorter side decides: a button of 200 x 80 fails.
        EXPECT_GE(std::min(size.x, size.y), 88) << button->node().name();
        // Every button that shows gives the click.
        if (button->node().GetComponent<Engine::Image>()) {
            EXPECT_NE(button->node().GetComponent<Brell::ButtonPlaySound>(), nullptr) << button->node().name();
        }
    }
    const auto* const root = panel.node().GetComponent<Engine::RectTransform>();
    // Canvas units for one world unit: a root 1920 wide that spans 19.2 in the world gives 100.
    // Without a root the scale is 1, and the checks against the screen's sides are skipped.
    const float unitsPerWorld =
        root ? root->rect().width / std::max(root->worldCorners()[2].x - root->worldCorners()[0].x, 1e-3f) : 1;
    // A panel's root fills the screen.
    const Engine::Rect screen = root ? ToRoot(*root, root->rect(), unitsPerWorld) : Engine::Rect{};
    std::vector<ShownText> shown;
    for (Engine::Label* label : panel.node().GetComponentsInChildren<Engine::Label>()) {
        const std::string where = label->node().path() + ": " + label->text();
        // Checked before the text is known to be shown, so a hidden label that this loop reaches
        // must keep the size rule too.
        EXPECT_GE(label->fontSize(), SmallestText) << where;
        if (label->shrinkToFit()) {
            EXPECT_GE(label->minFontSize(), SmallestText) << where;
        }
        EXPECT_FALSE(label->text().starts_with("UI_") || label->text().starts_with("Name_")) << where;
        const std::optional<ShownText> text = Shown(*label, unitsPerWorld);
        if (!text)
            continue;
        // The size after shrinking to fit; the 0.01 allows for float rounding.
        EXPECT_GE(label->drawnFontSize(), SmallestText - 0.01f) << where;
        if (IsAmount(label->plainText())) {
            EXPECT_EQ(label->drawnLineCount(), 1) << where << " breaks inside a number";
        }
        EXPECT_TRUE(Inside(text->letters, text->own)) << where << " reaches out of its place";
        if (root) {
            // Only the left and right sides are checked, not the top and bottom. With a screen
            // from -960 to 960, letters may start at -944 at the earliest.
            EXPECT_GE(text->letters.x - screen.x, EdgeRoom) << where << " touches the screen's side";
            EXPECT_GE(screen.max().x - text->letters.max().x, EdgeRoom) << where << " touches the screen's side";
        }
        shown.push_back(*text);
    }
    for (std::size_t a = 0; a < shown.size(); ++a) {
        // Starting after a compares each pair once and no text with itself.
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            Engine::Rect overlap = shown[a].letters.Intersection(shown[b].letters);
            // Fails only when the overlap exceeds the slack both ways: 40 x 3 passes, 4 x 4 fails.
            EXPECT_TRUE(overlap.width <= Slack || overlap.height <= Slack)
                << shown[a].label->node().path() << " (" << shown[a].label->text() << ") overlaps "
                << shown[b].label->node().path() << " (" << shown[b].label->text() << ")";
        }
    }
}

} // namespace Testing
