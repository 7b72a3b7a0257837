#pragma once

#include "foundation/text/HelperExtend.h"
#include "tables/core/Table.h"

namespace Brell {

// One text of the current language.
class TDLanguage : public TableRecord {
public:
    Column<std::string> id{this, "Id"};

    // Repaired, as by TDLanguageTable::ValidateValue.
    const std::string& content() const { return m_Content; }
    const std::string& value() const { return m_Content; }

    void Reset() override;

private:
    Column<std::string> m_Stored{this, "Content"};
    std::string m_Content;
};

class TDLanguageTable : public Table<TDLanguageTable, TDLanguage, std::string_view> {
public:
    static constexpr std::string_view FileName = "language";

    TDLanguageTable() : Table("TDLanguage", Records::OnFirstLookup) {}

    // The file of the language, "language_<prefix>", when there is one; else the table's own, "language".
    static TDTableMetaData GetMetaData(std::string_view languagePrefix);

    // The key itself when the table has no text for it.
    static std::string Get(std::string_view key, bool showErrorTips = false);
    template <class... Args>
    static std::string GetFormat(std::string_view key, const Args&... args)
    {
        return HelperExtend::SafeFormat(Get(key), args...);
    }
    static bool Exists(std::string_view key) { return GetData(key, false) != nullptr; }
    static std::string GetOrDefault(std::string_view key, std::string_view defaultValue);

    // Turns escaped line breaks into real ones, and spaces into no-break spaces except where a tag needs them.
    static std::string ValidateValue(std::string_view value);
    // Puts ordinary spaces back on each line from its first "<quad" to its last "/>".
    static std::string RevertSpaceQuad(std::string_view input);
    static std::string MatchEvaluatorSpace(std::string_view match);

    // Would keep ordinary spaces everywhere.
    static constexpr bool isUseEmpty = false;
};

namespace HelperExtend {

inline std::string ToLanguage(std::string_view key)
{
    return TDLanguageTable::Get(key);
}

// The key's text with the arguments put in; the key itself, untouched, when it has no text.
std::string ToLanguageF(std::string_view key, std::span<const Base::FormatArg> args);

template <class... Args>
std::string ToLanguageF(std::string_view key, const Args&... args)
{
    const std::array<Base::FormatArg, sizeof...(Args)> list{Base::FormatArg(args)...};
    return ToLanguageF(key, std::span<const Base::FormatArg>(list));
}

} // namespace HelperExtend

namespace Helper {

// With the units of the current language.
std::string FormatAmount(std::int64_t count, bool isUseInternalSign, bool isBigValueStyle);

} // namespace Helper

} // namespace Brell
