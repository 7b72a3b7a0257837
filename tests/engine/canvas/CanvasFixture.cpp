/*
 * Builds the canvases, elements, font and sprite that the canvas tests share. The constructor sets
 * the screen size and registers the default font, so labels made afterwards need no font of their
 * own. Images and labels are both made through MakeRect, and the font and sprite are created on
 * first use and then shared.
 */
#include "engine/canvas/CanvasFixture.h"

#include <fstream>
#include <iterator>

#include "base/Statics.h"
#include "engine/assets/Resources.h"
#include "engine/input/Screen.h"
#include "engine/render/Sprite.h"

namespace Engine {

namespace {

// Where Debian's font packages put the files that the packer copies into the game.
constexpr std::string_view RoundedFontFile = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr std::string_view EastAsianFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A file that cannot be opened gives empty bytes, not an error.
Bytes ReadFile(std::string_view path)
{
    std::ifstream file{std::string(path), std::ios::binary};
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Fonts {
    std::shared_ptr<Font> rounded;
    std::shared_ptr<const Sprite> white;
};

constinit Base::Static<Fonts> s_Fonts;

} // namespace

CanvasTest::CanvasTest()
{
    Screen::SetSize(1920, 1080);
    Resources::Provide(Label::DefaultFontPath, gameFont());
}

Canvas& CanvasTest::MakeCanvas(Vec2 size)
{
    Node& node = Node::Create("Canvas");
    node.SetLayer(UILayer);
    node.AddComponent<RectTransform>().SetSizeDelta(size);
    return node.AddComponent<Canvas>();
}

RectTransform& CanvasTest::MakeRect(Node& parent, Vec2 size, Vec2 position, std::string_view name)
{
    Node& node = Node::Create(std::string(name), &parent);
    // The layer is taken from the parent at this moment; changing the parent's layer later is not
    // followed here.
    node.SetLayer(parent.layer());
    RectTransform& rect = node.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Image& CanvasTest::MakeImage(Node& parent, Vec2 size, Vec2 position)
{
    Image& image = MakeRect(parent, size, position, "Image").node().AddComponent<Image>();
    image.SetSprite(whiteSprite());
    return image;
}

// The label sits at its parent's centre, and callers that want it elsewhere move its rectangle
// afterwards.
Label& CanvasTest::MakeLabel(Node& parent, std::string_view text, Vec2 size)
{
    Label& label = MakeRect(parent, size, Vec2(0), "Label").node().AddComponent<Label>();
    label.SetText(text);
    return label;
}

std::shared_ptr<Font> CanvasTest::gameFont()
{
    Fonts& fonts = *s_Fonts;
    if (!fonts.rounded) {
        auto eastAsian = std::make_shared<Font>(ReadFile(EastAsianFontFile));
        eastAsian->SetName("WenQuanYiMicroHei");
        fonts.rounded = std::make_shared<Font>(ReadFile(RoundedFontFile));
        fonts.rounded->SetName("QuicksandBold");
        // Characters that the rounded font lacks are looked for here, which lets one label mix
        // Latin and East Asian text.
        fonts.rounded->fallbacks.push_back(eastAsian);
    }
    return fonts.rounded;
}

std::shared_ptr<const Sprite> CanvasTest::whiteSprite()
{
    static constexpr int Side = 16;
    if (s_Fonts->white)
        return s_Fonts->white;
    auto texture = std::make_shared<Texture>(Side, Side);
    for (int y = 0; y < Side; ++y) {
        // Every texel is alike, so the sprite can be stretched to any size without showing an
        // edge, and the image's own colour decides what is seen.
        for (int x = 0; x < Side; ++x)
            texture->SetPixel(x, y, Color32());
    }
    s_Fonts->white = Sprite::FromTexture(texture);
    return s_Fonts->white;
}

} // namespace Engine
