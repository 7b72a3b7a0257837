#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Layout.h"

namespace Engine {

class Font;

// Text in a rectangle. It wraps at spaces, at no-break spaces (which translated texts use for every space) and between
// Chinese and Japanese characters; a word too long for a line breaks anywhere. Glyphs the font lacks come from its
// fallbacks. With rich text on, these tags apply until their end tag: <color=#RRGGBB> or <color=#RRGGBBAA>,
// <size=N> (in the units of fontSize), <b> and <i>. Tags it does not know stay in the text as they are.
class Label : public Graphic, public LayoutSource {
public:
    // Where the default font is found when none is set.
    static constexpr std::string_view DefaultFontPath = "Fonts/Default";

    static void Describe(Fields<Label>& fields);

    const std::string& text() const { return m_Text; }
    void SetText(std::string_view text);

    // Null stands for the default font.
    const std::shared_ptr<const Font>& font() const { return m_Font; }
    void SetFont(std::shared_ptr<const Font> font);
    // The height of a line's letters, in canvas units.
    float fontSize() const { return m_FontSize; }
    void SetFontSize(float size);
    bool bold() const { return m_Bold; }
    void SetBold(bool bold);
    bool italic() const { return m_Italic; }
    void SetItalic(bool italic);
    TextAnchor alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor alignment);
    // A multiple of the font's own line height.
    float lineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    bool richText() const { return m_RichText; }
    void SetRichText(bool rich);
    // Off, every line stays whole however wide.
    bool wrap() const { return m_Wrap; }
    void SetWrap(bool wrap);
    // Makes the text smaller, down to minFontSize, until it fits its rectangle.
    bool shrinkToFit() const { return m_ShrinkToFit; }
    void SetShrinkToFit(bool shrink);
    float minFontSize() const { return m_MinFontSize; }
    void SetMinFontSize(float size);

    Color outlineColor() const { return m_OutlineColor; }
    // In canvas units; 0 draws none.
    float outlineWidth() const { return m_OutlineWidth; }
    void SetOutline(Color color, float width);

    // The size the text was drawn at after shrinking.
    float drawnFontSize();
    // Characters that neither the font nor its fallbacks have, in the last drawing.
    int missingGlyphCount();
    // The text without tags.
    std::string plainText() const;

    float preferredSize(int axis) const override;

protected:
    void BuildMesh(ElementMesh& mesh) override;

private:
    struct Run;
    struct Line;
    struct Shaped;

    const Font* ResolvedFont() const;
    std::vector<Run> Parse() const;
    // Lines for this width at this scale of the set sizes; an infinite width never wraps.
    Shaped Arrange(const std::vector<Run>& runs, float width, float scale) const;
    float FittingScale(const std::vector<Run>& runs, const Rect& area) const;
    void Changed();

    std::string m_Text;
    std::shared_ptr<const Font> m_Font;
    float m_FontSize = 36;
    bool m_Bold = false;
    bool m_Italic = false;
    TextAnchor m_Alignment = TextAnchor::MiddleCenter;
    float m_LineSpacing = 1;
    bool m_RichText = true;
    bool m_Wrap = true;
    bool m_ShrinkToFit = false;
    float m_MinFontSize = 10;
    Color m_OutlineColor = Color::Black;
    float m_OutlineWidth = 0;

    mutable std::shared_ptr<const Font> m_DefaultFont;
    mutable bool m_WarnedNoFont = false;
    float m_DrawnFontSize = 0;
    int m_MissingGlyphs = 0;
};

} // namespace Engine
