#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Turns the key texts of all tables into 32-bit codes: a hash bucket in the low bits, and above them the text's place
// among those that share the bucket. Code 0 stands for no text. Any thread.
namespace Brell::TableStringDB {

constexpr int SUB_INDEX_SHFIT_COUNT = 26;
constexpr std::uint32_t SUB_HASH_MASK = (1u << SUB_INDEX_SHFIT_COUNT) - 1;
constexpr std::size_t SUB_INDEX_COUNT = 64;

// Registers a key while its table is parsed.
std::uint32_t GenHashCode(std::string_view str);
// The code to look a key up by. A text that was never registered may get another's code.
std::uint32_t GetHashCode(std::string_view str);
// Logs an error and gives the empty text for an unknown code.
std::string GetStr(std::uint32_t code);

// Forgets the texts that have their bucket to themselves: their codes stay, but GetStr no longer knows them.
void CleanTemp();
void CleanAll();

} // namespace Brell::TableStringDB
