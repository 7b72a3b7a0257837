/*
 * Turns stored table texts into display texts and hands them out by key. A row is repaired once
 * per Reset, so later lookups only copy the finished text. The repair first makes every space a
 * no-break one and then undoes this inside link and quad tags, so its steps depend on their order.
 * Formatting sits on top of the lookup and falls back to the unformatted text when a format error
 * is thrown.
 */
#include "tables/game/TDLanguage.h"

#include "base/Text.h"
#include "foundation/files/FileMgr.h"
#include "foundation/text/Amounts.h"

namespace Brell {
namespace {

constexpr std::string_view NoBreakSpace = "\u00A0";
constexpr std::string_view QuadOpen = "<quad";
constexpr std::string_view TagClose = "/>";

} // namespace

void TDLanguage::Reset()
{
    m_Content = TDLanguageTable::ValidateValue(m_Stored());
}

TDTableMetaData TDLanguageTable::GetMetaData(std::string_view languagePrefix)
{
    TDTableMetaData table = metaData();
    if (languagePrefix.empty())
        return table;
    std::string name = Base::Format("{0}_{1}", FileName, languagePrefix);
    if (FileMgr::S().IsFileExist(TableHelper::GetTableFilePath(name)))
        table.tableName = std::move(name);
    return table;
}

std::string TDLanguageTable::Get(std::string_view key, bool showErrorTips)
{
    const TDLanguage* row = key.empty() ? nullptr : GetData(key, showErrorTips);
    return row ? row->content() : std::string(key);
}

std::string TDLanguageTable::GetOrDefault(std::string_view key, std::string_view defaultValue)
{
    // A row with an empty text counts as present, so the result is then empty and not the default.
    return Exists(key) ? Get(key) : std::string(defaultValue);
}

std::string TDLanguageTable::ValidateValue(std::string_view value)
{
    std::string text = Base::ReplaceAll(value, "\\n", "\n");
    if (!isUseEmpty)
        text = Base::ReplaceAll(text, " ", NoBreakSpace);
    // The replacement above also hit the space in a link's opening tag, so it is put back here.
    return RevertSpaceQuad(Base::ReplaceAll(text, "<a\u00A0href=", "<a href="));
}

std::string TDLanguageTable::RevertSpaceQuad(std::string_view input)
{
    std::string text;
    for (const std::string_view line : Base::Split(input, '\n')) {
        const std::size_t open = line.find(QuadOpen);
        const std::size_t close = line.rfind(TagClose);
        if (open != line.npos && close != line.npos && close > open + QuadOpen.size())
            text.append(line.substr(0, open))
                .append(MatchEvaluatorSpace(line.substr(open, close - open)))
                .append(line.substr(close));
        else
            text += line;
        text += '\n';
    }
    // Each piece was given a line break, one more than the input had: "a\nb" has become "a\nb\n"
    // and now loses the last one.
    text.pop_back();
    return text;
}

std::string TDLanguageTable::MatchEvaluatorSpace(std::string_view match)
{
    return Base::ReplaceAll(match, NoBreakSpace, " ");
}

std::string HelperExtend::ToLanguageF(std::string_view key, std::span<const Base::FormatArg> args)
{
    std::string text = ToLanguage(key);
    // A text equal to its key counts as missing, so a key that contains braces is returned without
    // being formatted.
    if (text == key || args.empty())
        return text;
    try {
        return Base::FormatList(text, args);
    } catch (const Base::FormatError& error) {
        Detail::LogFormatError(text, error);
        return text;
    }
}

std::string Helper::FormatAmount(std::int64_t count, bool isUseInternalSign, bool isBigValueStyle)
{
    return FormatAmount(count, isUseInternalSign, isBigValueStyle, HelperExtend::ToLanguage);
}

} // namespace Brell
