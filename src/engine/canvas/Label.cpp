/*
 * Turns a string with style tags into glyph quads laid out in a rectangle. Text flows through
 * Parse, which makes one styled run per code point, then FittingScale, Ellipsized and Arrange,
 * which settle scale, cut and lines, and Place, which gives the runs pen positions. BuildMesh
 * draws from that result and IndexAt answers point queries from the same one, so what is hit
 * agrees with what is drawn. Setters store a value and mark drawing, and often layout, as stale.
 * The getters for drawn values call mesh() before they read what BuildMesh stored.
 */
#include "engine/canvas/Label.h"

#include <cmath>
#include <limits>

#include "base/Log.h"
#include "base/Parse.h"
#include "base/Text.h"
#include "engine/assets/Resources.h"
#include "engine/canvas/Font.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// Counts as a space for line breaking and is drawn with the ordinary space's glyph, see Shown.
constexpr char32_t NoBreakSpace = 0xA0;
// How much further out the fill reaches for bold text, and how far italics lean, per unit of height.
constexpr float BoldShift = 0.08f;
constexpr float ItalicSlant = 0.21f;
// Each step halves the range of scales, so ten leave 1/1024 of it: from 0.25 to 1, an error below
// 0.001.
constexpr int ShrinkSteps = 10;
constexpr char32_t Ellipsis = 0x2026;
// Used where the font has no ellipsis.
constexpr char32_t EllipsisDot = '.';
// A caret's width per unit of font size, and the least width that stays visible.
constexpr float CaretWidth = 0.06f;
constexpr float MinCaretWidth = 2;
// Absorbs rounding in summed advances. Without it, a line exactly as wide as its rectangle could
// wrap, or text of exactly the right height could count as too tall.
constexpr float Tolerance = 1e-3f;
// Far beyond any screen; larger sizes, from code or a tag, are taken as this.
constexpr float MaxFontSize = 4096;

bool IsSpace(char32_t c)
{
    return c == ' ' || c == NoBreakSpace || c == '\t';
}

// Chinese and Japanese text has no spaces, so a line may break between any two of its characters.
bool BreaksAround(char32_t c)
{
    // Both ends of each range are included. The ranges also hold the punctuation listed below, so
    // a caller must ask StaysWithPrevious and StaysWithNext as well before it breaks.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Chinese and Japanese punctuation that closes keeps to the character before it, and punctuation that opens to the one
// after it, so that no line starts with a full stop or ends with an opening bracket.
bool StaysWithPrevious(char32_t c)
{
    static constexpr std::u32string_view Closing =
        U"、。，．：；！？）」』】〉》〕ー・ゝゞヽヾぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return Closing.find(c) != std::u32string_view::npos;
}

bool StaysWithNext(char32_t c)
{
    static constexpr std::u32string_view Opening = U"（「『【〈《〔";
    return Opening.find(c) != std::u32string_view::npos;
}

// Takes a name in any letter case, or else whatever Color::FromHex accepts, with or without double
// quotes around it. Parse leaves a colour tag in the text when this yields nothing.
std::optional<Color> ParseColor(std::string_view value)
{
    static constexpr std::pair<std::string_view, Color> Named[] = {
        {"white", Color::White},         {"black", Color::Black},     {"red", Color{1, 0, 0, 1}},
        {"green", Color{0, 0.5f, 0, 1}}, {"blue", Color{0, 0, 1, 1}}, {"yellow", Color{1, 0.92f, 0.016f, 1}},
    };
    // The size test comes first because front() and back() need a character, and because a lone
    // quote would match as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    for (const auto& [name, color] : Named) {
        if (Base::EqualsIgnoreCase(name, value))
            return color;
    }
    return Color::FromHex(value);
}

} // namespace

// One code point with the style its tags gave it; size is still unscaled. A run's index is the
// count of plain-text code points before it, which is the unit that EditMarks and IndexAt work in.
// Line feeds are runs too.
struct Label::Run {
    char32_t codePoint;
    Color color;
    float size;
    bool bold;
    bool italic;
};

