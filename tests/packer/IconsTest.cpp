/*
 * Checks how pictures and canvas rectangles are packed: the atlas layout and the SVG library by
 * themselves, then whole content folders written to a temporary place. The folder tests share one
 * path: write the sources, run Pack(), which returns the faults as text, take a bundle from
 * PackageFiles and load its atlas or template as the engine would. They then compare single
 * pixels, anchors and sizes with values worked out from the sources. Tests that need a model drawn
 * skip themselves where no drawing is possible.
 */
#include "pack/Icons.h"

#include <gmock/gmock.h>

#include "engine/assets/Bundle.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Registry.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/support/EngineTest.h"
#include "pack/Packer.h"
#include "pack/Preview.h"
#include "packer/support/ContentFolderTest.h"
#include "support/Paths.h"

namespace Pack {
namespace {

// Adds nothing to its base; it only gives the tests that need a content folder a suite name of
// their own.
class IconsTest : public Testing::ContentFolderTest {};

// Every picture lies inside the texture with at least the padding to its neighbours and to the edges.
TEST(AtlasLayoutTest, PicturesKeepTheirPaddingInTheSmallestTexture)
{
    constexpr int Padding = 8;
    // A lone picture, a mix of shapes with two of equal size, and forty equal ones. The forty
    // would need 40 * 108 + 8 = 4328 pixels in one row, so they have to wrap.
    const std::vector<std::vector<glm::ivec2>> cases{
        {{128, 128}},
        {{120, 120}, {40, 30}, {300, 60}, {64, 64}, {64, 64}, {200, 10}},
        std::vector<glm::ivec2>(40, glm::ivec2(100, 90)),
    };
    for (const std::vector<glm::ivec2>& sizes : cases) {
        const std::optional<AtlasLayout> layout = LayOutAtlas(sizes, Padding, 2048);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->width % 4, 0);
        EXPECT_EQ(layout->height % 4, 0);
        ASSERT_EQ(layout->places.size(), sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const glm::ivec2 at = layout->places[i];
            EXPECT_GE(at.x, Padding);
            EXPECT_GE(at.y, Padding);
            // The place is the picture's near corner, so the padding beyond its far side must be
            // added before comparing with the texture's edge.
            EXPECT_LE(at.x + sizes[i].x + Padding, layout->width);
            EXPECT_LE(at.y + sizes[i].y + Padding, layout->height);
            for (std::size_t j = i + 1; j < sizes.size(); ++j) {
                const glm::ivec2 other = layout->places[j];
                // Two pictures are apart when the padding fits between them along at least one
                // axis. One at x = 8 that is 120 wide pushes a neighbour in its row to x = 136 or
                // further.
                const bool apart = at.x + sizes[i].x + Padding <= other.x || other.x + sizes[j].x + Padding <= at.x ||
                                   at.y + sizes[i].y + Padding <= other.y || other.y + sizes[j].y + Padding <= at.y;
                EXPECT_TRUE(apart) << "pictures " << i << " and " << j;
            }
        }
    }
    // A single picture gets a texture of its own size and padding, not a strip of the widest width.
    const glm::ivec2 one(128, 128);
    const std::optional<AtlasLayout> single = LayOutAtlas(std::span(&one, 1), Padding, 2048);
    ASSERT_TRUE(single);
    // 128 and a padding of 8 on both sides, which is already a multiple of four.
    EXPECT_EQ(single->width, 144);
    EXPECT_EQ(single->height, 144);
}

TEST(AtlasLayoutTest, APictureWiderThanTheAtlasAllowsDoesNotFit)
{
    // 2040 alone is under the limit of 2048, but with its padding it needs 2056.
    const std::vector<glm::ivec2> sizes{{64, 64}, {2040, 16}};
    EXPECT_FALSE(LayOutAtlas(sizes, 8, 2048));
    // The height is bounded as well: 16 pixels of width fit easily, 9000 of height do not.
    EXPECT_FALSE(LayOutAtlas(std::vector<glm::ivec2>{{16, 9000}}, 8, 2048));
}

TEST(SvgLibraryTest, AFileRefusedForATakenIdLeavesNoneOfItsIdsBehind)
{
    const Palette palette;
    SvgLibrary library(palette);
    library.Add("icons/a.svg", R"(<svg><symbol id="Coin"/></svg>)");
    // Gem stands before the clashing Coin, so a library that registered ids while still reading
    // the file would keep it.
    EXPECT_THROW(library.Add("icons/b.svg", R"(<svg><symbol id="Gem"/><symbol id="Coin"/></svg>)"), ContentError);
    // Here the clash lies within one file, where the second Log meets the first.
    EXPECT_THROW(library.Add("icons/c.svg", R"(<svg><symbol id="Log"/><symbol id="Log"/></svg>)"), ContentError);
    // Uses both ids from the refused files, and would throw if either had been left behind.
    EXPECT_NO_THROW(library.Add("icons/d.svg", R"(<svg><symbol id="Gem"/><symbol id="Log"/></svg>)"));
}

TEST_F(IconsTest, SymbolsBecomeSpritesOfTheirBundlesAtlas)
{
    m_Folder.Write("content/palette.yaml", "colors palette: {ink: \"#000000\", gold: \"#ffc000\", cream: \"#fff0d0\"}");
    // A shared shape with a parameter: the icon below uses it by id from another file and passes
    // the tint itself.
    m_Folder.Write("content/parts/shapes.svg", R"(<svg>
  <defs>
    <g id="disc" params="tint=gold"><circle cx="64" cy="64" r="40" fill="$tint"/></g>
  </defs>
</svg>)");
    // The file's path names what comes out of it: the bundle ui/icons with the atlas atlas_icons.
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
    // Package files are keyed with the assets/ folder in front, while the bundle's own name goes
    // without it.
    const auto bundle = Engine::Bundle::FromBytes(files.at("assets/ui/icons"), "ui/icons");
    const auto atlas = bundle->Load<Engine::Atlas>("atlas_icons");
    ASSERT_TRUE(atlas);
    const auto coin = atlas->GetSprite("ui_icon_coin");
    const auto card = atlas->GetSprite("ui_frame_card");
    ASSERT_TRUE(coin && card);
    EXPECT_EQ(coin->size(), Engine::Vec2(128, 128));
    EXPECT_FALSE(coin->isSliced());
    // A single slice number counts for all four sides.
    EXPECT_EQ(card->border, (Engine::Sprite::Border{32, 32, 32, 32}));
    // They lie apart, so that neither bleeds into the other.
    const Engine::Rect a = coin->region;
    const Engine::Rect b = card->region;
    // The same rule as in the layout test: a gap of 8 pixels along one axis is enough.
    EXPECT_TRUE(a.x + a.width + 8 <= b.x || b.x + b.width + 8 <= a.x || a.y + a.height + 8 <= b.y ||
                b.y + b.height + 8 <= a.y);

    const Engine::Texture& texture = *coin->texture;
    // Takes coordinates from the sprite's own corner, with y running down as in the SVG, and
    // shifts them to where the atlas placed it.
    const auto pixel = [&](const Engine::Sprite& sprite, int x, int y) {
        return texture.GetPixel(static_cast<int>(sprite.region.x) + x, static_cast<int>(sprite.region.y) + y);
    };
    // The centre of the disc, so the tint must arrive as the palette's exact gold.
    EXPECT_EQ(pixel(*coin, 64, 64), Engine::Color32(0xff, 0xc0, 0x00));
    // The outline rings the disc, and outside it all is clear.
    EXPECT_EQ(pixel(*coin, 64, 64 - 44), Engine::Color32(0, 0, 0));
    // The disc's radius of 40 and the outline of 8 end 48 pixels from the centre; this corner is
    // about 88 away.
    EXPECT_EQ(pixel(*coin, 2, 2).a, 0);
    // The gradient runs from cream at the top to gold at the bottom.
    EXPECT_GT(pixel(*card, 48, 4).b, 0xb0);
    // Blue tells the two ends apart, being 0xd0 in cream and 0 in gold. A straight blend gives
    // about 199 at row 4 and 9 at row 92, so both bounds leave room for rounding.
    EXPECT_LT(pixel(*card, 48, 92).b, 0x30);
}

TEST_F(IconsTest, RectanglesTakeTheirAnchorsSizesSpritesAndTexts)
{
    m_Folder.Write("content/palette.yaml", "colors palette: {ink: \"#000000\", cream: \"#fff0d0\"}");
    // Four slice numbers instead of one, on a picture that is not square, so that width and height
    // cannot be mixed up unnoticed.
    m_Folder.Write("content/ui/panel.svg", R"(<svg><symbol id="ui_frame" width="96" height="64" slice="32 20 32 20">
  <rect width="96" height="64" rx="20" fill="cream"/></symbol></svg>)");
    // Each child tries another way to size or fill a rectangle: the sprite's own size, a stretched
    // edge, and components written out beside the short keys.
    m_Folder.Write("content/ui/panel.yaml", R"(
style title: {fontSize: 48, bold: true, outlineColor: ink, outlineWidth: 0.2}

template Pre_Panel:
  anchor: fill
  children:
    - {name: Frame, anchor: top-left, pos: [40, -40], image: ui_frame}
    - {name: Header, anchor: fill-top, size: 120, inset: [20, 0, 60, 0], image: ui_frame, color: ink/50,
       children: [{text: Hello, style: title, align: MiddleLeft, color: cream}]}
    - {name: Fill, size: [300, 40], image: ui_frame, Image: {type: Filled, fillAmount: 0.6}}
    - {name: Note, size: [300, 40], text: Hi, style: title, Label: {raycastTarget: false, fontSize: 30}}
)");
    ASSERT_EQ(Pack(), "");
    const auto files = PackageFiles(*m_Build);
    const auto bundle = Engine::Bundle::FromBytes(files.at("assets/ui/panel"), "ui/panel");
    const auto panel = bundle->Load<Engine::Template>("Pre_Panel");
    ASSERT_TRUE(panel);
    const Engine::Node& root = panel->root();
    // These checks come first because the lines below dereference the nodes and components without
    // asking again.
    ASSERT_TRUE(root.Find("Frame") && root.Find("Header") && root.Find("Header/Label"));
    ASSERT_TRUE(root.Find("Frame")->GetComponent<Engine::RectTransform>());
    ASSERT_TRUE(root.Find("Frame")->GetComponent<Engine::Image>());
    ASSERT_TRUE(root.Find("Header/Label")->GetComponent<Engine::Label>());

    const auto& frame = *root.Find("Frame")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(frame.anchorMin(), Engine::Vec2(0, 1));
    EXPECT_EQ(frame.pivot(), Engine::Vec2(0, 1));
    // No size is given, so the rectangle takes that of its sprite.
    EXPECT_EQ(frame.sizeDelta(), Engine::Vec2(96, 64));
    EXPECT_EQ(frame.anchoredPosition(), Engine::Vec2(40, -40));
    const auto& image = *root.Find("Frame")->GetComponent<Engine::Image>();
    ASSERT_TRUE(image.sprite());
    // The sprite has slices, so its image is drawn sliced without a word about it in the YAML.
    EXPECT_EQ(image.type(), Engine::Image::Type::Sliced);

    const auto& header = *root.Find("Header")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(header.anchorMin(), Engine::Vec2(0, 1));
    EXPECT_EQ(header.anchorMax(), Engine::Vec2(1, 1));
    // The inset reads left, top, right, bottom. Stretched between left and right, the width
    // shrinks by 20 + 60, while the 120 along the other axis is a real height.
    EXPECT_EQ(header.sizeDelta(), Engine::Vec2(-80, 120));
    // Unequal insets move the centre by half their difference: (20 - 60) / 2 = -20.
    EXPECT_EQ(header.anchoredPosition(), Engine::Vec2(-20, 0));
    // The number after the slash is an opacity in percent.
    EXPECT_NEAR(root.Find("Header")->GetComponent<Engine::Image>()->color().a, 0.5f, 1e-6);

    // A child without keys of its own fills its parent.
    const Engine::Node& text = *root.Find("Header/Label");
    EXPECT_EQ(text.GetComponent<Engine::RectTransform>()->anchorMax(), Engine::Vec2(1, 1));
    const auto& label = *text.GetComponent<Engine::Label>();
    EXPECT_EQ(label.text(), "Hello");
    // The size comes from the style, while the alignment and the colour come from the child's own
    // keys.
    EXPECT_EQ(label.fontSize(), 48);
    EXPECT_EQ(label.alignment(), Engine::TextAnchor::MiddleLeft);
    EXPECT_EQ(label.color(), Engine::Color::FromBytes(0xff, 0xf0, 0xd0));

    // A component given beside the keys is the one they make, with its own fields on top.
    const Engine::Node& fill = *root.Find("Fill");
    // Exactly one: the Image block must be merged into the component made by the image key, not
    // added as a second one.
    ASSERT_EQ(fill.GetComponents<Engine::Image>().size(), 1u);
    const auto& bar = *fill.GetComponent<Engine::Image>();
    EXPECT_TRUE(bar.sprite());
    // The explicit type wins over the Sliced that this sprite would otherwise bring, and the
    // sprite itself stays.
    EXPECT_EQ(bar.type(), Engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.6f);
    const Engine::Node& note = *root.Find("Note");
    ASSERT_EQ(note.GetComponents<Engine::Label>().size(), 1u);
    const auto& small = *note.GetComponent<Engine::Label>();
    EXPECT_EQ(small.text(), "Hi");
    EXPECT_TRUE(small.bold());
    EXPECT_EQ(small.fontSize(), 30);
    EXPECT_FALSE(small.raycastTarget());
}

TEST_F(IconsTest, AnInsetAlongAnUnstretchedSideMovesTheRectangleOffTheEdgeItHangsFrom)
{
    // One rectangle for each edge, one centred and one in a corner. The 99s of the corner lie on
    // the sides it does not hang from, so they would show at once if they were counted.
    m_Folder.Write("content/ui/bars.yaml", R"(
template Pre_Bars:
  anchor: fill
  children:
    - {name: FillLeft, anchor: fill-left, size: 108, inset: [4, 4, 0, 12]}
    - {name: FillRight, anchor: fill-right, size: 120, inset: [0, 4, 20, 12]}
    - {name: FillTop, anchor: fill-top, size: 56, inset: [20, 10, 20, 0]}
    - {name: FillBottom, anchor: fill-bottom, size: 62, inset: [30, 0, 30, 22]}
    - {name: Centre, size: [50, 40], pos: [3, 0], inset: [10, 6, 30, 0]}
    - {name: Corner, anchor: top-right, size: 40, inset: [99, 8, 16, 99]}
)");
    ASSERT_EQ(Pack(), "");
    const auto files = PackageFiles(*m_Build);
    const auto bundle = Engine::Bundle::FromBytes(files.at("assets/ui/bars"), "ui/bars");
    const auto bars = bundle->Load<Engine::Template>("Pre_Bars");
    ASSERT_TRUE(bars);
    // What each inset must come to. FillLeft's [4, 4, 0, 12] moves it 4 from the left, takes 4 +
    // 12 from its height and shifts it up by (12 - 4) / 2 = 4. Centre's [10, 6, 30, 0] moves it by
    // (10 - 30) / 2 = -10 and (0 - 6) / 2 = -3, and its own pos adds 3 to the first.
    struct Case {
        const char* node;
        Engine::Vec2 sizeDelta;
        Engine::Vec2 position;
    };
    // A stretched side shrinks by its inset; along the other the size stays and only the edge it hangs from counts,
    // half of each for a centred one.
    const Case cases[] = {
        {"FillLeft", {108, -16}, {4, 4}},   {"FillRight", {120, -16}, {-20, 4}}, {"FillTop", {-40, 56}, {0, -10}},
        {"FillBottom", {-60, 62}, {0, 22}}, {"Centre", {50, 40}, {3 - 10, -3}},  {"Corner", {40, 40}, {-16, -8}},
    };
    for (const Case& expected : cases) {
        // Names the node in each failure message, as the checks below are the same for every case.
        SCOPED_TRACE(expected.node);
        const Engine::Node* node = bars->root().Find(expected.node);
        ASSERT_TRUE(node);
        const auto& rect = *node->GetComponent<Engine::RectTransform>();
        EXPECT_EQ(rect.sizeDelta(), expected.sizeDelta);
        EXPECT_EQ(rect.anchoredPosition(), expected.position);
    }
}

TEST_F(IconsTest, APreviewDrawsTheModelsOnTheGround)
{
#if defined(__SANITIZE_ADDRESS__)
    // As with the renderer's merged scenery: under ctest the leak checker's own tracer crashes as this program ends,
    // reading the graphics driver's dynamic TLS, though the test passes and leaks nothing when run by hand. The test
    // runs in the optimised build.
    GTEST_SKIP() << "the leak checker's tracer crashes at the end of this run under ctest";
#endif
    m_Folder.Write("content/palette.yaml", "colors palette: {red: \"#ff0000\"}");
    // The inactive Spare holds a second box, there only to show up in the costs if hidden nodes
    // were counted.
    m_Folder.Write("content/prefab/block.yaml",
                   "template Pre_Block:\n"
                   "  children:\n"
                   "    - {box: [1, 1, 1], on: [0, 0, 0], color: red}\n"
                   "    - {name: Spare, active: false, children: [{box: [1, 1, 1], color: red}]}\n");
    ASSERT_EQ(Pack(), "");
    // The last argument 0 keeps a driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path out = m_Folder.path() / "block.png";
    std::vector<ModelCost> costs;
    const std::string fault = Preview(*m_Build, {"Pre_B*"}, out, {.width = 320, .height = 180}, &costs);
    // A machine without usable graphics is no failure of the packer; every other fault still fails
    // at the check below.
    if (fault.starts_with("nothing can be drawn here"))
        GTEST_SKIP() << fault;
    ASSERT_EQ(fault, "");
    const std::string bytes = m_Folder.Read("block.png");
    // The span only borrows the text's memory, so `bytes` has to live until the picture is
    // decoded.
    const auto picture =
        Engine::DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), glm::ivec2(320, 180));
    // The block fills the middle, red however it is lit.
    const Engine::Color32 middle = picture->GetPixel(160, 90);
    // Compared as a ratio, because light and shade change how bright the red is but leave it far
    // ahead of the other channels.
    EXPECT_GT(middle.r, 2 * middle.g);
    EXPECT_GT(middle.r, 2 * middle.b);
    // Only what is shown counts: the hidden spare adds nothing.
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0].name, "Pre_Block");
    // Six faces of two triangles each; counting the spare box would give 24.
    EXPECT_EQ(costs[0].triangles, 12);
    EXPECT_EQ(costs[0].meshes, 1);
    // A name that matches nothing is a fault of its own, even when another name in the list is
    // found.
    EXPECT_EQ(Preview(*m_Build, {"Pre_Block", "Pre_Nothing"}, out, {}), "no template is named 'Pre_Nothing'");
}

