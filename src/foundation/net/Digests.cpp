/*
 * Wraps the hash functions of EncryptUtil and writes their bytes as text. The text overloads end
 * in ConvertMD5String, which does not depend on the digest's length and so serves HMAC-SHA1 as
 * well.
 */
#include "foundation/net/Digests.h"

#include "base/Text.h"
#include "foundation/files/EncryptUtil.h"

#include <fmt/format.h>

namespace Brell::Helper {

Bytes ComputeMD5(ByteSpan buffer)
{
    return EncryptUtil::Digest(EncryptUtil::Hash::Md5, buffer);
}

std::string ComputeMD5(std::string_view input)
{
    return input.empty() ? std::string() : ConvertMD5String(ComputeMD5(AsBytes(input)));
}

std::string ConvertMD5String(ByteSpan md5)
{
    return Base::ToLower(EncryptUtil::ToHexString(md5));
}

std::string MD5BytesToString(ByteSpan data)
{
    return ConvertMD5String(data);
}

std::string HMACSHA1Text(std::string_view text, std::string_view key, bool isBase64)
{
    const Bytes digest = EncryptUtil::Hmac(EncryptUtil::Hash::Sha1, AsBytes(text), AsBytes(key));
    return isBase64 ? EncryptUtil::Base64(AsText(digest)) : ConvertMD5String(digest);
}

std::string PHPUrlEncode(std::string_view value)
{
    std::string encoded;
    // Works byte by byte, so a UTF-8 character becomes several escapes: "a b~" gives "a%2Bb%7E",
    // and an e with an acute accent gives "%C3%A9". The cast to an unsigned byte keeps values
    // above 127 from being formatted as negative numbers.
    for (const char c : value) {
        const bool isAlphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (isAlphanumeric || c == '-' || c == '_' || c == '.')
            encoded += c;
        else
            encoded += fmt::format("%{:02X}", static_cast<std::uint8_t>(c == ' ' ? '+' : c));
    }
    return encoded;
}

} // namespace Brell::Helper
