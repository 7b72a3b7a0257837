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
inline constexpr int HeaderLengthLong = 9;

// Appends the decompressed bytes of `block` (header included) to `out`. The output grows as bytes are decoded, so a
// header that claims a huge size costs nothing until the data backs it. Returns the decompressed size.
std::size_t Decompress(std::span<const std::uint8_t> block, std::vector<std::uint8_t>& out);

} // namespace QuickLZ

// The compressed server messages: byte 0 is the message id, the block follows.
namespace QuickLZForDrune {

// Replaces `out` with the id byte followed by the decompressed body: a message laid out like an uncompressed one.
void decompress(std::span<const std::uint8_t> message, std::vector<std::uint8_t>& out);

} // namespace QuickLZForDrune

} // namespace DruneEngine