TEST_F(IconsTest, AnAtlasMadeOnlyOfModelPicturesCanBeNamedBeforeItIsDrawn)
{
    m_Folder.Write("content/palette.yaml", "colors palette: {red: \"#ff0000\", ink: \"#000000\"}");
    m_Folder.Write("content/prefab/block.yaml",
                   "template Pre_Block: {children: [{box: [1, 1, 1], on: [0, 0, 0], color: red}]}");
    // No SVG file lies beside it, so the atlas owes its existence to this model picture alone.
    m_Folder.Write("content/ui/models.yaml", "sprite ui_icon_block: {model: Pre_Block, size: 64}");
    // The template refers to the atlas by name, so the name must resolve although its only picture
    // comes from a model.
    m_Folder.Write("content/ui/toast.yaml",
                   "template Pre_Toasts: {anchor: fill, FloatMessagePanel: {m_SpritesData: [atlas_models]}}");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string faults = Pack();
    // Only the message that pictures cannot be taken skips the test; any other fault text reaches
    // the assertion and fails it.
    if (faults.find("cannot be taken here") != std::string::npos)
        GTEST_SKIP() << faults;
    ASSERT_EQ(faults, "");
    const auto files = PackageFiles(*m_Build);
    const auto atlas =
        Engine::Bundle::FromBytes(files.at("assets/ui/models"), "ui/models")->Load<Engine::Atlas>("atlas_models");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->GetSprite("ui_icon_block"));
}

