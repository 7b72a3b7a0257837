/*
 * Checks how a label turns text into glyph quads: font choice, wrapping, shrinking, ellipsis,
 * tags, kerning, outline and alignment, and how a world label draws the same layout in metres. The
 * tests set properties and read mesh(), plainText() or the sizes straight afterwards without
 * running a frame, so a label has to bring its layout up to date when it is asked. The mesh holds
 * one piece per font atlas, plus four vertices for each visible glyph. Glyphs are recognised by
 * their place in the atlas, since the mesh does not carry the characters themselves.
 */
#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/Kerning.h"
#include "engine/canvas/WorldLabel.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

class LabelTest : public CanvasTest {
protected:
    LabelTest() : m_Canvas(MakeCanvas()) {}

    Label& Make(std::string_view text, Vec2 size = {400, 100}) { return MakeLabel(m_Canvas.node(), text, size); }

    // Lines told apart by the lowest y of their glyphs.
    int LineCount(Label& label)
    {
        // The first vertex of each quad is a bottom corner. Glyphs of one line differ in their
        // lowest y, as a g reaches below an o, so anything within half a font size of a known line
        // counts as that line: 20 units at size 40. The measure is fontSize(), the size as set, so
        // the count suits labels that are not shrunk.
        std::vector<float> tops;
        for (const ElementMesh::Piece& piece : label.mesh().pieces) {
            for (std::size_t i = 0; i < piece.vertices.size(); i += 4) {
                const float y = piece.vertices[i].position.y;
                if (std::none_of(tops.begin(), tops.end(),
                                 [&](float top) { return std::abs(top - y) < label.fontSize() * 0.5f; }))
                    tops.push_back(y);
            }
        }
        return static_cast<int>(tops.size());
    }

    // The glyph positioning table of the game's font, found through the font file's table directory.
    static std::vector<std::uint8_t> PositioningTable()
    {
        // The file stores its numbers with the high byte first, so the bytes 01 02 read as 258.
        // The table count is at byte 4 and records of 16 bytes begin at byte 12. The second record
        // thus starts at 28, with its table's offset at 36 and its length at 40. The reads are not
        // checked against the size, so this relies on the font file being whole.
        const Bytes& bytes = gameFont()->bytes();
        const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(bytes[at] << 8 | bytes[at + 1]); };
        const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
        for (std::size_t i = 0; i < u16(4); ++i) {
            const std::size_t record = 12 + 16 * i;
            if (std::string_view(reinterpret_cast<const char*>(&bytes[record]), 4) == "GPOS")
                return {bytes.begin() + static_cast<std::ptrdiff_t>(u32(record + 8)),
                        bytes.begin() + static_cast<std::ptrdiff_t>(u32(record + 8) + u32(record + 12))};
        }
        // A font without the table gives an empty result, which KerningTableSurvivesDamage stops
        // at with its size assertion.
        return {};
    }

    Canvas& m_Canvas;
};

TEST_F(LabelTest, FourScriptsDrawWithoutMissingGlyphs)
{
    for (const char* text : {"Timber Yard 123", "木材厂升级", "木材置き場をアップグレード", "목재 야적장 업그레이드"}) {
        Label& label = Make(text, {1000, 100});
        EXPECT_EQ(label.missingGlyphCount(), 0) << text;
        EXPECT_FALSE(label.mesh().pieces.empty()) << text;
    }
    // A code point no font has is counted.
    EXPECT_EQ(Make("\xF0\x9F\x98\x80").missingGlyphCount(), 1);
}

TEST_F(LabelTest, GlyphsAreDistanceFieldsFromOneAtlasPerFont)
{
    Label& label = Make("Go 木");
    const auto& pieces = label.mesh().pieces;
    // The Latin letters and the Chinese character come from different fonts, and each font brings
    // its own atlas and therefore its own piece. The space makes no quad, which leaves two glyphs
    // in the first piece and one in the second.
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece.style.mode, DrawStyle::Mode::DistanceField);
        ASSERT_TRUE(piece.style.texture);
        EXPECT_EQ(piece.style.texture->format(), Texture::Format::Alpha8);
    }
    EXPECT_EQ(pieces[0].vertices.size(), 2u * 4);
    EXPECT_EQ(pieces[1].vertices.size(), 1u * 4);
}