// The runs from begin up to, not including, end. The line feed that ends a line belongs to no
// line. Width leaves out trailing spaces, and size is the largest scaled size on the line.
struct Label::Line {
    std::size_t begin;
    std::size_t end;
    float width;
    float size;
};

struct Label::Shaped {
    std::vector<Line> lines;
    float width = 0;
    float height = 0;
    // Whether some word alone was wider than the line.
    bool overflows = false;
};

// penX runs parallel to runs, while lineEndX and baselines run parallel to shaped.lines. With no
// font, the pointer is null and the lists stay empty, so callers test font first.
struct Label::Placed {
    const Font* font = nullptr;
    std::vector<Run> runs;
    Shaped shaped;
    float scale = 1;
    // The pen's x at the start of each run, and where each line ends.
    std::vector<float> penX;
    // Unlike Line::width this counts trailing spaces, so a caret behind typed spaces stands after
    // them.
    std::vector<float> lineEndX;
    // Each line's baseline.
    std::vector<float> baselines;
};

// Binds each name to the member itself. The edit marks and the results of the last drawing are not
// among the fields.
void Label::Describe(Fields<Label>& fields)
{
    fields.Inherit<Graphic>()
        .Add("text", &Label::m_Text)
        .Add("font", &Label::m_Font)
        .Add("fontSize", &Label::m_FontSize)
        .Add("bold", &Label::m_Bold)
        .Add("italic", &Label::m_Italic)
        .Add("alignment", &Label::m_Alignment)
        .Add("lineSpacing", &Label::m_LineSpacing)
        .Add("richText", &Label::m_RichText)
        .Add("wrap", &Label::m_Wrap)
        .Add("shrinkToFit", &Label::m_ShrinkToFit)
        .Add("minFontSize", &Label::m_MinFontSize)
        .Add("ellipsis", &Label::m_Ellipsis)
        .Add("outlineColor", &Label::m_OutlineColor)
        .Add("outlineWidth", &Label::m_OutlineWidth);
}

