#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// Hexadecimal text, checksums and forgiving number parsing.
namespace DruneEngine::StringUtil {

// Two upper-case digits for each byte.
std::string BytesToString(std::span<const std::uint8_t> bytes);

// 32 upper-case digits. A checksum, not a protection against tampering.
std::string GetMD5String(std::string_view text);
// Empty when the file cannot be read.
std::string GetMD5File(const std::filesystem::path& path);

// 0 when the text is no number or the number does not fit. The fractional forms skip "," between digit groups.
std::int32_t StringToInt(std::string_view text);
std::int64_t StringToLong(std::string_view text);
float StringToFloat(std::string_view text);
double StringToDouble(std::string_view text);

} // namespace DruneEngine::StringUtil
