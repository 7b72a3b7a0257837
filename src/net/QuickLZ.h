#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace DruneEngine {

// Expands blocks of the fast LZ format (levels 1 and 3) that server messages and list-server replies carry.
// Every read and every match is checked against the input and the output written so far; a damaged block throws
// std::invalid_argument (unsupported level) or std::out_of_range (anything that leaves the data), and the output then
// holds what was decoded before the fault.
namespace QuickLZ {

inline constexpr int HeaderLengthShort = 3;

// Appends the decompressed bytes of `block` (header included) to `out`. The output grows as bytes are decoded, so a
// header that claims a huge size costs nothing until the data backs it. Returns the decompressed size.
std::size_t Decompress(std::span<const std::uint8_t> block, std::vector<std::uint8_t>& out);

} // namespace QuickLZ

// The compressed server messages: byte 0 is the message id, the block follows.
namespace QuickLZForDrune {

// The version of the format and its parameters.
inline constexpr int QLZ_VERSION_MAJOR = 1;
inline constexpr int QLZ_VERSION_MINOR = 5;
inline constexpr int QLZ_VERSION_REVISION = 0;
inline constexpr int QLZ_STREAMING_BUFFER = 0;
inline constexpr int QLZ_MEMORY_SAFE = 0;
inline constexpr int HASH_VALUES = 4096;
inline constexpr int MINOFFSET = 2;
inline constexpr int UNCONDITIONAL_MATCHLEN = 6;
inline constexpr int UNCOMPRESSED_END = 4;
inline constexpr int CWORD_LEN = 4;
inline constexpr int DEFAULT_HEADERLEN = 9;
inline constexpr int QLZ_POINTERS_1 = 1;
inline constexpr int QLZ_POINTERS_3 = 16;

// The length of the block's header in `source` (a whole message): 9 or 3. Throws std::out_of_range without one.
int headerLen(std::span<const std::uint8_t> source);
// The decompressed size that the header of the block in `source` claims. Throws when the header is cut or negative.
std::int64_t sizeDecompressed(std::span<const std::uint8_t> source);

// Replaces `out` with the id byte followed by the decompressed body: a message laid out like an uncompressed one.
void decompress(std::span<const std::uint8_t> message, std::vector<std::uint8_t>& out);

} // namespace QuickLZForDrune

} // namespace DruneEngine
