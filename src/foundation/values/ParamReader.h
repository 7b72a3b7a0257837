#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brell {

// A cursor over a text that packs several values between separators, such as "ItemCash,100". Empty tokens count.
// Nothing fails: a missing token reads as 0 or the empty text. Numbers are not validated: every byte up to the next
// blank counts as a digit worth its code minus '0' ("1a" reads 59), and overflow wraps.
class ParamReader {
public:
    static constexpr std::string_view DEFAULT_SPLIT = ",;|:";

    ParamReader() = default;
    explicit ParamReader(std::string_view str, char splitChar = 0) { SetStr(str, splitChar); }

    // Binds a copy of the text. Separator 0 selects DEFAULT_SPLIT.
    void SetStr(std::string_view str, char splitChar = 0);
    // The separators are not copied: they must outlive the binding. A view of nothing selects DEFAULT_SPLIT.
    void SetStr(std::string_view str, std::string_view splitChars);
    // Binds the empty text.
    void Clear() { SetStr({}); }

    // Each reads the next token and moves past it.
    std::int32_t ReadInt();
    std::int64_t ReadInt64();
    float ReadFloat();
    std::string ReadString() { return std::string(ReadToken()); }
    // The view lasts until the reader is bound again.
    std::string_view ReadToken();

    // Moves to the token with that 0-based index. Fails when it does not exist or an empty token comes before it.
    bool SkipTo(int index);

    bool HasData() const { return m_Pos < m_Str.size(); }
    // Tokens in the whole text.
    int Count() const;
    // Tokens from the position on; never below 1 for a text that is not empty.
    int remainCount() const { return CountFrom(m_Pos); }

private:
    std::string_view splitChars() const;
    std::size_t GetNextSpliterPos(std::size_t startPos) const;
    int CountFrom(std::size_t pos) const;

    std::string m_Str;
    std::size_t m_Pos = 0;
    mutable std::optional<int> m_Count;
    std::string_view m_SplitChars = DEFAULT_SPLIT;
    // When not 0, the only separator.
    char m_CustomSplit = 0;
    bool m_IsBound = false;
};

} // namespace Brell
