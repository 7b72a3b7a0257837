/*
 * Opens a font's bytes with FreeType when first asked and serves its metrics, kerning and glyphs
 * as shares of the font size. A glyph is drawn as a distance image on its first lookup, packed
 * into the font's own atlas and remembered. Lookups go through the fallbacks when a font cannot
 * supply a character, so a glyph and its atlas may belong to another font. Loading new data drops
 * the opened face, and the next query opens it again.
 */
#include "engine/canvas/Font.h"

#include <cstring>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "base/Log.h"
#include "engine/canvas/Kerning.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {

// Fallback chains are short; a longer one is a loop in the content.
constexpr int MaxFallbackDepth = 4;
// Empty pixels between glyphs and along the edges, so that filtered sampling at a glyph's border
// does not pick up its neighbour.
constexpr int AtlasPadding = 2;
constexpr int SmallAtlasSide = 1024;
constexpr int LargeAtlasSide = 2048;
// A font with more glyphs than this is taken for one of Chinese, Japanese or Korean, and gets the larger atlas.
constexpr long LargeFontGlyphs = 4000;

} // namespace

// One opened face with its atlas. FreeType lives here, once for each font, so no shared state outlives a reset.
class Font::Face {
public:
    // A failure throws nothing: it is logged and m_Face stays null, which the other methods check.
    // FreeType reads from `bytes` without copying them, so they must outlive the face.
    Face(const Bytes& bytes, int faceIndex, const std::string& name)
    {
        if (FT_Init_FreeType(&m_Library) != 0) {
            m_Library = nullptr;
            Base::Log::Error("[Font]cannot start FreeType for '{0}'", name);
            return;
        }
        FT_Int spread = Spread;
        // Distances are computed from a rendered bitmap, which is the work of the "bsdf" module,
        // so the spread is set there, and before any glyph is rendered.
        FT_Property_Set(m_Library, "bsdf", "spread", &spread);
        if (bytes.empty() ||
            FT_New_Memory_Face(m_Library, bytes.data(), static_cast<FT_Long>(bytes.size()), faceIndex, &m_Face) != 0) {
            m_Face = nullptr;
            Base::Log::Error("[Font]'{0}' is no font that can be read", name);
            return;
        }
        FT_Set_Pixel_Sizes(m_Face, 0, GlyphPixels);
        // At one byte a pixel, the larger atlas takes 4 MiB and the smaller 1 MiB.
        const int side = m_Face->num_glyphs > LargeFontGlyphs ? LargeAtlasSide : SmallAtlasSide;
        m_Atlas = std::make_shared<Texture>(side, side, Texture::Format::Alpha8);
        m_Name = name;
        LoadKerning();
    }

    // The face goes first: closing the library also frees its faces, so the other order would free
    // the face twice.
    ~Face()
    {
        if (m_Face)
            FT_Done_Face(m_Face);
        if (m_Library)
            FT_Done_FreeType(m_Library);
    }

    // A copy would close the same FreeType handles a second time.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool isOpen() const { return m_Face != nullptr; }

    // FreeType counts in 64ths of a pixel at the size set on opening, so an advance of 32 *
    // GlyphPixels comes out as 0.5 of the font size.
    float Metric(FT_Pos value) const { return static_cast<float>(value) / 64.0f / GlyphPixels; }
    // The fixed numbers here and below let text be laid out even when the font could not be
    // opened.
    float ascent() const { return m_Face ? Metric(m_Face->size->metrics.ascender) : 0.8f; }
    // FreeType gives the descender as negative below the baseline; this returns it as a positive
    // distance.
    float descent() const { return m_Face ? -Metric(m_Face->size->metrics.descender) : 0.2f; }
    float lineHeight() const { return m_Face ? Metric(m_Face->size->metrics.height) : 1.2f; }

    // Index 0 is the font's "missing glyph" shape, so it counts as not having the character.
    bool Has(char32_t codePoint) const { return m_Face && FT_Get_Char_Index(m_Face, codePoint) != 0; }

