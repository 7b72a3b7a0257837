#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Layout.h"
#include "engine/core/Rect.h"

namespace Engine {

class Font;

// Text in a rectangle. It wraps at spaces, at no-break spaces (which translated texts use for every space) and between
// Chinese and Japanese characters; a word too long for a line breaks anywhere. Glyphs the font lacks come from its
// fallbacks, and neighbours drawn by one font are kerned as that font says. With rich text on, these tags apply until
// their end tag: <color=#RRGGBB> or <color=#RRGGBBAA>, <size=N> (in the units of fontSize), <b> and <i>. Tags it does
// not know stay in the text as they are.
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
    // Text that still does not fit, after any shrinking, is cut after the last whole line or letter that fits and ends
    // in an ellipsis.
    bool ellipsis() const { return m_Ellipsis; }
    void SetEllipsis(bool ellipsis);

    Color outlineColor() const { return m_OutlineColor; }
    // In canvas units; 0 draws none.
    float outlineWidth() const { return m_OutlineWidth; }
    void SetOutline(Color color, float width);

    // The size the text was drawn at after shrinking.
    float drawnFontSize();
    // The lines of the last drawing; 0 for no text.
    int drawnLineCount();
    // What the letters of the last drawing cover, in the node's local space; empty for no text.
    Rect drawnBounds();
    // Characters that neither the font nor its fallbacks have, in the last drawing.
    int missingGlyphCount();
    // The text without tags.
    std::string plainText() const;

    // Marks that a text field draws over its text: a caret before one code point of the plain text, and a highlight
    // behind the code points from selectionBegin up to selectionEnd.
    struct EditMarks {
        std::optional<std::size_t> caret;
        std::size_t selectionBegin = 0;
        std::size_t selectionEnd = 0;
        Color selectionColor = Color{0.45f, 0.65f, 1.0f, 0.5f};

        bool operator==(const EditMarks&) const = default;
    };
    const EditMarks& editMarks() const { return m_EditMarks; }
    void SetEditMarks(const EditMarks& marks);
    // The place between two code points of the plain text that lies nearest to a point of the node's local space, as
    // a count of the code points before it.
    std::size_t IndexAt(Vec2 localPoint);

    float preferredSize(int axis) const override;

protected:
    void BuildMesh(ElementMesh& mesh) override;

private:
    struct Run;
    struct Line;
    struct Shaped;
    struct Placed;

    const Font* ResolvedFont() const;
    std::vector<Run> Parse() const;
    // Lines for this width at this scale of the set sizes; an infinite width never wraps.
    Shaped Arrange(const std::vector<Run>& runs, float width, float scale) const;
    float GlyphAdvance(const Run& run, float scale) const;
    // Between run i and the next, when both stand on one line.
    float KerningAfter(const std::vector<Run>& runs, std::size_t i, float scale) const;
    float FittingScale(const std::vector<Run>& runs, const Rect& area) const;
    std::vector<Run> Ellipsized(const std::vector<Run>& runs, const Rect& area, float scale) const;
    // Everything drawn, placed in the rectangle.
    Placed Place() const;
    void AddEditMarks(ElementMesh& mesh, const Placed& placed) const;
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
    bool m_Ellipsis = false;
    Color m_OutlineColor = Color::Black;
    float m_OutlineWidth = 0;
    EditMarks m_EditMarks;

    mutable std::shared_ptr<const Font> m_DefaultFont;
    mutable bool m_WarnedNoFont = false;
    float m_DrawnFontSize = 0;
    int m_DrawnLines = 0;
    Rect m_DrawnBounds;
    int m_MissingGlyphs = 0;
};

} // namespace Engine