// For settings that may alter the measured size: the parent layout has to be worked out again as
// well as the mesh. Setters for values that preferredSize does not read, such as alignment and
// outline, mark just the vertices.
void Label::Changed()
{
    SetVerticesDirty();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Label::SetText(std::string_view text)
{
    // Setting the same text again, as code that runs each frame may do, costs no rebuild.
    if (text == m_Text)
        return;
    m_Text = text;
    Changed();
}

void Label::SetFont(std::shared_ptr<const Font> font)
{
    m_Font = std::move(font);
    Changed();
}

void Label::SetFontSize(float size)
{
    // The finite test must come first, since std::clamp hands a NaN straight through. So 5000
    // becomes 4096 and -3 becomes 0, but infinity also becomes 0, not the maximum.
    m_FontSize = std::isfinite(size) ? std::clamp(size, 0.0f, MaxFontSize) : 0.0f;
    Changed();
}

void Label::SetBold(bool bold)
{
    m_Bold = bold;
    Changed();
}

void Label::SetItalic(bool italic)
{
    m_Italic = italic;
    Changed();
}

void Label::SetAlignment(TextAnchor alignment)
{
    m_Alignment = alignment;
    SetVerticesDirty();
}

void Label::SetLineSpacing(float spacing)
{
    m_LineSpacing = spacing;
    Changed();
}

void Label::SetRichText(bool rich)
{
    m_RichText = rich;
    Changed();
}

void Label::SetWrap(bool wrap)
{
    m_Wrap = wrap;
    Changed();
}

void Label::SetShrinkToFit(bool shrink)
{
    m_ShrinkToFit = shrink;
    Changed();
}

void Label::SetMinFontSize(float size)
{
    // May exceed the font size; FittingScale then caps the ratio at 1, so the text never grows.
    m_MinFontSize = std::max(size, 0.0f);
    Changed();
}

void Label::SetEllipsis(bool ellipsis)
{
    // Layout is left alone because preferredSize measures the uncut text.
    m_Ellipsis = ellipsis;
    SetVerticesDirty();
}

void Label::SetEditMarks(const EditMarks& marks)
{
    if (marks == m_EditMarks)
        return;
    m_EditMarks = marks;
    SetVerticesDirty();
}

void Label::SetOutline(Color color, float width)
{
    m_OutlineColor = color;
    m_OutlineWidth = std::max(width, 0.0f);
    SetVerticesDirty();
}

float Label::drawnFontSize()
{
    // mesh() has to come before the read: m_DrawnFontSize is written by BuildMesh. The three
    // getters below work the same way.
    mesh();
    return m_DrawnFontSize;
}

int Label::drawnLineCount()
{
    mesh();
    return m_DrawnLines;
}

Rect Label::drawnBounds()
{
    mesh();
    return m_DrawnBounds;
}

int Label::missingGlyphCount()
{
    mesh();
    return m_MissingGlyphs;
}

// The pointer is owned by m_Font or m_DefaultFont, so it must not be kept past a change of font.
// The default is loaded on first need and then held. After a failed load each call tries again,
// but the error is logged once. May return null.
const Font* Label::ResolvedFont() const
{
    if (m_Font)
        return m_Font.get();
    if (!m_DefaultFont) {
        m_DefaultFont = Resources::Load<Font>(DefaultFontPath);
        if (!m_DefaultFont && !m_WarnedNoFont)
            Base::Log::Error("[Label]there is no font at '{0}' for '{1}'", DefaultFontPath, node().path());
        m_WarnedNoFont = true;
    }
    return m_DefaultFont.get();
}

std::vector<Label::Run> Label::Parse() const
{
    struct Style {
        Color color;
        float size;
        bool bold;
        bool italic;
    };
    std::vector<Run> runs;
    // Open tags form a stack whose first entry, the label's own style, is never popped, so back()
    // is valid and a stray </color> or </size> stays as text. A tag's colour replaces the label's,
    // but its alpha is multiplied by the label's: 0.5 in a label of 0.5 gives 0.25, so fading the
    // label fades tagged text too.
    std::vector<Color> colors{m_Color};
    std::vector<float> sizes{m_FontSize};
    // Bold and italic are depths, not flags, so in <b><b>x</b>y</b> the y is still bold.
    int bold = m_Bold ? 1 : 0;
    int italic = m_Italic ? 1 : 0;

    // A tag changes the style and is left out; anything else in angle brackets is text.
    const auto applyTag = [&](std::string_view tag) {
        // With no equals sign, the whole tag is the name and the value is empty. <b=1> therefore
        // does not count as bold and stays in the text.
        const std::size_t equals = tag.find('=');
        const std::string_view name = tag.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : tag.substr(equals + 1);
        if (name == "b" && value.empty())
            ++bold;
        else if (name == "/b")
            bold = std::max(bold - 1, 0);
        else if (name == "i" && value.empty())
            ++italic;
        else if (name == "/i")
            italic = std::max(italic - 1, 0);
        else if (name == "color" && ParseColor(value))
            colors.push_back(ParseColor(value)->WithAlpha(ParseColor(value)->a * m_Color.a));
        else if (name == "/color" && colors.size() > 1)
            colors.pop_back();
        else if (name == "size" && Base::Parse<float>(value) && std::isfinite(*Base::Parse<float>(value)) &&
                 *Base::Parse<float>(value) >= 0)
            sizes.push_back(std::min(*Base::Parse<float>(value), MaxFontSize));
        else if (name == "/size" && sizes.size() > 1)
            sizes.pop_back();
        else
            return false;
        return true;
    };

    std::string_view rest = m_Text;
    while (!rest.empty()) {
        if (m_RichText && rest.front() == '<') {
            // For <size=50> the bracket closes at 8, and the 7 characters from 1 are the tag. When
            // applyTag refuses, just the '<' is taken as text and the scan goes on behind it, so
            // in <<b> the first bracket is shown and the rest still works as a tag.
            const std::size_t close = rest.find('>');
            if (close != std::string_view::npos && applyTag(rest.substr(1, close - 1))) {
                rest.remove_prefix(close + 1);
                continue;
            }
        }
        const char32_t codePoint = Base::TakeCodePoint(rest);
        // Dropped so that a carriage return and line feed make one line break; it takes up no
        // index either.
        if (codePoint == '\r')
            continue;
        runs.push_back({codePoint, colors.back(), sizes.back(), bold > 0, italic > 0});
    }
    return runs;
}

std::string Label::plainText() const
{
    // Built from the same runs as the drawing, so an index into these code points is an index into
    // the runs.
    std::string text;
    for (const Run& run : Parse())
        Base::AppendCodePoint(text, run.codePoint);
    return text;
}

namespace {

// Applied at glyph lookup and not in Parse, so plainText keeps the no-break spaces.
char32_t Shown(char32_t c)
{
    return c == NoBreakSpace ? U' ' : c;
}

} // namespace

// Glyph advances are per unit of font size: 0.5 at size 40 and scale 0.8 gives 16. A glyph that is
// not found takes no room.
float Label::GlyphAdvance(const Run& run, float scale) const
{
    const Font* font = ResolvedFont();
    if (run.codePoint == '\n' || !font)
        return 0;
    const Font::Glyph* glyph = font->FindGlyph(Shown(run.codePoint));
    return glyph ? glyph->advance * run.size * scale : 0.0f;
}

float Label::KerningAfter(const std::vector<Run>& runs, std::size_t i, float scale) const
{
    const Font* font = ResolvedFont();
    if (!font || i + 1 >= runs.size() || runs[i].codePoint == '\n' || runs[i + 1].codePoint == '\n')
        return 0;
    // Where the two runs differ in size, the left one's size scales the kerning.
    return font->Kerning(Shown(runs[i].codePoint), Shown(runs[i + 1].codePoint)) * runs[i].size * scale;
}

// Fills lines greedily in one pass, remembering the last place where a break is allowed. Empty
// text still gives one line, of no width but with the height of the font size, so that a caret has
// somewhere to stand. Without a font there are no lines at all.
Label::Shaped Label::Arrange(const std::vector<Run>& runs, float width, float scale) const
{
    Shaped shaped;
    const Font* font = ResolvedFont();
    if (!font)
        return shaped;

    // A line's width ends at its last letter: spaces after it and its kerning towards the next line do not count.
    const auto finish = [&](std::size_t begin, std::size_t end) {
        Line line{begin, end, 0, 0};
        float x = 0;
        // With advances of 10, 10 and 5 for "ab ", x ends at 25 but the width stays at 20.
        for (std::size_t i = begin; i < end; ++i) {
            if (!IsSpace(runs[i].codePoint))
                line.width = x + GlyphAdvance(runs[i], scale);
            x += GlyphAdvance(runs[i], scale) + KerningAfter(runs, i, scale);
            line.size = std::max(line.size, runs[i].size * scale);
        }
        // An empty line has no letters to take its height from. It uses the line feed that ends
        // it, or the last run if the text ends there, or the font size if there is no text.
        if (begin == end)
            line.size = (end < runs.size() ? runs[end].size : (runs.empty() ? m_FontSize : runs.back().size)) * scale;
        shaped.lines.push_back(line);
        shaped.width = std::max(shaped.width, line.width);
        shaped.height += line.size * font->lineHeight() * m_LineSpacing;
    };

    const bool wraps = m_Wrap && std::isfinite(width);
    std::size_t begin = 0;
    // Never lies before begin; equal to begin, it means that this line has no place to break yet.
    std::size_t breakAt = 0;
    float x = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const char32_t c = runs[i].codePoint;
        if (c == '\n') {
            finish(begin, i);
            begin = breakAt = i + 1;
            x = 0;
            continue;
        }
        const float advance = GlyphAdvance(runs[i], scale);
        // Done before the width test, so that a character which does not fit can itself move to
        // the next line.
        if (BreaksAround(c) && i > begin && !StaysWithPrevious(c) && !StaysWithNext(runs[i - 1].codePoint))
            breakAt = i;
        // Spaces never cause a wrap; they hang over the edge. Asking for i > begin leaves at least
        // one character on each line, so even a rectangle narrower than a letter is worked through
        // to the end.
        if (wraps && !IsSpace(c) && x + advance > width + Tolerance && i > begin) {
            const std::size_t end = breakAt > begin ? breakAt : i;
            // The word has no place to break and is split here. FittingScale treats that as not
            // fitting and tries a smaller scale.
            if (breakAt <= begin)
                shaped.overflows = true;
            finish(begin, end);
            begin = end;
            while (begin < i && IsSpace(runs[begin].codePoint))
                ++begin;
            breakAt = begin;
            x = 0;
            // The runs from the break up to i have moved to the new line and must be measured
            // again. With advances of 10 and a width of 50, "aaa bbb" overflows at the second b;
            // the line ends after the space, and x restarts at 10 for the first b.
            for (std::size_t j = begin; j < i; ++j)
                x += GlyphAdvance(runs[j], scale) + KerningAfter(runs, j, scale);
        }
        x += advance + KerningAfter(runs, i, scale);
        // No break is offered between a character and closing punctuation that follows it, nor
        // after an opening bracket. A space offers one after itself, so it stays on the line it
        // ends.
        const bool nextStays = i + 1 < runs.size() && StaysWithPrevious(runs[i + 1].codePoint);
        if (IsSpace(c) || (BreaksAround(c) && !StaysWithNext(c) && !nextStays))
            breakAt = i + 1;
    }
    // Runs for text that ends in a line feed too, and then adds an empty last line.
    finish(begin, runs.size());
    // Catches a single glyph wider than the line, which the loop leaves alone because there is
    // nothing before it to split off.
    if (wraps && shaped.width > width + Tolerance)
        shaped.overflows = true;
    return shaped;
}