TEST_F(LabelTest, WrapsAtNoBreakSpacesAndBetweenChineseCharacters)
{
    Label& latin = Make("Collect\u00A0the\u00A0logs\u00A0from\u00A0the\u00A0forest", {260, 400});
    latin.SetFontSize(40);
    EXPECT_GT(LineCount(latin), 1);
    latin.SetWrap(false);
    EXPECT_EQ(LineCount(latin), 1);

    Label& chinese = Make("把木头从森林里运到锯木厂去", {200, 400});
    chinese.SetFontSize(40);
    // Thirteen characters about 40 units wide need some 520 units, more than two lines of 200 can
    // hold.
    EXPECT_GE(LineCount(chinese), 3);

    // Closing punctuation never starts a line: the character before it goes down with it.
    const Font::Glyph* stop = gameFont()->FindGlyph(U'。');
    // The widths hold four, five and six characters of 40. At 200 the first stop is the sixth
    // character, so a plain break would put it at the start of the second line.
    for (const float width : {160.0f, 200.0f, 240.0f}) {
        Label& japanese = Make("木材を運ぶ。森へ行く。", {width, 400});
        japanese.SetFontSize(40);
        japanese.SetAlignment(TextAnchor::UpperLeft);
        for (const ElementMesh::Piece& piece : japanese.mesh().pieces) {
            for (std::size_t i = 0; i < piece.vertices.size(); i += 4) {
                // A glyph is known by its spot in the atlas. The first vertex is the bottom left
                // corner, and v grows downwards, so it carries the smallest u and the largest v.
                if (piece.vertices[i].uv == Vec2(stop->uvMin.x, stop->uvMax.y)) {
                    // Lines start at -width / 2. A stop more than half a character further right
                    // must have another character before it.
                    EXPECT_GT(piece.vertices[i].position.x, -width / 2 + 20) << width;
                }
            }
        }
    }
}

TEST_F(LabelTest, ShrinksToFitItsRectangle)
{
    Label& label = Make("A rather long upgrade title", {200, 90});
    label.SetFontSize(60);
    label.SetShrinkToFit(true);
    label.SetMinFontSize(12);
    EXPECT_LT(label.drawnFontSize(), 60);
    EXPECT_GE(label.drawnFontSize(), 12);

    label.SetText("Go");
    // New text is fitted again from the size that was set, so an earlier shrink does not stick.
    EXPECT_EQ(label.drawnFontSize(), 60);
}

TEST_F(LabelTest, TagsSetColourSizeBoldAndItalic)
{
    Label& label = Make("a<color=#FF0000>b</color><size=72>c</size><b>d</b><i>e</i><u>f", {2000, 200});
    label.SetColor(Color::White);
    // A tag that is not known stays in the text and is drawn, so "<u>f" adds four glyphs to the
    // five letters, nine in all.
    EXPECT_EQ(label.plainText(), "abcde<u>f");
    // Sizes that are no sizes stay text.
    EXPECT_EQ(Make("<size=-3>x<size=nan>y<size=inf>z").plainText(), "<size=-3>x<size=nan>y<size=inf>z");
    const auto& vertices = label.mesh().pieces.at(0).vertices;
    ASSERT_EQ(vertices.size(), 9u * 4);
    const auto quad = [&](int index) { return &vertices[static_cast<std::size_t>(index) * 4]; };
    EXPECT_EQ(quad(0)->color, Color32(255, 255, 255));
    EXPECT_EQ(quad(1)->color, Color32(255, 0, 0));
    const auto height = [&](int index) { return quad(index)[1].position.y - quad(index)[0].position.y; };
    // The letters a and c are about equally tall, so the ratio of their quads shows the ratio of
    // the sizes. The tolerance covers the difference in their shapes.
    EXPECT_NEAR(height(2) / height(0), 2.0f, 0.2f);
    // Bold uses a lower threshold in the distance field, which moves the drawn edge outwards and
    // thickens the strokes.
    EXPECT_LT(quad(3)->edge, quad(0)->edge);
    // Italics lean: the top corners lie right of the bottom ones.
    EXPECT_GT(quad(4)[1].position.x, quad(4)[0].position.x);
    EXPECT_EQ(quad(0)[1].position.x, quad(0)[0].position.x);
}

