#include "pack/Icons.h"

#include <gmock/gmock.h>

#include "engine/assets/Bundle.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Registry.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/support/EngineTest.h"
#include "pack/Packer.h"
#include "support/Paths.h"

namespace Pack {
namespace {

class IconsTest : public Testing::EngineTest {
protected:
    IconsTest() { RegisterContentClasses(m_Registry); }

    // Packs the content folder; the faults, one a line.
    std::string Pack()
    {
        Diagnostics loading;
        m_Content.Load(m_Folder.path() / "content", loading);
        m_Build = std::make_unique<Build>(m_Content, m_Registry);
        Pack::Run(StandardPipeline(), *m_Build);
        std::string faults;
        for (const auto& lines : {loading.lines(), m_Build->diagnostics().lines()}) {
            for (const std::string& line : lines)
                faults += line + "\n";
        }
        return faults;
    }

    Engine::Registry m_Registry;
    Content m_Content;
    std::unique_ptr<Build> m_Build;
};

TEST_F(IconsTest, SymbolsBecomeSpritesOfTheirBundlesAtlas)
{
    m_Folder.Write("content/palette.yaml", "colors palette: {ink: \"#000000\", gold: \"#ffc000\", cream: \"#fff0d0\"}");
    m_Folder.Write("content/parts/shapes.svg", R"(<svg>
  <defs>
    <g id="disc" params="tint=gold"><circle cx="64" cy="64" r="40" fill="$tint"/></g>
  </defs>
</svg>)");
    m_Folder.Write("content/ui/icons.svg", R"(<svg>
  <symbol id="ui_icon_coin" width="128" height="128">
    <g outline="ink 8"><use href="#disc" tint="gold"/></g>
  </symbol>
  <symbol id="ui_frame_card" width="96" height="96" slice="32">
    <rect width="96" height="96" rx="28" fill="cream > gold"/>
  </symbol>
</svg>)");
    ASSERT_EQ(Pack(), "");

    const auto files = PackageFiles(*m_Build);
    const auto bundle = Engine::Bundle::FromBytes(files.at("assets/ui/icons"), "ui/icons");
    const auto atlas = bundle->Load<Engine::Atlas>("atlas_icons");
    ASSERT_TRUE(atlas);
    const auto coin = atlas->GetSprite("ui_icon_coin");
    const auto card = atlas->GetSprite("ui_frame_card");
    ASSERT_TRUE(coin && card);
    EXPECT_EQ(coin->size(), Engine::Vec2(128, 128));
    EXPECT_FALSE(coin->isSliced());
    EXPECT_EQ(card->border, (Engine::Sprite::Border{32, 32, 32, 32}));
    // They lie apart, so that neither bleeds into the other.
    const Engine::Rect a = coin->region;
    const Engine::Rect b = card->region;
    EXPECT_TRUE(a.x + a.width + 8 <= b.x || b.x + b.width + 8 <= a.x || a.y + a.height + 8 <= b.y ||
                b.y + b.height + 8 <= a.y);

    const Engine::Texture& texture = *coin->texture;
    const auto pixel = [&](const Engine::Sprite& sprite, int x, int y) {
        return texture.GetPixel(static_cast<int>(sprite.region.x) + x, static_cast<int>(sprite.region.y) + y);
    };
    EXPECT_EQ(pixel(*coin, 64, 64), Engine::Color32(0xff, 0xc0, 0x00));
    // The outline rings the disc, and outside it all is clear.
    EXPECT_EQ(pixel(*coin, 64, 64 - 44), Engine::Color32(0, 0, 0));
    EXPECT_EQ(pixel(*coin, 2, 2).a, 0);
    // The gradient runs from cream at the top to gold at the bottom.
    EXPECT_GT(pixel(*card, 48, 4).b, 0xb0);
    EXPECT_LT(pixel(*card, 48, 92).b, 0x30);
}

TEST_F(IconsTest, RectanglesTakeTheirAnchorsSizesSpritesAndTexts)
{
    m_Folder.Write("content/palette.yaml", "colors palette: {ink: \"#000000\", cream: \"#fff0d0\"}");
    m_Folder.Write("content/ui/panel.svg", R"(<svg><symbol id="ui_frame" width="96" height="64" slice="32 20 32 20">
  <rect width="96" height="64" rx="20" fill="cream"/></symbol></svg>)");
    m_Folder.Write("content/ui/panel.yaml", R"(
style title: {fontSize: 48, bold: true, outlineColor: ink, outlineWidth: 0.2}

template Pre_Panel:
  anchor: fill
  children:
    - {name: Frame, anchor: top-left, pos: [40, -40], image: ui_frame}
    - {name: Header, anchor: fill-top, size: 120, inset: [20, 0, 60, 0], image: ui_frame, color: ink/50,
       children: [{text: Hello, style: title, align: MiddleLeft, color: cream}]}
)");
    ASSERT_EQ(Pack(), "");
    const auto files = PackageFiles(*m_Build);
    const auto bundle = Engine::Bundle::FromBytes(files.at("assets/ui/panel"), "ui/panel");
    const auto panel = bundle->Load<Engine::Template>("Pre_Panel");
    ASSERT_TRUE(panel);
    const Engine::Node& root = panel->root();
    ASSERT_TRUE(root.Find("Frame") && root.Find("Header") && root.Find("Header/Label"));
    ASSERT_TRUE(root.Find("Frame")->GetComponent<Engine::RectTransform>());
    ASSERT_TRUE(root.Find("Frame")->GetComponent<Engine::Image>());
    ASSERT_TRUE(root.Find("Header/Label")->GetComponent<Engine::Label>());

    const auto& frame = *root.Find("Frame")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(frame.anchorMin(), Engine::Vec2(0, 1));
    EXPECT_EQ(frame.pivot(), Engine::Vec2(0, 1));
    EXPECT_EQ(frame.sizeDelta(), Engine::Vec2(96, 64));
    EXPECT_EQ(frame.anchoredPosition(), Engine::Vec2(40, -40));
    const auto& image = *root.Find("Frame")->GetComponent<Engine::Image>();
    ASSERT_TRUE(image.sprite());
    EXPECT_EQ(image.type(), Engine::Image::Type::Sliced);

    const auto& header = *root.Find("Header")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(header.anchorMin(), Engine::Vec2(0, 1));
    EXPECT_EQ(header.anchorMax(), Engine::Vec2(1, 1));
    EXPECT_EQ(header.sizeDelta(), Engine::Vec2(-80, 120));
    EXPECT_EQ(header.anchoredPosition(), Engine::Vec2(-20, 0));
    EXPECT_NEAR(root.Find("Header")->GetComponent<Engine::Image>()->color().a, 0.5f, 1e-6);

    // A child without keys of its own fills its parent.
    const Engine::Node& text = *root.Find("Header/Label");
    EXPECT_EQ(text.GetComponent<Engine::RectTransform>()->anchorMax(), Engine::Vec2(1, 1));
    const auto& label = *text.GetComponent<Engine::Label>();
    EXPECT_EQ(label.text(), "Hello");
    EXPECT_EQ(label.fontSize(), 48);
    EXPECT_EQ(label.alignment(), Engine::TextAnchor::MiddleLeft);
    EXPECT_EQ(label.color(), Engine::Color::FromBytes(0xff, 0xf0, 0xd0));
}

TEST_F(IconsTest, WhatCannotBeDrawnFailsWithItsLine)
{
    m_Folder.Write("content/ui/bad.svg",
                   "<svg>\n  <symbol id=\"a\" width=\"8\" height=\"8\">\n    <text>Hi</text>\n  </symbol>\n</svg>");
    m_Folder.Write("content/ui/worse.svg", "<svg width=\"8\" height=\"8\">\n  <rect fill=\"plum\"/>\n</svg>");
    const std::string faults = Pack();
    EXPECT_THAT(faults, testing::HasSubstr("ui/bad.svg:3: <text> cannot be drawn"));
    EXPECT_THAT(faults, testing::HasSubstr("ui/worse.svg:2: 'plum' is no colour of the palette"));
}

TEST_F(IconsTest, TablesJoinThePackageAndTheirFaultsFailIt)
{
    std::filesystem::create_directories(m_Folder.path() / "content");
    std::filesystem::copy(Testing::SourcePath("content/tables"), m_Folder.path() / "content/tables");
    ASSERT_EQ(Pack(), "");
    EXPECT_TRUE(PackageFiles(*m_Build).contains("assets/config/task.xc"));

    m_Content = Content();
    m_Folder.Write("content/tables/task.csv", "ID,Type,Target,Reward,Text\n1,one,10,,Task_Chop\n");
    EXPECT_THAT(Pack(), testing::HasSubstr("tables/task.csv:2"));
}

} // namespace
} // namespace Pack