// Halves the range between a scale that fits and one that does not. The scale applies to sizes set
// by tags as well: with a font size of 40 and a minimum of 10, text tagged as 20 may shrink to 5.
float Label::FittingScale(const std::vector<Run>& runs, const Rect& area) const
{
    const auto fits = [&](float scale) {
        const Shaped shaped = Arrange(runs, area.width, scale);
        return shaped.height <= area.height + 1e-3f && shaped.width <= area.width + 1e-3f && !shaped.overflows;
    };
    // A font size of 0 must leave here, before it is divided by.
    if (!m_ShrinkToFit || m_FontSize <= 0 || fits(1))
        return 1;
    float low = std::min(m_MinFontSize / m_FontSize, 1.0f);
    float high = 1;
    // Even the smallest size allowed is too big, so the text is left to overflow, or to
    // Ellipsized.
    if (!fits(low))
        return low;
    for (int step = 0; step < ShrinkSteps; ++step) {
        const float middle = (low + high) * 0.5f;
        (fits(middle) ? low : high) = middle;
    }
    // low has passed the test, while high has not, so low is the one to return.
    return low;
}

// Measured at scale 1, without shrinking. Height depends on the rectangle's present width when
// wrapping is on, so a layout has to settle the width before it asks for the height.
float Label::preferredSize(int axis) const
{
    const std::vector<Run> runs = Parse();
    const float width =
        axis == 0 || !m_Wrap ? std::numeric_limits<float>::infinity() : node().GetComponent<RectTransform>()->size().x;
    const Shaped shaped = Arrange(runs, width, 1);
    return axis == 0 ? shaped.width : shaped.height;
}