TEST_F(IconsTest, APictureOfAModelJoinsTheAtlasOfItsBundle)
{
    m_Folder.Write("content/palette.yaml", "colors palette: {red: \"#ff0000\", ink: \"#000000\", gold: \"#ffc000\"}");
    m_Folder.Write("content/prefab/block.yaml",
                   "template Pre_Block: {children: [{box: [1, 1, 1], on: [0, 0, 0], color: red}]}");
    // Shares its base name with the YAML file written next, so both feed the bundle ui/icons and
    // its one atlas.
    m_Folder.Write(
        "content/ui/icons.svg",
        R"(<svg><symbol id="ui_dot" width="32" height="32"><circle cx="16" cy="16" r="12" fill="gold"/></symbol></svg>)");
    // The template shows both kinds of sprite, the model's picture and the SVG's dot, from the
    // same file that defines the first.
    m_Folder.Write("content/ui/icons.yaml", R"(
sprite ui_icon_block: {model: Pre_Block, size: 96, outline: ink}
template Pre_Icons: {anchor: fill, children: [{name: Block, image: ui_icon_block}, {name: Dot, image: ui_dot}]}
)");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string faults = Pack();
    if (faults.find("cannot be taken here") != std::string::npos)
        GTEST_SKIP() << faults;
    ASSERT_EQ(faults, "");

    const auto files = PackageFiles(*m_Build);
    const auto bundle = Engine::Bundle::FromBytes(files.at("assets/ui/icons"), "ui/icons");
    const auto atlas = bundle->Load<Engine::Atlas>("atlas_icons");
    ASSERT_TRUE(atlas);
    const auto block = atlas->GetSprite("ui_icon_block");
    const auto dot = atlas->GetSprite("ui_dot");
    ASSERT_TRUE(block && dot);
    EXPECT_EQ(block->size(), Engine::Vec2(96, 96));
    const Engine::Texture& texture = *block->texture;
    const auto pixel = [&](const Engine::Sprite& sprite, int x, int y) {
        return texture.GetPixel(static_cast<int>(sprite.region.x) + x, static_cast<int>(sprite.region.y) + y);
    };
    const Engine::Color32 middle = pixel(*block, 48, 48);
    EXPECT_GT(middle.r, 2 * middle.g);
    EXPECT_EQ(middle.a, 255);
    // The background of a model's picture is clear, as around a drawn icon.
    EXPECT_EQ(pixel(*block, 1, 1).a, 0);
    int outline = 0;
    // Walks the middle row from edge to edge, crossing the outline on both sides of the block, and
    // counts the opaque pixels that are nearly black. The limit of 40 leaves out the red of the
    // block.
    for (int x = 0; x < 96; ++x) {
        const Engine::Color32 seen = pixel(*block, x, 48);
        outline += seen.a == 255 && seen.r < 40 && seen.g < 40 && seen.b < 40;
    }
    EXPECT_GE(outline, 4);
    // The sprite drawn from SVG moved with the atlas and kept its pixels.
    EXPECT_EQ(pixel(*dot, 16, 16), Engine::Color32(0xff, 0xc0, 0x00));
    const auto icons = bundle->Load<Engine::Template>("Pre_Icons");
    ASSERT_TRUE(icons);
    // The rectangle gives no size, so it must know the 96 pixels of a sprite that comes from a
    // model.
    EXPECT_EQ(icons->root().Find("Block")->GetComponent<Engine::RectTransform>()->sizeDelta(), Engine::Vec2(96, 96));
}

