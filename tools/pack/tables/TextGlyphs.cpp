/*
 * Finds characters in a build's texts that its fonts have no glyph for and reports them to the
 * diagnostics. The fonts are first grouped into chains, each led by a font that no fallback list
 * names and followed by what its fallbacks reach. The same chains then serve two passes: one over
 * the labels in templates and scenes, one over the cells of the source language table. A label
 * that names the head of a chain is held to that chain alone, while a table cell must be drawable
 * by every chain, since a cell does not say which font shows it.
 */
#include "pack/tables/TextGlyphs.h"

#include "base/Format.h"
#include "base/Text.h"
#include "engine/canvas/Font.h"
#include "pack/Build.h"
#include "pack/PackedTree.h"
#include "pack/tables/Csv.h"

#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace Pack {
namespace {

// Both passes look this glyph up wherever the text has an ordinary space, so a font needs U+00A0
// even if no text contains it.
constexpr char32_t NoBreakSpace = 0xA0;

// "U+00E9".
std::string CodeName(char32_t code)
{
    std::array<char, 16> digits{};
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<std::uint32_t>(code), 16).ptr;
    // The digits come without leading zeros, so short codes are padded to four: E9 becomes U+00E9,
    // while 1F600 stays U+1F600. The size test keeps the unsigned subtraction from wrapping for
    // codes of five digits or more.
    std::string hex = Base::ToUpper(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    return "U+" + std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
}

struct FontChain {
    std::string name;
    std::vector<std::shared_ptr<const Engine::Font>> fonts;

