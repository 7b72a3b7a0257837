#pragma once

#include "foundation/Bytes.h"

#include <stdexcept>
#include <string>

// Ciphers, digests and byte encodings. Texts are UTF-8, and hexadecimal output is upper-case. Any thread.
namespace Brell::EncryptUtil {

// Malformed input, an unfit key, or a ciphertext that was made with another key. It never quotes a key.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The form of the save files: AES-128-CBC as Base64, key and IV derived by FormatByte.

std::string AesStr(std::string_view value, std::string_view keyVal, std::string_view ivVal);
std::string UnAesStr(std::string_view value, std::string_view keyVal, std::string_view ivVal);
// The first 16 characters of the text's Base64 form, in upper case. The text needs 10 bytes or more.
Bytes FormatByte(std::string_view text);

// Other ciphers, all with PKCS#7 padding

// AES-256-CBC; key and IV are cut or padded with blanks to 32 and 16 bytes.
Bytes AesByte(ByteSpan data, std::string_view keyVal, std::string_view ivVal);
Bytes UnAesByte(ByteSpan data, std::string_view keyVal, std::string_view ivVal);
// AES-128-ECB as hexadecimal; the key is cut or padded with zeros to 16 bytes, and the IV plays no part.
std::string AesStr_EPHU(std::string_view text, std::string_view key, std::string_view iv = {});
std::string UnAesStr_EPHU(std::string_view data, std::string_view keyVal, std::string_view iv = {});
// DES-CBC as "1A-2B-...", with the first 8 bytes of key and IV. A failure gives a fixed error text instead of throwing.
std::string Des(std::string_view value, std::string_view keyVal, std::string_view ivVal);
std::string UnDes(std::string_view value, std::string_view keyVal, std::string_view ivVal);

// Digests

enum class Hash { Md5, Sha1, Sha256, Sha384, Sha512 };

Bytes Digest(Hash hash, ByteSpan data);
Bytes Hmac(Hash hash, ByteSpan data, ByteSpan key);

// The rest give hexadecimal text.
std::string HashAlgorithmBase(Hash hash, std::string_view source);
std::string Md532(std::string_view value);
std::string Md532(std::string_view value, std::string_view salt);
std::string Sha1(std::string_view value);
std::string Sha256(std::string_view value);
std::string Sha512(std::string_view value);
std::string HmacMd5(std::string_view value, std::string_view keyVal);
std::string HmacSha1(std::string_view value, std::string_view keyVal);
std::string HmacSha256(std::string_view value, std::string_view keyVal);
std::string HmacSha384(std::string_view value, std::string_view keyVal);
std::string HmacSha512(std::string_view value, std::string_view keyVal);

// Encodings

std::string Base64(std::string_view value);
// Skips white space.
std::string UnBase64(std::string_view value);
// The platform's text encoding is UTF-8, so these two are the same as the two above.
std::string Base64Encrypt(std::string_view value);
std::string Base64Decrypt(std::string_view ciphervalue);

std::string ToHexString(ByteSpan bytes);
// Each byte through a pattern such as "{0:x2}".
std::string Bytes2Str(ByteSpan source, std::string_view formatStr);
// Both skip blanks. A leftover digit is a byte of its own to the first, and is dropped by the second.
Bytes StrToHexByte(std::string_view hexString);
Bytes Str2Bytes(std::string_view source);

} // namespace Brell::EncryptUtil