// A sprite may give its model parameters: it pictures that form of the model, which the package does not hold, while
// the model itself stays as written. A parameter may belong to the template or pass through it to a part it uses.
TEST_F(IconsTest, APictureGivesItsModelParametersWithoutChangingTheModel)
{
    m_Folder.Write("content/palette.yaml",
                   "colors palette: {red: \"#ff0000\", blue: \"#0000ff\", green: \"#00ff00\", ink: \"#000000\"}");
    // Two ways to reach the same paint: Pre_Block declares no parameter and merely uses the part,
    // while Pre_Painted has one of its own and hands it on.
    m_Folder.Write("content/prefab/block.yaml", R"(
part Block:
  params: {paint: red}
  children: [{box: [1, 1, 1], on: [0, 0, 0], color: $paint}]
template Pre_Block: {use: Block}
template Pre_Painted:
  params: {paint: red}
  children: [{use: Block, paint: $paint}]
)");
    // The first sprite keeps the default red as a measure for the others; blue has to pass through
    // the template to the part, and green sets the template's own parameter.
    m_Folder.Write("content/ui/models.yaml", R"(
sprite ui_icon_block: {model: Pre_Block, size: 64}
sprite ui_icon_blue: {model: Pre_Block, paint: blue, size: 64}
sprite ui_icon_green: {model: Pre_Painted, paint: green, size: 64}
)");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string faults = Pack();
    if (faults.find("cannot be taken here") != std::string::npos)
        GTEST_SKIP() << faults;
    ASSERT_EQ(faults, "");

    const auto files = PackageFiles(*m_Build);
    const auto atlas =
        Engine::Bundle::FromBytes(files.at("assets/ui/models"), "ui/models")->Load<Engine::Atlas>("atlas_models");
    ASSERT_TRUE(atlas);
    // Looks at the centre of a 64 pixel sprite. A missing one is recorded by EXPECT and answered
    // with a default colour, because ASSERT cannot be used in a function that returns a value.
    const auto middle = [&](const char* name) {
        const auto sprite = atlas->GetSprite(name);
        EXPECT_TRUE(sprite) << name;
        return sprite ? sprite->texture->GetPixel(static_cast<int>(sprite->region.x) + 32,
                                                  static_cast<int>(sprite->region.y) + 32)
                      : Engine::Color32();
    };
    const Engine::Color32 red = middle("ui_icon_block");
    const Engine::Color32 blue = middle("ui_icon_blue");
    const Engine::Color32 green = middle("ui_icon_green");
    // One channel has to be more than twice either other, which holds under any even shading of a
    // pure colour.
    EXPECT_GT(red.r, 2 * std::max(red.g, red.b));
    EXPECT_GT(blue.b, 2 * std::max(blue.r, blue.g));
    EXPECT_GT(green.g, 2 * std::max(green.r, green.b));

    // The package holds the models as written, and no other form of them.
    const std::vector<PackedAsset>& prefabs = m_Build->bundles().at("prefab/block").assets;
    // Pre_Block and Pre_Painted; a form made for a picture would raise the count.
    EXPECT_EQ(std::ranges::count(prefabs, std::string("Template"), &PackedAsset::kind), 2);
    // Both models are the same red box as written, so they share one mesh. The blue and green
    // boxes must not appear here.
    EXPECT_EQ(std::ranges::count(prefabs, std::string("Mesh"), &PackedAsset::kind), 1);
}

