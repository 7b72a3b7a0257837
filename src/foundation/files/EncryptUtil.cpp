/*
 * Encrypts, digests and encodes texts and bytes through OpenSSL's EVP interface. The ciphers meet
 * in Transform; the public pairs differ in algorithm, in how key and IV are brought to length, and
 * in the text form around the raw bytes. Encrypting encodes last, and decrypting undoes that
 * encoding first. Checks go through Require, which throws CryptoError, and the DES pair alone
 * turns that into a fixed text.
 */
#include "foundation/files/EncryptUtil.h"

#include "base/Format.h"
#include "base/Text.h"

#include <fmt/ranges.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <charconv>
#include <memory>

namespace Brell::EncryptUtil {
namespace {

// Also the length of a CBC IV and of a 128-bit key; twice it is a 256-bit key.
constexpr std::size_t AesBlock = 16;
constexpr std::size_t DesBlock = 8;

// EVP_CipherInit_ex takes these very numbers, and Transform casts to them, so they must stay.
enum class Direction { Decrypt = 0, Encrypt = 1 };

template <auto Free>
struct Freer {
    void operator()(auto* object) const { Free(object); }
};

template <typename T, auto Free>
using Owned = std::unique_ptr<T, Freer<Free>>;

void Require(bool condition, const char* problem)
{
    if (!condition) {
        // OpenSSL queues its errors per thread; entries left here would look like errors of later
        // calls.
        ERR_clear_error();
        throw CryptoError(problem);
    }
}

Bytes Fitted(std::string_view text, std::size_t size, char padding)
{
    Bytes bytes(text.begin(), text.end());
    bytes.resize(size, static_cast<std::uint8_t>(padding));
    return bytes;
}

// OpenSSL gets key and IV as bare pointers, so the callers must make each as long as the cipher
// reads. ECB reads no IV and may pass an empty one.
Bytes Transform(const EVP_CIPHER* cipher, Direction direction, ByteSpan input, ByteSpan key, ByteSpan iv)
{
    const Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    Require(context && cipher &&
                EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), static_cast<int>(direction)),
            "the cipher is not available");
    // Padding can add up to one block. Encrypting 20 bytes with AES gives a body of 16 and a tail
    // of 16, and the buffer is then cut to 32.
    Bytes output(input.size() + EVP_MAX_BLOCK_LENGTH);
    int body = 0;
    int tail = 0;
    // The final call writes the padded last block when encrypting. When decrypting it checks and
    // strips the padding, and fails if the input was not whole blocks.
    Require(EVP_CipherUpdate(context.get(), output.data(), &body, input.data(), static_cast<int>(input.size())) &&
                EVP_CipherFinal_ex(context.get(), output.data() + body, &tail),
            "the data is damaged or was encrypted with another key");
    output.resize(static_cast<std::size_t>(body) + static_cast<std::size_t>(tail));
    return output;
}

Bytes TransformSave(Direction direction, std::string_view input, std::string_view keyVal, std::string_view ivVal)
{
    return Transform(EVP_aes_128_cbc(), direction, AsBytes(input), FormatByte(keyVal), FormatByte(ivVal));
}

Bytes TransformAes256(Direction direction, ByteSpan input, std::string_view keyVal, std::string_view ivVal)
{
    return Transform(EVP_aes_256_cbc(), direction, input, Fitted(keyVal, 2 * AesBlock, ' '),
                     Fitted(ivVal, AesBlock, ' '));
}

Bytes TransformEcb(Direction direction, ByteSpan input, std::string_view key)
{
    // TransformAes256 pads with blanks instead, so a short key gives other key bytes there;
    // changing either padding makes existing ciphertexts unreadable.
    return Transform(EVP_aes_128_ecb(), direction, input, Fitted(key, AesBlock, '\0'), {});
}

// DES is in the legacy provider, which gets a context of its own so that the process's other ciphers stay as they are.
Bytes TransformDes(Direction direction, ByteSpan input, std::string_view keyVal, std::string_view ivVal)
{
    // Both go on uncut and the cipher reads 8 bytes of each, so a shorter one would be read past
    // its end.
    Require(keyVal.size() >= DesBlock && ivVal.size() >= DesBlock, "the key or the IV is too short");
    // These three are destroyed in reverse order: the cipher, its provider, then the library
    // context that both belong to.
    const Owned<OSSL_LIB_CTX, OSSL_LIB_CTX_free> library(OSSL_LIB_CTX_new());
    Require(library != nullptr, "the cipher is not available");
    const Owned<OSSL_PROVIDER, OSSL_PROVIDER_unload> legacy(OSSL_PROVIDER_load(library.get(), "legacy"));
    // If the provider did not load, this finds no cipher, and Transform throws for the null.
    const Owned<EVP_CIPHER, EVP_CIPHER_free> cipher(EVP_CIPHER_fetch(library.get(), "DES-CBC", nullptr));
    return Transform(cipher.get(), direction, input, AsBytes(keyVal), AsBytes(ivVal));
}