    // One font with the glyph is enough; its place in the chain does not matter here.
    bool Draws(char32_t code) const
    {
        return std::ranges::any_of(fonts, [&](const auto& font) { return font->HasGlyph(code); });
    }
};

std::vector<FontChain> Chains(const Build& build)
{
    std::map<std::string, std::shared_ptr<const Engine::Font>> fonts;
    std::map<std::string, std::vector<std::string>> fallbacks;
    // Fonts that some fallback list mentions. They get no chain of their own, as they are judged
    // as part of the chains that reach them.
    std::set<std::string> named;
    for (const auto& [bundleName, bundle] : build.bundles()) {
        for (const PackedAsset& asset : bundle.assets) {
            if (asset.kind != "Font")
                continue;
            fonts[asset.name] = std::make_shared<Engine::Font>(asset.data["bytes"].blob(), asset.data["face"].Or(0));
            for (const Engine::Data& fallback : asset.data["fallbacks"].list()) {
                fallbacks[asset.name].push_back(fallback.text());
                named.insert(fallback.text());
            }
        }
    }
    std::vector<FontChain> chains;
    for (const auto& [name, font] : fonts) {
        if (named.contains(name))
            continue;
        FontChain chain{name, {font}};
        // Walks by index because the loop appends to the vector it reads, which could invalidate
        // iterators. Fallbacks of fallbacks are followed too: if A lists B and B lists C, the
        // chain of A ends up as A, B, C.
        for (std::size_t at = 0; at < chain.fonts.size(); ++at) {
            // The chain holds only pointers, so the font's name is recovered by pointer identity
            // in order to look up its fallbacks.
            const auto& own =
                std::ranges::find_if(fonts, [&](const auto& entry) { return entry.second == chain.fonts[at]; });
            for (const std::string& next : fallbacks[own->first]) {
                const auto found = fonts.find(next);
                // Names with no font in the build are passed over. A font already in the chain is
                // not added again, which is what ends the walk when fallbacks form a loop.
                if (found != fonts.end() && std::ranges::find(chain.fonts, found->second) == chain.fonts.end())
                    chain.fonts.push_back(found->second);
            }
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

// A mark that the text shaper would have to join to the letter before it: the game draws one glyph per code point, so a
// letter stored with its accent apart draws as two.
bool IsCombining(char32_t code)
{
    constexpr std::array<std::pair<char32_t, char32_t>, 8> Marks{{{0x0300, 0x036F},
                                                                  {0x1AB0, 0x1AFF},
                                                                  {0x1DC0, 0x1DFF},
                                                                  {0x20D0, 0x20FF},
                                                                  {0xFE20, 0xFE2F},
                                                                  {0x3099, 0x309A},
                                                                  {0x1160, 0x11FF},
                                                                  {0xD7B0, 0xD7FF}}};
    // Both ends of a range count. U+0301 after a plain e is caught, while the precomposed U+00E9
    // is in no range and passes.
    return std::ranges::any_of(Marks, [&](const auto& range) { return code >= range.first && code <= range.second; });
}

// The texts that the templates and scenes write into their labels, each against the chain of its own font, or of
// every font when it names none: the language table's texts are checked below.
void CheckLabelGlyphs(const Build& build, const std::vector<FontChain>& chains, Diagnostics& diagnostics)
{
    // Keyed by asset, chain and character, so a character repeated across the labels of one asset
    // is reported once for each chain that lacks it.
    std::set<std::tuple<std::string, std::string, char32_t>> reported;
    for (const auto& [bundleName, bundle] : build.bundles()) {
        for (const PackedAsset& asset : bundle.assets) {
            if (asset.kind != "Template" && asset.kind != "Scene")
                continue;
            const PackedTree tree(asset.data);
            for (const int node : tree.NodesWith("Label")) {
                const Engine::Data& fields = (*PackedTree::Component(tree.at(node), "Label"))["fields"];
                const std::string_view font = fields["font"].text();
                const bool rich = fields["richText"].Or(false);
                std::string_view text = fields["text"].text();
                bool inTag = false;
                while (!text.empty()) {
                    const char32_t code = Base::TakeCodePoint(text);
                    // In rich text the brackets and what stands between them are markup, not drawn
                    // text: of "<b>Go</b>" only G and o are checked. Without the flag, brackets
                    // are checked like other characters.
                    if (rich && (code == '<' || code == '>')) {
                        inTag = code == '<';
                        continue;
                    }
                    // Control characters such as line breaks need no glyph.
                    if (code < 0x20 || inTag)
                        continue;
                    for (const FontChain& chain : chains) {
                        // The order of these tests matters. Chains other than the label's own drop
                        // out first, though a font name that heads no chain leaves them all in.
                        // The insertion into the set comes last, so that only a missing glyph is
                        // recorded.
                        if ((!font.empty() && chain.name != font &&
                             std::ranges::any_of(chains, [&](const auto& other) { return other.name == font; })) ||
                            chain.Draws(code == ' ' ? NoBreakSpace : code) ||
                            !reported.emplace(asset.name, chain.name, code).second)
                            continue;
                        std::string shown;
                        Base::AppendCodePoint(shown, code);
                        diagnostics.Report(asset.where,
                                           Base::Format("'{0}': {1} writes {2} '{3}', which the font {4} and its "
                                                        "fallbacks have no glyph for",
                                                        asset.name, tree.PathOf(node), CodeName(code), shown,
                                                        chain.name));
                    }
                }
            }
        }
    }
}

} // namespace

void CheckTextGlyphs(const Build& build, Diagnostics& diagnostics)
{
    const std::vector<FontChain> chains = Chains(build);
    if (chains.empty())
        return;
    // Runs before the table is opened, so labels are checked even when the source folder or the
    // table cannot be read.
    CheckLabelGlyphs(build, chains, diagnostics);
    const std::filesystem::path source = build.content().folder() / "tables" / "language.csv";
    std::ifstream stream(source, std::ios::binary);
    // With an empty folder the path would be relative and could open a file under the working
    // directory, so that case stops here as well.
    if (build.content().folder().empty() || !stream)
        return;
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    const CsvText csv = ParseCsv(bytes.str());
    if (csv.fault || csv.rows.empty())
        return;
    const std::vector<std::string>& header = csv.rows.front().cells;
    // Has no row in its key: a character missing from a chain is reported only at the first cell
    // that uses it, not for the whole table.
    std::set<std::pair<std::string, char32_t>> reported;
    const auto check = [&](const CsvRow& row, std::size_t column, char32_t code) {
        for (const FontChain& chain : chains) {
            if (chain.Draws(code) || !reported.emplace(chain.name, code).second)
                continue;
            std::string shown;
            Base::AppendCodePoint(shown, code);
            diagnostics.Report(
                {"tables/language.csv", row.row},
                Base::Format("column {0}: the font {1} and its fallbacks have no glyph for {2} '{3}' ({4})", column + 1,
                             chain.name, CodeName(code), shown,
                             header.size() > column ? header[column] : std::string()));
        }
    };
    // Starts past the header row, which only supplies column names for the messages, and the inner
    // loop starts past the first column.
    for (std::size_t index = 1; index < csv.rows.size(); ++index) {
        const CsvRow& row = csv.rows[index];
        for (std::size_t column = 1; column < row.cells.size(); ++column) {
            std::string_view text = row.cells[column];
            while (!text.empty()) {
                const char32_t code = Base::TakeCodePoint(text);
                if (code < 0x20)
                    continue;
                // Tested before the glyph lookup, because a font may have the mark and the text
                // would still draw wrongly. These reports skip the set above, so each occurrence
                // is listed.
                if (IsCombining(code)) {
                    diagnostics.Report({"tables/language.csv", row.row},
                                       Base::Format("column {0}: {1} is a mark apart from its letter: store the text "
                                                    "precomposed (NFC), or it draws as two glyphs ({2})",
                                                    column + 1, CodeName(code),
                                                    header.size() > column ? header[column] : std::string()));
                    continue;
                }
                // The replaced code is also what the message prints, so a missing space shows here
                // as U+00A0, whereas the label pass prints U+0020.
                check(row, column, code == ' ' ? NoBreakSpace : code);
            }
        }
    }
}

} // namespace Pack