TEST_F(LabelTest, NeighboursAreKernedByTheFontThatDrawsThem)
{
    const Font& font = *gameFont();
    for (const auto& [left, right] : {std::pair{U'A', U'V'}, {U'T', U'o'}, {U'V', U'a'}})
        EXPECT_LT(font.Kerning(left, right), 0) << static_cast<int>(left) << " " << static_cast<int>(right);
    EXPECT_EQ(font.Kerning(U'l', U'l'), 0);
    // Different fonts draw these two, and no font has the second.
    EXPECT_EQ(font.Kerning(U'A', U'木'), 0);
    EXPECT_EQ(font.Kerning(U'A', U'\U0001F600'), 0);

    // The pair stands closer than the two letters apart, and the line is measured so.
    Label& pair = Make("AV", {2000, 100});
    // The line break keeps the two letters from being a pair, so this label shows where each
    // stands without kerning.
    Label& apart = Make("A\nV", {2000, 200});
    pair.SetAlignment(TextAnchor::MiddleLeft);
    apart.SetAlignment(TextAnchor::MiddleLeft);
    const auto leftEdges = [](Label& label) {
        std::vector<float> edges;
        for (std::size_t i = 0; i < label.mesh().pieces.at(0).vertices.size(); i += 4)
            edges.push_back(label.mesh().pieces[0].vertices[i].position.x);
        return edges;
    };
    const float kernedGap = leftEdges(pair)[1] - leftEdges(pair)[0];
    // With both lines starting at the same x, the difference of the left edges in "apart" is that
    // of the letters' own side bearings. Adding the advance of A gives the distance the two would
    // have without kerning.
    const float plainGap = font.FindGlyph(U'A')->advance * pair.fontSize() + leftEdges(apart)[1] - leftEdges(apart)[0];
    EXPECT_NEAR(kernedGap - plainGap, font.Kerning(U'A', U'V') * pair.fontSize(), 1e-3f);
    // "apart" is as wide as its wider letter. That plus the advance of V is no less than an
    // unkerned "AV", so the measured line has to come out below it.
    EXPECT_LT(pair.preferredSize(0), apart.preferredSize(0) + font.FindGlyph(U'V')->advance * pair.fontSize());
}

TEST_F(LabelTest, KerningTableSurvivesDamage)
{
    // Any cut or scribble in the font's table reads as some or no adjustment, never out of the table.
    std::vector<std::uint8_t> table = PositioningTable();
    ASSERT_GT(table.size(), 100u);
    const KerningTable whole(table);
    ASSERT_FALSE(whole.empty());
    // Steps of 7 give odd and even lengths in turn, so some cuts fall in the middle of a two-byte
    // number. The first length is 0, an empty table.
    for (std::size_t length = 0; length < table.size(); length += 7) {
        const KerningTable cut(
            std::vector<std::uint8_t>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(length)));
        for (std::uint16_t glyph = 0; glyph < 80; glyph += 3)
            (void)cut.Adjustment(glyph, static_cast<std::uint16_t>(glyph + 1));
    }
    std::vector<std::uint8_t> scribbled = table;
    // The first ten bytes, the table's header, stay as they are so that the reader gets as far as
    // the damaged data. Bytes of 0xFF there turn offsets and counts into very large ones.
    for (std::size_t i = 10; i < scribbled.size(); i += 13)
        scribbled[i] = 0xFF;
    const KerningTable damaged(scribbled);
    for (std::uint16_t glyph = 0; glyph < 200; ++glyph)
        (void)damaged.Adjustment(glyph, static_cast<std::uint16_t>(200 - glyph));
}

TEST_F(LabelTest, EllipsisEndsTextThatDoesNotFit)
{
    const auto lastGlyphIsEllipsis = [](Label& label) {
        const Font::Glyph* ellipsis = gameFont()->FindGlyph(U'\u2026');
        const auto& vertices = label.mesh().pieces.at(0).vertices;
        // The last vertex is the bottom right corner of the last glyph, which carries uvMax.
        // Looking at the first piece is enough because these texts draw from one font.
        return ellipsis && vertices.back().uv == ellipsis->uvMax;
    };
    const auto rightEdge = [](Label& label) {
        float x = -INFINITY;
        for (const DrawVertex& vertex : label.mesh().pieces.at(0).vertices)
            x = std::max(x, vertex.position.x);
        return x;
    };

    Label& line = Make("Collect the logs from the forest", {300, 60});
    line.SetWrap(false);
    line.SetEllipsis(true);
    EXPECT_TRUE(lastGlyphIsEllipsis(line));
    // The rectangle is 300 wide around 0 and so ends at 150, with one unit of slack.
    EXPECT_LE(rightEdge(line), 150 + 1);
    EXPECT_EQ(LineCount(line), 1);

    Label& block =
        Make("Collect\u00A0the\u00A0logs\u00A0from\u00A0the\u00A0forest\u00A0and\u00A0bring\u00A0them", {300, 100});
    block.SetEllipsis(true);
    EXPECT_TRUE(lastGlyphIsEllipsis(block));
    EXPECT_EQ(LineCount(block), 2);

    // Text that fits, or shrinks until it fits, stays whole.
    Label& fits = Make("Go", {300, 60});
    fits.SetEllipsis(true);
    EXPECT_FALSE(lastGlyphIsEllipsis(fits));
    // Shrinking comes before cutting: with sizes down to 10 allowed, the whole text fits and the
    // ellipsis goes away.
    block.SetShrinkToFit(true);
    block.SetMinFontSize(10);
    EXPECT_FALSE(lastGlyphIsEllipsis(block));
}