// The enum value is the index, so the names must keep the order of Hash: Sha256 is 2 and gives the
// third. A value outside the enum throws std::out_of_range.
const char* NameOf(Hash hash)
{
    constexpr std::array Names{"MD5", "SHA1", "SHA256", "SHA384", "SHA512"};
    return Names.at(static_cast<std::size_t>(hash));
}

std::string HmacText(Hash hash, std::string_view value, std::string_view keyVal)
{
    return ToHexString(Hmac(hash, AsBytes(value), AsBytes(keyVal)));
}

std::uint8_t ParseHexByte(std::string_view digits)
{
    std::uint8_t byte = 0;
    const char* const last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, byte, 16);
    // Parsing stops at the first character that is no digit, so "1G" reads 1 and is refused here,
    // as are an empty text and "100", which overflows a byte. A single "F" gives 15.
    Require(error == std::errc() && end == last, "the text is not hexadecimal");
    return byte;
}

} // namespace

std::string AesStr(std::string_view value, std::string_view keyVal, std::string_view ivVal)
{
    return Base64(AsText(TransformSave(Direction::Encrypt, value, keyVal, ivVal)));
}

std::string UnAesStr(std::string_view value, std::string_view keyVal, std::string_view ivVal)
{
    return std::string(AsText(TransformSave(Direction::Decrypt, UnBase64(value), keyVal, ivVal)));
}

// Both directions of the save form derive key and IV here, so any change to a step makes existing
// saves unreadable. For example, "0123456789" becomes "MDEyMzQ1Njc4OQ==" and then
// "MDEYMZQ1NJC4OQ==", exactly 16 characters; 9 bytes would give only 12 and throw.
Bytes FormatByte(std::string_view text)
{
    const std::string encoded = Base::ToUpper(Base64(text));
    Require(encoded.size() >= AesBlock, "the key or the IV is too short");
    return Bytes(encoded.begin(), encoded.begin() + AesBlock);
}

Bytes AesByte(ByteSpan data, std::string_view keyVal, std::string_view ivVal)
{
    return TransformAes256(Direction::Encrypt, data, keyVal, ivVal);
}

Bytes UnAesByte(ByteSpan data, std::string_view keyVal, std::string_view ivVal)
{
    return TransformAes256(Direction::Decrypt, data, keyVal, ivVal);
}

std::string AesStr_EPHU(std::string_view text, std::string_view key, std::string_view)
{
    return ToHexString(TransformEcb(Direction::Encrypt, AsBytes(text), key));
}

std::string UnAesStr_EPHU(std::string_view data, std::string_view keyVal, std::string_view)
{
    return std::string(AsText(TransformEcb(Direction::Decrypt, StrToHexByte(data), keyVal)));
}

std::string Des(std::string_view value, std::string_view keyVal, std::string_view ivVal)
{
    // Only CryptoError becomes the fixed text; other exceptions pass through. A caller can tell
    // failure from success only by comparing the text.
    try {
        const Bytes encrypted = TransformDes(Direction::Encrypt, AsBytes(value), keyVal, ivVal);
        return fmt::format("{:02X}", fmt::join(encrypted, "-"));
    } catch (const CryptoError&) {
        return "转换出错！";
    }
}

std::string UnDes(std::string_view value, std::string_view keyVal, std::string_view ivVal)
{
    // Parsing stands inside the try, so malformed hexadecimal gives the fixed text too.
    try {
        Bytes encrypted;
        for (const std::string_view pair : Base::Split(value, '-'))
            encrypted.push_back(ParseHexByte(pair));
        return std::string(AsText(TransformDes(Direction::Decrypt, encrypted, keyVal, ivVal)));
    } catch (const CryptoError&) {
        return "解密出错！";
    }
}

Bytes Digest(Hash hash, ByteSpan data)
{
    Bytes digest(EVP_MAX_MD_SIZE);
    std::size_t size = 0;
    Require(EVP_Q_digest(nullptr, NameOf(hash), nullptr, data.data(), data.size(), digest.data(), &size),
            "the digest is not available");
    digest.resize(size);
    return digest;
}