    float Kerning(char32_t left, char32_t right) const
    {
        // Faces without scalable outlines may report 0 units per em, which must not reach the
        // division.
        if (!m_Face || m_Face->units_per_EM == 0)
            return 0;
        const FT_UInt first = FT_Get_Char_Index(m_Face, left);
        const FT_UInt second = FT_Get_Char_Index(m_Face, right);
        if (first == 0 || second == 0)
            return 0;
        // Both tables speak in font units: -50 in a font of 1000 units per em gives -0.05 of the
        // font size.
        const float perEm = static_cast<float>(m_Face->units_per_EM);
        // Once the positioning table has given pairs, it alone answers; the older table is not
        // asked, even for a pair the first one lacks.
        if (!m_Kerning.empty())
            return static_cast<float>(
                       m_Kerning.Adjustment(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second))) /
                   perEm;
        FT_Vector delta{};
        if (FT_HAS_KERNING(m_Face) && FT_Get_Kerning(m_Face, first, second, FT_KERNING_UNSCALED, &delta) == 0)
            return static_cast<float>(delta.x) / perEm;
        return 0;
    }

    // Failures are remembered as empty entries, so a missing character is not tried again at each
    // lookup. The pointer stays good while the face lives, since the map does not move its entries
    // as it grows.
    const Glyph* Find(char32_t codePoint)
    {
        if (const auto found = m_Glyphs.find(codePoint); found != m_Glyphs.end())
            return found->second ? &*found->second : nullptr;
        std::optional<Glyph> glyph = Render(codePoint);
        auto& entry = m_Glyphs[codePoint] = std::move(glyph);
        return entry ? &*entry : nullptr;
    }

private:
    // The positioning table's pairs, which most current fonts carry in place of the older kerning table.
    void LoadKerning()
    {
        // The first call, with no buffer, asks for the size; the second fills the table. A font
        // without one leaves m_Kerning empty.
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(m_Face, TTAG_GPOS, 0, nullptr, &length) != 0 || length == 0)
            return;
        std::vector<std::uint8_t> table(length);
        if (FT_Load_Sfnt_Table(m_Face, TTAG_GPOS, 0, table.data(), &length) == 0)
            m_Kerning = KerningTable(std::move(table));
    }

    std::optional<Glyph> Render(char32_t codePoint)
    {
        if (!m_Face)
            return std::nullopt;
        const FT_UInt index = FT_Get_Char_Index(m_Face, codePoint);
        if (index == 0)
            return std::nullopt;
        // Without hinting, outline and advance are not snapped to the pixel grid of this one size,
        // as the image is drawn at others.
        if (FT_Load_Glyph(m_Face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0)
            return std::nullopt;
        FT_GlyphSlot slot = m_Face->glyph;
        Glyph glyph;
        glyph.atlas = m_Atlas;
        // Set before the image is made, so that a space, which has no outline, still returns a
        // glyph that moves the pen.
        glyph.advance = Metric(slot->advance.x);
        // Rendering first and then taking distances is the steadier of FreeType's two ways.
        if (slot->outline.n_points == 0 || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
            FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0 || slot->bitmap.width == 0)
            return glyph;

        const FT_Bitmap& bitmap = slot->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int height = static_cast<int>(bitmap.rows);
        const std::optional<glm::ivec2> place = Allocate(width, height);
        if (!place) {
            if (!m_WarnedFull)
                Base::Log::Warning("[Font]the atlas of '{0}' is full; further glyphs are left out", m_Name);
            m_WarnedFull = true;
            // Find remembers this as missing, so Supplier goes on to the fallbacks for this
            // character.
            return std::nullopt;
        }
        std::span<std::uint8_t> pixels = m_Atlas->EditPixels();
        const int side = m_Atlas->width();
        for (int row = 0; row < height; ++row) {
            // Rows lie `pitch` bytes apart, which need not equal the width, so the bitmap is
            // copied row by row. In an atlas 1024 wide, row 3 of a glyph placed at (10, 20) starts
            // at 23 * 1024 + 10 = 23562.
            const std::uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::memcpy(&pixels[static_cast<std::size_t>(place->y + row) * static_cast<std::size_t>(side) +
                                static_cast<std::size_t>(place->x)],
                        source, static_cast<std::size_t>(width));
        }
        const Vec2 atlasSize(m_Atlas->size());
        glyph.uvMin = Vec2(*place) / atlasSize;
        glyph.uvMax = Vec2(*place + glm::ivec2(width, height)) / atlasSize;
        glyph.size = Vec2(width, height) / static_cast<float>(GlyphPixels);
        // From the pen on the baseline to the image's lower left corner. A top 30 pixels up on an
        // image 40 high gives -10: it reaches 10 below the baseline.
        glyph.offset = Vec2(slot->bitmap_left, slot->bitmap_top - height) / static_cast<float>(GlyphPixels);
        return glyph;
    }

    // Shelves, filled left to right and top to bottom.
    std::optional<glm::ivec2> Allocate(int width, int height)
    {
        const int side = m_Atlas->width();
        // With a side of 1024 and the cursor at x 1000, a glyph 30 wide needs 1032, so a new shelf
        // starts below the tallest glyph of this one.
        if (m_Cursor.x + width + AtlasPadding > side) {
            m_Cursor = {AtlasPadding, m_Cursor.y + m_ShelfHeight + AtlasPadding};
            m_ShelfHeight = 0;
        }
        // The second test catches a glyph too wide even for an empty shelf. A refusal is not final
        // for the atlas: a lower glyph may still fit later.
        if (m_Cursor.y + height + AtlasPadding > side || width + 2 * AtlasPadding > side)
            return std::nullopt;
        const glm::ivec2 place = m_Cursor;
        m_Cursor.x += width + AtlasPadding;
        m_ShelfHeight = std::max(m_ShelfHeight, height);
        return place;
    }

    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    std::string m_Name;
    std::shared_ptr<Texture> m_Atlas;
    KerningTable m_Kerning;
    std::unordered_map<char32_t, std::optional<Glyph>> m_Glyphs;
    glm::ivec2 m_Cursor{AtlasPadding, AtlasPadding};
    int m_ShelfHeight = 0;
    bool m_WarnedFull = false;
};