TEST_F(LabelTest, OutlineWidensTheFieldBand)
{
    Label& label = Make("Go");
    label.SetOutline(Color::Black, 4);
    const DrawVertex& vertex = label.mesh().pieces.at(0).vertices.at(0);
    EXPECT_EQ(vertex.outlineColor, Color32(0, 0, 0));
    // The field falls off away from the glyph, so the lower threshold lies further out, and the
    // band between the two is the outline.
    EXPECT_LT(vertex.outlineEdge, vertex.edge);
}

TEST_F(LabelTest, AlignmentPlacesTheText)
{
    const auto left = [](Label& label) {
        float x = INFINITY;
        for (const auto& piece : label.mesh().pieces) {
            for (const DrawVertex& vertex : piece.vertices)
                x = std::min(x, vertex.position.x);
        }
        return x;
    };
    Label& label = Make("Go", {400, 100});
    label.SetAlignment(TextAnchor::MiddleLeft);
    // The slack leaves room for the first letter's side bearing and the margin of its quad.
    EXPECT_NEAR(left(label), -200, 10);
    label.SetAlignment(TextAnchor::MiddleRight);
    // The rectangle ends at 200, so a short text pushed to the right starts well past its middle.
    EXPECT_GT(left(label), 100);
    EXPECT_GT(label.preferredSize(0), 20);
}

TEST_F(LabelTest, UnreadableFontIsLoggedAndDrawsNothing)
{
    Label& label = Make("Go");
    auto broken = std::make_shared<Font>(Bytes{1, 2, 3});
    // The name is set before the label takes the font, because the logged message contains it.
    broken->SetName("Broken");
    label.SetFont(broken);
    EXPECT_TRUE(label.mesh().pieces.empty());
    EXPECT_TRUE(m_Log.Contains("'Broken' is no font that can be read"));
}

TEST_F(LabelTest, AWorldLabelDrawsItsTextInMetresAndFollowsChanges)
{
    // The sign has no canvas above it; the world label itself turns the label's mesh into a draw
    // list.
    Node& sign = Node::Create("Sign");
    sign.AddComponent<RectTransform>().SetSizeDelta({400, 100});
    Label& label = sign.AddComponent<Label>();
    label.SetText("Sawmill");
    WorldLabel& world = sign.AddComponent<WorldLabel>();
    sign.SetPosition({3, 2, 1});
    const Camera& camera = Node::Create("Camera").AddComponent<Camera>();

    const DrawList& list = world.Prepare(camera);
    EXPECT_EQ(list.toWorld, sign.worldMatrix());
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].style.mode, DrawStyle::Mode::DistanceField);
    const std::vector<DrawVertex>& glyphs = list.batches()[0].vertices;
    EXPECT_EQ(glyphs.size(), 7u * 4);
    const std::vector<DrawVertex>& laidOut = label.mesh().pieces[0].vertices;
    // The list holds the label's layout divided by the units per metre. A rectangle of 400 by 100
    // units being 4 by 1 metres makes that 100.
    EXPECT_EQ(glyphs[5].position * WorldLabel::CanvasUnitsPerMetre, laidOut[5].position);
    // Centred on the node and within its rectangle of 4 by 1 metres.
    for (const DrawVertex& vertex : glyphs) {
        EXPECT_LE(std::abs(vertex.position.x), 2.0f);
        EXPECT_LE(std::abs(vertex.position.y), 0.5f);
    }

    label.SetText("Go");
    // Prepare is called again for each change, and what it returns is read fresh rather than
    // through the earlier references.
    EXPECT_EQ(world.Prepare(camera).batches()[0].vertices.size(), 2u * 4);
    label.SetEnabled(false);
    EXPECT_TRUE(world.Prepare(camera).empty());
}

} // namespace
} // namespace Engine
