/*
 * Cuts a bound text into tokens at separator characters and turns them into numbers, with one
 * cursor that each read moves on. SetStr copies the text and puts the cursor back to the start.
 * The numeric reads take a token, split off its sign and add up its bytes as decimal digits.
 */
#include "foundation/values/ParamReader.h"

#include <algorithm>

namespace Brell {
namespace {

struct SignedDigits {
    bool isNegative = false;
    std::string_view digits;
};

// Blanks before the number are skipped; the first blank after that ends it.
SignedDigits SplitSign(std::string_view token)
{
    // For a token of blanks alone the search gives npos, which min turns into the length, so no
    // digits remain and the number is 0.
    token.remove_prefix(std::min(token.find_first_not_of(' '), token.size()));
    const bool isNegative = token.starts_with('-');
    if (isNegative || token.starts_with('+'))
        token.remove_prefix(1);
    return {isNegative, token.substr(0, token.find(' '))};
}

int DigitValue(char c)
{
    // Unsigned, so that a byte above 127 has the same value whether or not char is signed.
    return static_cast<unsigned char>(c) - '0';
}

} // namespace

void ParamReader::SetStr(std::string_view str, char splitChar)
{
    SetStr(str, DEFAULT_SPLIT);
    // Set after the call, which puts it back to 0.
    m_CustomSplit = splitChar;
}

void ParamReader::SetStr(std::string_view str, std::string_view splitChars)
{
    m_Str.assign(str);
    m_Pos = 0;
    m_Count.reset();
    m_SplitChars = splitChars.data() ? splitChars : DEFAULT_SPLIT;
    m_CustomSplit = 0;
    m_IsBound = true;
}

std::int32_t ParamReader::ReadInt()
{
    return static_cast<std::int32_t>(ReadInt64());
}

std::int64_t ParamReader::ReadInt64()
{
    const auto [isNegative, digits] = SplitSign(ReadToken());
    // Unsigned, so that overflow wraps instead of being undefined. A '.' is worth -2 here: "1.5"
    // goes 1, 8, 85.
    std::uint64_t value = 0;
    for (const char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(DigitValue(c));
    return static_cast<std::int64_t>(isNegative ? 0 - value : value);
}

float ParamReader::ReadFloat()
{
    const auto [isNegative, digits] = SplitSign(ReadToken());
    float sum = 0;
    float scale = 1;
    bool isFraction = false;
    for (const char c : digits) {
        // A further point changes nothing: "1.2.3" reads as about 1.23.
        if (c == '.') {
            isFraction = true;
        } else if (isFraction) {
            scale *= 0.1f;
            sum += scale * static_cast<float>(DigitValue(c));
        } else {
            sum = sum * 10 + static_cast<float>(DigitValue(c));
        }
    }
    return isNegative ? -sum : sum;
}

std::string_view ParamReader::ReadToken()
{
    if (!HasData())
        return {};
    const std::size_t end = GetNextSpliterPos(m_Pos);
    const std::string_view token = std::string_view(m_Str).substr(m_Pos, end - m_Pos);
    // After the "a" of "a," this equals the length, so HasData is false although Count gives 2.
    m_Pos = end + 1;
    return token;
}

// On failure the cursor stays where the search stopped, not where it was before.
bool ParamReader::SkipTo(int index)
{
    if (index < 0 || !m_IsBound)
        return false;
    m_Pos = 0;
    for (int token = 0; token < index; ++token) {
        const std::size_t separator = GetNextSpliterPos(m_Pos);
        if (separator == m_Pos || separator == m_Str.size())
            return false;
        m_Pos = separator + 1;
    }
    return true;
}

int ParamReader::Count() const
{
    if (!m_Count)
        m_Count = CountFrom(0);
    return *m_Count;
}

std::string_view ParamReader::splitChars() const
{
    // Built on each call, since a stored view of m_CustomSplit would point into the old reader
    // after a copy.
    return m_CustomSplit != 0 ? std::string_view(&m_CustomSplit, 1) : m_SplitChars;
}

std::size_t ParamReader::GetNextSpliterPos(std::size_t startPos) const
{
    // The end of the text acts as a last separator, also for a start beyond it.
    return std::min(m_Str.find_first_of(splitChars(), startPos), m_Str.size());
}

int ParamReader::CountFrom(std::size_t pos) const
{
    if (m_Str.empty())
        return 0;
    int count = 1;
    for (pos = GetNextSpliterPos(pos); pos < m_Str.size(); pos = GetNextSpliterPos(pos + 1))
        ++count;
    return count;
}

} // namespace Brell