// Shortens the text from the end, one code point at a time, and arranges it anew with the mark
// until it fits. Text that already fits comes back unchanged.
std::vector<Label::Run> Label::Ellipsized(const std::vector<Run>& runs, const Rect& area, float scale) const
{
    const Font* font = ResolvedFont();
    const float width = m_Wrap ? area.width : std::numeric_limits<float>::infinity();
    const Shaped full = Arrange(runs, width, scale);
    // A null font also leaves here, since Arrange then gives no lines; below this point font is
    // used without a test.
    if (full.lines.empty() || (full.height <= area.height + Tolerance && full.width <= area.width + Tolerance))
        return runs;

    // At least one line stays, however low the rectangle.
    std::size_t keptLines = 0;
    float height = 0;
    for (const Line& line : full.lines) {
        const float lineHeight = line.size * font->lineHeight() * m_LineSpacing;
        // With lines of 48 in a height of 100, two are kept at 96, as a third would need 144.
        if (keptLines > 0 && height + lineHeight > area.height + Tolerance)
            break;
        height += lineHeight;
        ++keptLines;
    }

    std::size_t cut = full.lines[keptLines - 1].end;
    const bool hasEllipsis = font->FindGlyph(Ellipsis) != nullptr;
    for (;;) {
        // Spaces and line feeds before the cut are dropped, so the mark follows a letter directly.
        std::size_t end = cut;
        while (end > 0 && (IsSpace(runs[end - 1].codePoint) || runs[end - 1].codePoint == '\n'))
            --end;
        std::vector<Run> shortened(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(end));
        Run mark = end > 0 ? runs[end - 1] : runs.front();
        mark.codePoint = hasEllipsis ? Ellipsis : EllipsisDot;
        shortened.insert(shortened.end(), hasEllipsis ? 1 : 3, mark);
        const Shaped shaped = Arrange(shortened, width, scale);
        // The mark can push the last word onto a further line, hence the count of lines. With
        // wrapping off, the width test is what shortens the text.
        if (end == 0 || (shaped.lines.size() <= keptLines && shaped.width <= area.width + Tolerance))
            return shortened;
        // Counts from end, not cut, so the spaces just skipped are not tried again. end is above 0
        // here, so it cannot wrap around.
        cut = end - 1;
    }
}

