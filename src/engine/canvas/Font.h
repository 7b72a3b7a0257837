#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace Engine {

class Texture;

// A TrueType or OpenType font file, held whole, with the fonts to ask for glyphs it lacks. Glyphs are rendered on first
// use as distance fields into an atlas of the font's own, so that text stays sharp at any size.
class Font final : public Asset {
public:
    // The size glyphs are rendered at, and how far their distance fields reach beyond the outline, in pixels.
    static constexpr int GlyphPixels = 48;
    static constexpr int Spread = 8;

    // Sizes and places are in ems: multiples of the font size.
    struct Glyph {
        std::shared_ptr<const Texture> atlas;
        // The top left and lower right corners in the atlas.
        Vec2 uvMin{0};
        Vec2 uvMax{0};
        // The lower left corner of the quad from the pen on the baseline, and the quad's size, both with the spread.
        Vec2 offset{0};
        Vec2 size{0};
        float advance = 0;
    };

    Font();
    // `faceIndex` picks one font of a collection.
    explicit Font(Bytes bytes, int faceIndex = 0);
    ~Font() override;

    const Bytes& bytes() const { return m_Bytes; }
    int faceIndex() const { return m_FaceIndex; }
    // False for bytes that FreeType cannot read; the failure is logged once.
    bool isReadable() const;

    // Above and below the baseline, and from one baseline to the next.
    float ascent() const;
    float descent() const;
    float lineHeight() const;

    // From this font or the first fallback that has it. Null when none does.
    const Glyph* FindGlyph(char32_t codePoint) const;
    // Of this font alone.
    bool HasGlyph(char32_t codePoint) const;
    // How much closer two neighbours stand than their advances say, in ems; negative moves them apart. From the
    // kerning data of the font that draws both, and 0 when different fonts draw them or that font has none.
    float Kerning(char32_t left, char32_t right) const;

    std::vector<std::shared_ptr<const Font>> fallbacks;

    Data ToData() const override;
    void FromData(const Data& data, AssetSource& source) override;

private:
    class Face;

    Face* face() const;
    // The font of the chain that draws the code point; null when none does.
    const Font* Supplier(char32_t codePoint) const;

    Bytes m_Bytes;
    int m_FaceIndex = 0;
    mutable std::unique_ptr<Face> m_Face;
    mutable bool m_Opened = false;
};

} // namespace Engine