TEST_F(IconsTest, WhatCannotBeDrawnFailsWithItsLine)
{
    // The element that cannot be drawn is on the third line, which the message must name rather
    // than the line of its symbol.
    m_Folder.Write("content/ui/bad.svg",
                   "<svg>\n  <symbol id=\"a\" width=\"8\" height=\"8\">\n    <text>Hi</text>\n  </symbol>\n</svg>");
    m_Folder.Write("content/ui/worse.svg", "<svg width=\"8\" height=\"8\">\n  <rect fill=\"plum\"/>\n</svg>");
    // Refused by its extension, so the contents do not matter.
    m_Folder.Write("content/ui/logo.png", "not read");
    // One run has to report all three files, so the first fault must not end the reading.
    const std::string faults = Pack();
    EXPECT_THAT(faults, testing::HasSubstr("ui/logo.png: the packer reads only .yaml and .svg files here"));
    EXPECT_THAT(faults, testing::HasSubstr("ui/bad.svg:3: <text> cannot be drawn"));
    EXPECT_THAT(faults, testing::HasSubstr("ui/worse.svg:2: 'plum' is no colour of the palette"));
}

TEST_F(IconsTest, ASpriteKeyThatIsNoParameterOfItsModelFailsWithItsLine)
{
    m_Folder.Write("content/prefab/block.yaml",
                   "template Pre_Block: {params: {paint: red}, children: [{box: [1, 1, 1], color: $paint}]}");
    m_Folder.Write("content/ui/models.yaml", "sprite ui_icon_block: {model: Pre_Block, zooom: 2, size: 64}");
    EXPECT_THAT(Pack(), testing::HasSubstr("ui/models.yaml:1: 'zooom' is neither a key of a sprite (model, size, view, "
                                           "outline, outlineWidth, zoom) nor a parameter of Pre_Block"));
}

TEST_F(IconsTest, TablesJoinThePackageAndTheirFaultsFailIt)
{
    // The parent must exist first: copying a folder creates only the last folder of the target
    // path.
    std::filesystem::create_directories(m_Folder.path() / "content");
    std::filesystem::copy(Testing::SourcePath("content/tables"), m_Folder.path() / "content/tables");
    ASSERT_EQ(Pack(), "");
    EXPECT_TRUE(PackageFiles(*m_Build).contains("assets/config/task.xc"));

    // The second run reads into an empty Content, while the folder on disk still holds the other
    // tables.
    m_Content = Content();
    m_Folder.Write("content/tables/task.csv", "ID,Type,Target,Reward,Text\n1,one,10,,Task_Chop\n");
    EXPECT_THAT(Pack(), testing::HasSubstr("tables/task.csv:2"));
}

} // namespace
} // namespace Pack