// The order matters: the ellipsis is fitted at the scale that shrinking settled on, and the lines
// are arranged once more because Ellipsized returns runs, not lines.
Label::Placed Label::Place() const
{
    Placed placed;
    placed.font = ResolvedFont();
    if (!placed.font)
        return placed;
    const Rect area = rectTransform().rect();
    placed.runs = Parse();
    placed.scale = FittingScale(placed.runs, area);
    if (m_Ellipsis)
        placed.runs = Ellipsized(placed.runs, area, placed.scale);
    placed.shaped = Arrange(placed.runs, m_Wrap ? area.width : std::numeric_limits<float>::infinity(), placed.scale);

    const Font& font = *placed.font;
    const Vec2 align = AlignmentFraction(m_Alignment);
    placed.penX.resize(placed.runs.size());
    // y runs downwards from the top of the rectangle. With a height of 100, text of 60 and a
    // fraction of 0.5, the first line starts 20 below the top. Text too tall makes the difference
    // negative and sticks out on both sides.
    float y = area.max().y - (area.height - placed.shaped.height) * align.y;
    for (const Line& line : placed.shaped.lines) {
        // Descent counts as positive downwards. At size 40, line height 48, ascent 0.8 and descent
        // 0.2, the baseline lies 36 below the line's top and the letters span 4 to 44.
        const float lineHeight = line.size * font.lineHeight() * m_LineSpacing;
        // The line's letters sit in the middle of its height.
        placed.baselines.push_back(y - (lineHeight + line.size * (font.ascent() - font.descent())) * 0.5f);
        // As line.width leaves out trailing spaces, the last letter of right-aligned text meets
        // the edge and the spaces hang beyond it.
        float x = area.x + (area.width - line.width) * align.x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            placed.penX[i] = x;
            // The last run gets no kerning, since its neighbour stands on another line.
            x += GlyphAdvance(placed.runs[i], placed.scale) +
                 (i + 1 < line.end ? KerningAfter(placed.runs, i, placed.scale) : 0);
        }
        placed.lineEndX.push_back(x);
        y -= lineHeight;
    }
    return placed;
}