Font::Font() = default;

Font::Font(Bytes bytes, int faceIndex) : m_Bytes(std::move(bytes)), m_FaceIndex(faceIndex) {}

Font::~Font() = default;

// Never returns null: a font that fails to open keeps its closed Face, so the error is logged once
// and not at every query.
Font::Face* Font::face() const
{
    if (!m_Opened) {
        m_Opened = true;
        m_Face = std::make_unique<Face>(m_Bytes, m_FaceIndex, name());
    }
    return m_Face.get();
}

bool Font::isReadable() const
{
    return face()->isOpen();
}

float Font::ascent() const
{
    return face()->ascent();
}

float Font::descent() const
{
    return face()->descent();
}

float Font::lineHeight() const
{
    return face()->lineHeight();
}

bool Font::HasGlyph(char32_t codePoint) const
{
    return face()->Has(codePoint);
}

// Searches depth first, this font before its fallbacks. It may render the glyph on the way, since
// a font that has the character but no room left for it in its atlas is passed over.
const Font* Font::Supplier(char32_t codePoint) const
{
    // Breadth does not matter here: each font names its own fallbacks in order.
    const auto search = [&](const auto& self, const Font& candidate, int depth) -> const Font* {
        if (candidate.face()->Has(codePoint) && candidate.face()->Find(codePoint))
            return &candidate;
        // This font is depth 0, so fallbacks down to the fourth level are tried, which also ends a
        // loop of fonts naming each other.
        if (depth >= MaxFallbackDepth)
            return nullptr;
        for (const std::shared_ptr<const Font>& fallback : candidate.fallbacks) {
            if (const Font* found = fallback ? self(self, *fallback, depth + 1) : nullptr)
                return found;
        }
        return nullptr;
    };
    return search(search, *this, 0);
}

const Font::Glyph* Font::FindGlyph(char32_t codePoint) const
{
    const Font* supplier = Supplier(codePoint);
    return supplier ? supplier->face()->Find(codePoint) : nullptr;
}

float Font::Kerning(char32_t left, char32_t right) const
{
    // Pairs are known within one font only, so characters from two different fonts get no kerning.
    const Font* supplier = Supplier(left);
    return supplier && supplier == Supplier(right) ? supplier->face()->Kerning(left, right) : 0.0f;
}

Data Font::ToData() const
{
    Data::List fallbackNames;
    // Fallbacks are written as references to their assets, not with their contents.
    for (const std::shared_ptr<const Font>& fallback : fallbacks)
        fallbackNames.push_back(AssetReference(fallback.get()));
    return Data::Map{{"bytes", m_Bytes}, {"face", m_FaceIndex}, {"fallbacks", std::move(fallbackNames)}};
}

void Font::FromData(const Data& data, AssetSource& source)
{
    m_Bytes = data["bytes"].blob();
    m_FaceIndex = data["face"].Or(0);
    fallbacks.clear();
    for (const Data& reference : data["fallbacks"].list())
        fallbacks.push_back(source.Resolve<Font>(reference));
    // Glyph pointers handed out earlier die with the face. The flag must be cleared along with it,
    // or face() would return null to callers that do not check.
    m_Face.reset();
    m_Opened = false;
}

} // namespace Engine
