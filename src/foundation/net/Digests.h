#pragma once

#include "foundation/Bytes.h"

#include <string>

// Digests and encodings in the forms that web services expect. Hexadecimal output is lower-case.
namespace Brell::Helper {

Bytes ComputeMD5(ByteSpan buffer);
// The empty text gives the empty text, not its digest.
std::string ComputeMD5(std::string_view input);
// Both write the bytes as hexadecimal.
std::string ConvertMD5String(ByteSpan md5);
std::string MD5BytesToString(ByteSpan data);

// As Base64, or else as hexadecimal.
std::string HMACSHA1Text(std::string_view text, std::string_view key, bool isBase64 = true);

// Escapes every byte but letters, digits, '-', '_' and '.'. A blank comes out as an escaped '+'.
std::string PHPUrlEncode(std::string_view value);

} // namespace Brell::Helper