void Label::BuildMesh(ElementMesh& mesh)
{
    // Cleared before anything can return, so a label without a font does not report an earlier
    // drawing.
    m_MissingGlyphs = 0;
    m_DrawnFontSize = 0;
    m_DrawnLines = 0;
    m_DrawnBounds = {};
    const Placed placed = Place();
    if (!placed.font)
        return;
    m_DrawnFontSize = m_FontSize * placed.scale;
    m_DrawnLines = static_cast<int>(placed.shaped.lines.size());
    // Empty until the first letter, so that the origin is not drawn into the bounds.
    std::optional<Rect> covered;
    AddEditMarks(mesh, placed);

    for (std::size_t lineIndex = 0; lineIndex < placed.shaped.lines.size(); ++lineIndex) {
        const Line& line = placed.shaped.lines[lineIndex];
        const float baseline = placed.baselines[lineIndex];
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Run& run = placed.runs[i];
            const float size = run.size * placed.scale;
            const char32_t shown = Shown(run.codePoint);
            const Font::Glyph* glyph = placed.font->FindGlyph(shown);
            if (!glyph) {
                if (!IsSpace(shown))
                    ++m_MissingGlyphs;
                continue;
            }
            // Glyphs with no picture, such as a space, have already had their effect through penX.
            if (glyph->size.x <= 0)
                continue;
            const Vec2 low = Vec2(placed.penX[i], baseline) + glyph->offset * size;
            const Vec2 high = low + glyph->size * size;
            // The letter itself, without the field's spread around it.
            const float spread = size * static_cast<float>(Font::Spread) / static_cast<float>(Font::GlyphPixels);
            const Vec2 inkLow = low + spread;
            // The maximum keeps the box from turning inside out when a glyph is smaller than its
            // spread. Slant, bold and outline do not enter into these bounds.
            const Vec2 inkHigh = glm::max(inkLow, high - spread);
            covered = covered ? Rect::FromCorners(glm::min(covered->min(), inkLow), glm::max(covered->max(), inkHigh))
                              : Rect::FromCorners(inkLow, inkHigh);
            // The slant pivots on the baseline: a point 30 above it moves 6.3 to the right, one
            // below it moves left, and the pen positions stay as they are.
            const float lean = run.italic ? ItalicSlant : 0.0f;
            const auto leaned = [&](float px, float py) { return Vec2(px + (py - baseline) * lean, py); };
            DrawStyle style;
            style.texture = glyph->atlas;
            style.mode = DrawStyle::Mode::DistanceField;
            // The field value at which the fill ends. Bold lowers it from 0.5 to 0.42, which
            // thickens the strokes without changing advances, so line breaks stay the same.
            const float edge = run.bold ? 0.5f - BoldShift : 0.5f;
            // The field reaches Spread pixels of the rendered size to each side of the edge, over half its range.
            const float reach = m_OutlineWidth / std::max(size, 1e-3f) * Font::GlyphPixels / (2.0f * Font::Spread);
            Color32 outline = m_OutlineWidth > 0 ? Color32(m_OutlineColor * m_Tint) : Color32(0, 0, 0, 0);
            // The run's alpha, which includes the label's, fades the outline along with the fill:
            // 200 at 0.5 becomes 100.
            outline.a = static_cast<std::uint8_t>(std::lround(outline.a * run.color.a));
            const Color32 fill = run.color * m_Tint;
            std::vector<DrawVertex>& vertices = mesh.For(style);
            // Bottom left, top left, top right, bottom right. The uvs below must keep this order;
            // their v grows downwards, so uvMin belongs to the top left.
            const std::array<Vec2, 4> corners{leaned(low.x, low.y), leaned(low.x, high.y), leaned(high.x, high.y),
                                              leaned(high.x, low.y)};
            const std::array<Vec2, 4> uvs{Vec2(glyph->uvMin.x, glyph->uvMax.y), glyph->uvMin,
                                          Vec2(glyph->uvMax.x, glyph->uvMin.y), glyph->uvMax};
            for (int corner = 0; corner < 4; ++corner) {
                DrawVertex vertex;
                vertex.position = Vec3(corners[corner], 0);
                vertex.uv = uvs[corner];
                vertex.color = fill;
                vertex.outlineColor = outline;
                vertex.edge = edge;
                // A wide outline stops short of 0, where the whole quad would lie within it and
                // show as a rectangle.
                vertex.outlineEdge = std::max(edge - reach, 0.02f);
                vertices.push_back(vertex);
            }
        }
    }
    m_DrawnBounds = covered.value_or(Rect{});
}