Bytes Hmac(Hash hash, ByteSpan data, ByteSpan key)
{
    // A null key would mean "the previous one" to the library.
    const void* const keyData = key.empty() ? static_cast<const void*>("") : key.data();
    Bytes digest(EVP_MAX_MD_SIZE);
    std::size_t size = 0;
    Require(EVP_Q_mac(nullptr, "HMAC", nullptr, NameOf(hash), nullptr, keyData, key.size(), data.data(), data.size(),
                      digest.data(), digest.size(), &size),
            "the digest is not available");
    digest.resize(size);
    return digest;
}

std::string HashAlgorithmBase(Hash hash, std::string_view source)
{
    return ToHexString(Digest(hash, AsBytes(source)));
}

std::string Md532(std::string_view value)
{
    return HashAlgorithmBase(Hash::Md5, value);
}

std::string Md532(std::string_view value, std::string_view salt)
{
    // An empty salt still adds the brackets, so the result differs from the digest of the value
    // alone.
    return Md532(fmt::format("{}『{}』", value, salt));
}

std::string Sha1(std::string_view value)
{
    return HashAlgorithmBase(Hash::Sha1, value);
}

std::string Sha256(std::string_view value)
{
    return HashAlgorithmBase(Hash::Sha256, value);
}

std::string Sha512(std::string_view value)
{
    return HashAlgorithmBase(Hash::Sha512, value);
}

std::string HmacMd5(std::string_view value, std::string_view keyVal)
{
    return HmacText(Hash::Md5, value, keyVal);
}

std::string HmacSha1(std::string_view value, std::string_view keyVal)
{
    return HmacText(Hash::Sha1, value, keyVal);
}

std::string HmacSha256(std::string_view value, std::string_view keyVal)
{
    return HmacText(Hash::Sha256, value, keyVal);
}

std::string HmacSha384(std::string_view value, std::string_view keyVal)
{
    return HmacText(Hash::Sha384, value, keyVal);
}

std::string HmacSha512(std::string_view value, std::string_view keyVal)
{
    return HmacText(Hash::Sha512, value, keyVal);
}

std::string Base64(std::string_view value)
{
    // Four characters for every three bytes begun, and one for the terminating zero the library
    // writes. Four bytes need 9, and the resize to the returned 8 drops the zero.
    Bytes encoded((value.size() + 2) / 3 * 4 + 1);
    encoded.resize(EVP_EncodeBlock(encoded.data(), AsBytes(value).data(), static_cast<int>(value.size())));
    return std::string(AsText(encoded));
}

std::string UnBase64(std::string_view value)
{
    std::string text(value);
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // The library reads '=' as zero bits wherever it stands, and counts it in the result.
    const std::size_t digits = std::min(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"), text.size());
    const std::string_view padding = std::string_view(text).substr(digits);
    // The padding is everything from the first character outside the alphabet, so "ab=c" has "=c"
    // and is refused.
    Require(text.size() % 4 == 0 && (padding.empty() || padding == "=" || padding == "=="), "the text is not Base64");

    Bytes decoded(text.size() / 4 * 3);
    Require(EVP_DecodeBlock(decoded.data(), AsBytes(text).data(), static_cast<int>(text.size())) >= 0,
            "the text is not Base64");
    // The library counts the padding as decoded bytes: "TWE=" gives 3, and taking off one leaves
    // "Ma".
    return std::string(AsText(decoded).substr(0, decoded.size() - padding.size()));
}

std::string Base64Encrypt(std::string_view value)
{
    return Base64(value);
}

std::string Base64Decrypt(std::string_view ciphervalue)
{
    return UnBase64(ciphervalue);
}

std::string ToHexString(ByteSpan bytes)
{
    return fmt::format("{:02X}", fmt::join(bytes, ""));
}

std::string Bytes2Str(ByteSpan source, std::string_view formatStr)
{
    std::string text;
    for (const std::uint8_t byte : source)
        text += Base::Format(formatStr, byte);
    return text;
}

Bytes StrToHexByte(std::string_view hexString)
{
    const std::string digits = Base::ReplaceAll(hexString, " ", "");
    Bytes bytes;
    // The last substr may hold one digit: "ABC" gives the bytes AB and 0C.
    for (std::size_t at = 0; at < digits.size(); at += 2)
        bytes.push_back(ParseHexByte(std::string_view(digits).substr(at, 2)));
    return bytes;
}

Bytes Str2Bytes(std::string_view source)
{
    const std::string digits = Base::ReplaceAll(source, " ", "");
    // Blanks go first so that only digits are counted: "A BC" has 3, is cut to 2 and gives the
    // byte AB.
    return StrToHexByte(std::string_view(digits).substr(0, digits.size() / 2 * 2));
}

} // namespace Brell::EncryptUtil
