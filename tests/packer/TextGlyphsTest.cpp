/*
 * Packs a scratch copy of the game's own language table and fonts and checks which characters the
 * build reports as not drawable. A test may first change a table, a template or the font
 * declarations in the copy; Pack then loads it, runs the standard pipeline and returns the build's
 * diagnostics as text to match. Since real content is packed, a new translation or font can change
 * the outcome.
 */
#include <gmock/gmock.h>

#include "base/Text.h"
#include "engine/core/Registry.h"
#include "engine/support/EngineTest.h"
#include "pack/Build.h"
#include "pack/Packer.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

namespace Pack {
namespace {

using testing::HasSubstr;

// The game's language table with the game's fonts, or with other font declarations.
class TextGlyphsTest : public Testing::EngineTest {
protected:
    TextGlyphsTest()
    {
        RegisterContentClasses(m_Registry);
        // The parent folder must exist first, as copy makes just the last folder of its target
        // path. Without the recursive option it takes the files directly in the source folder.
        std::filesystem::create_directories(m_Folder.path() / "content");
        std::filesystem::copy(Testing::SourcePath("content/tables"), m_Folder.path() / "content/tables");
        std::filesystem::copy(Testing::SourcePath("content/font"), m_Folder.path() / "content/font");
    }

    std::string Pack()
    {
        Diagnostics loading;
        Content content;
        content.Load(m_Folder.path() / "content", loading);
        Build build(content, m_Registry);
        Pack::Run(StandardPipeline(), build);
        std::string faults;
        for (const std::string& line : build.diagnostics().lines())
            faults += line + "\n";
        return faults;
    }

    Testing::TempFolder m_Folder;
    Engine::Registry m_Registry;
};

TEST_F(TextGlyphsTest, TheGameFontsDrawEveryLanguage)
{
    EXPECT_EQ(Pack(), "");
}

TEST_F(TextGlyphsTest, ACharacterNoFontHasIsReportedOnceWithItsRow)
{
    std::string table = m_Folder.Read("content/tables/language.csv");
    // The bytes E0 B8 81 are UTF-8 for U+0E01: 0x38 << 6 | 0x01. The two rows hold it three times
    // in all, yet one report is expected.
    table += "Tips_Thai,\xE0\xB8\x81,,,,,,,,,,,,\nTips_Thai2,\xE0\xB8\x81\xE0\xB8\x81,,,,,,,,,,,,\n";
    m_Folder.Write("content/tables/language.csv", table);
    const std::string faults = Pack();
    EXPECT_THAT(
        faults,
        HasSubstr("column 2: the font Quicksand and its fallbacks have no glyph for U+0E01 '\xE0\xB8\x81' (en)"));
    // Equal first and last positions mean one occurrence. With none, both would be npos, which the
    // match above rules out.
    EXPECT_EQ(faults.find("U+0E01"), faults.rfind("U+0E01"));
}

// The font has a glyph for the mark, but the game draws one glyph per code point.
TEST_F(TextGlyphsTest, ALetterStoredApartFromItsAccentIsReported)
{
    const std::string table = m_Folder.Read("content/tables/language.csv");
    const std::string decomposed = Base::ReplaceAll(table, ",Développeur,", ",De\xCC\x81veloppeur,");
    // If the table no longer holds that cell, nothing is replaced and the test would pack
    // unchanged text.
    ASSERT_NE(decomposed, table);
    m_Folder.Write("content/tables/language.csv", decomposed);
    EXPECT_THAT(Pack(), HasSubstr("column 6: U+0301 is a mark apart from its letter: store the text precomposed (NFC), "
                                  "or it draws as two glyphs (fr)"));
}

// A label's own text, as a template writes it, needs its glyphs as much as the language table's texts do.
TEST_F(TextGlyphsTest, ACharacterThatATemplateWritesIntoALabelIsChecked)
{
    m_Folder.Write(
        "content/ui/sign.yaml",
        "template Pre_Sign:\n  children:\n    - {name: Price, Label: {text: \"9 \xE0\xB8\x81\", font: Quicksand}}\n");
    EXPECT_THAT(Pack(),
                HasSubstr("'Pre_Sign': Pre_Sign/Price writes U+0E01 '\xE0\xB8\x81', which the font Quicksand and "
                          "its fallbacks have no glyph for"));
}

TEST_F(TextGlyphsTest, AFontWithoutItsFallbackLacksTheHanCharacters)
{
    // Replaces the whole file, so Quicksand is the one font declared and has no fallback.
    m_Folder.Write("content/font/fonts.yaml", "font Quicksand: {package: fonts-quicksand, file: Quicksand-Bold.ttf}\n");
    EXPECT_THAT(Pack(), HasSubstr("the font Quicksand and its fallbacks have no glyph for U+7B80"));
}

} // namespace
} // namespace Pack