// Needs a placed font, which BuildMesh has tested. It is called before the letters are added,
// because the highlight belongs behind them.
void Label::AddEditMarks(ElementMesh& mesh, const Placed& placed) const
{
    const Font& font = *placed.font;
    const auto lineBox = [&](std::size_t lineIndex, float left, float right) {
        const float size = placed.shaped.lines[lineIndex].size;
        const float baseline = placed.baselines[lineIndex];
        const float bottom = baseline - font.descent() * size;
        const float top = baseline + font.ascent() * size;
        return std::array<Vec2, 4>{Vec2(left, bottom), Vec2(left, top), Vec2(right, top), Vec2(right, bottom)};
    };
    const std::array<Vec2, 4> noUvs{};
    // Where a place between code points lies on its line: the pen before the code point, or the end of the line.
    const auto placeOf = [&](std::size_t lineIndex, std::size_t index) {
        const Line& line = placed.shaped.lines[lineIndex];
        return index < line.end ? placed.penX[index] : placed.lineEndX[lineIndex];
    };

    const EditMarks& marks = m_EditMarks;
    for (std::size_t lineIndex = 0; lineIndex < placed.shaped.lines.size(); ++lineIndex) {
        const Line& line = placed.shaped.lines[lineIndex];
        const std::size_t from = std::max(marks.selectionBegin, line.begin);
        const std::size_t to = std::min(marks.selectionEnd, line.end);
        if (from < to)
            mesh.AddQuad({}, lineBox(lineIndex, placeOf(lineIndex, from), placeOf(lineIndex, to)), noUvs,
                         marks.selectionColor * m_Tint);
    }
    if (!marks.caret || placed.shaped.lines.empty())
        return;
    // The caret stands on the line that holds it, or at the end of the text.
    std::size_t lineIndex = placed.shaped.lines.size() - 1;
    for (std::size_t i = 0; i < placed.shaped.lines.size(); ++i) {
        if (*marks.caret <= placed.shaped.lines[i].end) {
            lineIndex = i;
            break;
        }
    }
    const std::size_t caret =
        std::max(std::min(*marks.caret, placed.shaped.lines[lineIndex].end), placed.shaped.lines[lineIndex].begin);
    const float x = placeOf(lineIndex, caret);
    // At a drawn size of 50 the caret is 3 wide; at 20 it would be 1.2 and is held at 2.
    const float half = std::max(m_FontSize * placed.scale * CaretWidth, MinCaretWidth) * 0.5f;
    mesh.AddQuad({}, lineBox(lineIndex, x - half, x + half), noUvs, vertexColor());
}

std::size_t Label::IndexAt(Vec2 localPoint)
{
    const Placed placed = Place();
    if (!placed.font || placed.shaped.lines.empty())
        return 0;
    // The line whose band holds the point, or the nearest one above or below.
    std::size_t lineIndex = placed.shaped.lines.size() - 1;
    // Lines run from the top down, so the first whose bottom is not above the point is taken. A
    // point over the text gets the first line, one below it the last.
    for (std::size_t i = 0; i < placed.shaped.lines.size(); ++i) {
        const float bottom = placed.baselines[i] - placed.font->descent() * placed.shaped.lines[i].size;
        if (localPoint.y >= bottom) {
            lineIndex = i;
            break;
        }
    }
    const Line& line = placed.shaped.lines[lineIndex];
    for (std::size_t i = line.begin; i < line.end; ++i) {
        // The boundary is the middle of each character: with pens at 10 and 30, an x of 19 gives
        // the place before it and 21 the place after. Points left or right of the line give its
        // begin or end.
        const float next = i + 1 < line.end ? placed.penX[i + 1] : placed.lineEndX[lineIndex];
        if (localPoint.x < (placed.penX[i] + next) * 0.5f)
            return i;
    }
    return line.end;
}

} // namespace Engine
