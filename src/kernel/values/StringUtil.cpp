/*
 * Turns bytes into hexadecimal text, computes MD5 checksums through OpenSSL and parses numbers
 * with 0 as the fallback. Both checksum functions feed an Md5 object and take its result from
 * Finish, which formats it with BytesToString.
 */
#include "kernel/values/StringUtil.h"

#include "base/Parse.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>

namespace DruneEngine::StringUtil {
namespace {

// Any failed step clears m_IsGood, which turns later steps into no-ops, so callers need to look
// only at the result of Finish.
class Md5 {
public:
    Md5() : m_IsGood(m_Context && EVP_DigestInit_ex(m_Context.get(), EVP_md5(), nullptr) == 1) {}

    void Add(std::string_view bytes)
    {
        m_IsGood = m_IsGood && EVP_DigestUpdate(m_Context.get(), bytes.data(), bytes.size()) == 1;
    }

    // Empty when the system does not offer the digest.
    std::string Finish()
    {
        std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
        unsigned length = 0;
        if (!m_IsGood || EVP_DigestFinal_ex(m_Context.get(), digest.data(), &length) != 1)
            return {};
        return BytesToString(std::span(digest).first(length));
    }

private:
    // Must stay declared before m_IsGood, whose initializer already uses the context.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> m_Context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
    bool m_IsGood;
};

template <class T>
T ParseGrouped(std::string_view text)
{
    std::string digits(text);
    // Commas go wherever they stand: "1,234.5" parses as 1234.5, and "1,2" as 12.
    std::erase(digits, ',');
    const T number = Base::Parse<T>(digits).value_or(0);
    // Keeps infinities and NaN away from callers.
    return std::isfinite(number) ? number : 0;
}

} // namespace

std::string BytesToString(std::span<const std::uint8_t> bytes)
{
    return fmt::format("{:02X}", fmt::join(bytes, ""));
}

std::string GetMD5String(std::string_view text)
{
    Md5 digest;
    digest.Add(text);
    return digest.Finish();
}

std::string GetMD5File(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    Md5 digest;
    std::array<char, 16384> block{};
    // A short last read fails the stream but its bytes still count: 20000 bytes arrive as 16384
    // and then 3616. A file that did not open skips the loop without reaching eof, which gives the
    // empty result below.
    while (file) {
        file.read(block.data(), block.size());
        digest.Add({block.data(), static_cast<std::size_t>(file.gcount())});
    }
    return file.eof() ? digest.Finish() : std::string();
}

std::int32_t StringToInt(std::string_view text)
{
    return Base::Parse<std::int32_t>(text).value_or(0);
}

std::int64_t StringToLong(std::string_view text)
{
    return Base::Parse<std::int64_t>(text).value_or(0);
}

float StringToFloat(std::string_view text)
{
    return ParseGrouped<float>(text);
}

double StringToDouble(std::string_view text)
{
    return ParseGrouped<double>(text);
}

} // namespace DruneEngine::StringUtil
