/*
 * Packs integers into few bytes in two ways, and keeps a growing byte queue and a file loader
 * beside them. Both encodings apply zigzag first, so that small negative numbers stay short.
 * CompressInt then writes the fewest big-endian bytes, and the caller must keep the count, because
 * the bytes don't hold it. VarInt writes groups of 7 bits, lowest first, with a high bit that says
 * whether more follow. The encoders, and the VarInt decoders, return the bytes used, or 0 on
 * failure.
 */
#include "net/Codecs.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace DruneEngine {

namespace {

// A count of 0 doesn't fit either. The sum is made in size_t, where two large int values can't
// overflow.
bool Fits(std::size_t size, int startPos, int count)
{
    return startPos >= 0 && count > 0 && static_cast<std::size_t>(startPos) + static_cast<std::size_t>(count) <= size;
}

// The smallest byte count whose threshold lies strictly above `z`.
template <std::size_t N>
int ByteCount(std::uint64_t z, const std::array<std::uint64_t, N>& thresholds)
{
    // The thresholds must ascend, as the first one above `z` decides. A value that reaches the
    // last one needs one byte more than there are thresholds: 4 for three, 8 for seven.
    for (std::size_t i = 0; i < N; ++i) {
        if (z < thresholds[i])
            return static_cast<int>(i) + 1;
    }
    return static_cast<int>(N) + 1;
}

constexpr std::array<std::uint64_t, 3> Thresholds32{CompressInt::UInt1Max, CompressInt::UInt2Max,
                                                    CompressInt::UInt3Max};
constexpr std::array<std::uint64_t, 7> Thresholds64{CompressInt::UInt1Max, CompressInt::UInt2Max, CompressInt::UInt3Max,
                                                    CompressInt::UInt4Max, CompressInt::UInt5Max, CompressInt::UInt6Max,
                                                    CompressInt::UInt7Max};

// Writes the whole number or nothing: without room for `count` bytes it returns 0 and leaves the
// buffer alone.
int WriteCompressed(std::span<std::uint8_t> buf, int startPos, std::uint64_t z, int count)
{
    if (startPos < 0 || static_cast<std::size_t>(startPos) >= buf.size() || !Fits(buf.size(), startPos, count))
        return 0;
    CompressInt::WriteUInt(buf, startPos, z, count);
    return count;
}

constexpr std::uint8_t MoreBit = 0x80;
constexpr std::uint8_t GroupMask = 0x7F;

// Puts out 7 bits at a time, lowest first, with the high bit set on all bytes but the last: 300
// becomes AC 02. It doesn't check the room, so the callers make sure of the longest encoding
// beforehand.
int EncodeUnsigned(std::span<std::uint8_t> dest, std::uint64_t value)
{
    int used = 0;
    while (value >= MoreBit) {
        dest[static_cast<std::size_t>(used++)] = static_cast<std::uint8_t>(value | MoreBit);
        value >>= 7;
    }
    dest[static_cast<std::size_t>(used++)] = static_cast<std::uint8_t>(value);
    return used;
}

// Decodes up to `maxGroups` groups of the first `len` bytes; 0 when the number does not end within them.
int DecodeUnsigned(std::span<const std::uint8_t> buff, int len, int maxGroups, std::uint64_t& value)
{
    // On a return of 0 this still holds the groups read so far, and DecodeVarInt32 relies on that.
    value = 0;
    const int limit = std::min(len, maxGroups);
    for (int i = 0; i < limit; ++i) {
        const std::uint8_t byte = buff[static_cast<std::size_t>(i)];
        value |= static_cast<std::uint64_t>(byte & GroupMask) << (7 * i);
        if ((byte & MoreBit) == 0)
            return i + 1;
    }
    return 0;
}

// Accepts an input whose first byte is a whole number, one of at least the longest encoding, or
// one whose last byte closes a number. It also guarantees that `len` bytes exist, so the decoding
// loops can index without further checks.
bool CanDecode(std::span<const std::uint8_t> buff, int len)
{
    if (len <= 0 || buff.size() < static_cast<std::size_t>(len))
        return false;
    // A number that is still open at the end of a short input is incomplete.
    return buff[0] < MoreBit || len >= VarInt::kMaxVarintBytes ||
           (buff[static_cast<std::size_t>(len) - 1] & MoreBit) == 0;
}

} // namespace

void CompressInt::WriteUInt(std::span<std::uint8_t> buf, int startPos, std::uint64_t value, int count)
{
    if (!Fits(buf.size(), startPos, count))
        return;
    const auto start = static_cast<std::size_t>(startPos);
    // Fills from the last byte backwards, which puts the highest byte first: 0x0102 in two bytes
    // becomes 01 02. Bits beyond `count` bytes are dropped.
    for (auto i = static_cast<std::size_t>(count); i-- > 0;) {
        buf[start + i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

std::uint64_t CompressInt::ReadUInt(std::span<const std::uint8_t> buf, int startPos, int count)
{
    // A range outside the buffer reads as 0, which the caller can't tell from a stored 0.
    if (!Fits(buf.size(), startPos, count))
        return 0;
    std::uint64_t value = 0;
    for (const std::uint8_t byte : buf.subspan(static_cast<std::size_t>(startPos), static_cast<std::size_t>(count)))
        value = value << 8 | byte;
    return value;
}

int CompressInt::WriteInt32(std::span<std::uint8_t> buf, int startPos, std::int32_t value)
{
    const std::uint32_t z = ZigZagEncode32(value);
    return WriteCompressed(buf, startPos, z, ByteCount(z, Thresholds32));
}

int CompressInt::WriteInt64(std::span<std::uint8_t> buf, int startPos, std::int64_t value)
{
    const std::uint64_t z = ZigZagEncode64(value);
    return WriteCompressed(buf, startPos, z, ByteCount(z, Thresholds64));
}

std::int32_t CompressInt::ReadInt32(std::span<const std::uint8_t> buf, int startPos, int len)
{
    // `len` must be the count that WriteInt32 returned. Anything outside 1 to 3 is read as 4
    // bytes.
    const int count = len >= 1 && len <= 3 ? len : 4;
    return ZigZagDecode32(static_cast<std::uint32_t>(ReadUInt(buf, startPos, count)));
}

std::int64_t CompressInt::ReadInt64(std::span<const std::uint8_t> buf, int startPos, int len)
{
    const int count = len >= 1 && len <= 7 ? len : 8;
    return ZigZagDecode64(ReadUInt(buf, startPos, count));
}

int VarInt::EncodeVarInt32(std::span<std::uint8_t> dest, int len, std::int32_t value)
{
    // Asks for the room of the longest encoding even when the value needs less, because
    // EncodeUnsigned writes unchecked.
    if (len < kMaxVarint32Bytes || dest.size() < static_cast<std::size_t>(kMaxVarint32Bytes))
        return 0;
    return EncodeUnsigned(dest, CompressInt::ZigZagEncode32(value));
}

int VarInt::EncodeVarInt64(std::span<std::uint8_t> dest, int len, std::int64_t value)
{
    if (len < kMaxVarintBytes || dest.size() < static_cast<std::size_t>(len))
        return 0;
    return EncodeUnsigned(dest, CompressInt::ZigZagEncode64(value));
}

int VarInt::DecodeVarInt32(std::span<const std::uint8_t> buff, int len, std::int32_t& value)
{
    if (!CanDecode(buff, len))
        return 0;
    std::uint64_t raw = 0;
    // `raw` keeps its groups even when this returns 0, so the search below only has to find where
    // the number ends.
    int used = DecodeUnsigned(buff, len, kMaxVarint32Bytes, raw);
    if (used == 0) {
        // A longer encoding of a 32-bit value: its upper groups are skipped.
        for (int i = kMaxVarint32Bytes; i < std::min(len, kMaxVarintBytes) && used == 0; ++i) {
            if ((buff[static_cast<std::size_t>(i)] & MoreBit) == 0)
                used = i + 1;
        }
        if (used == 0)
            return 0;
    }
    // The cast keeps the low 32 bits. On failure this line isn't reached, so `value` stays as it
    // was.
    value = CompressInt::ZigZagDecode32(static_cast<std::uint32_t>(raw));
    return used;
}

int VarInt::DecodeVarInt64(std::span<const std::uint8_t> buff, int len, std::int64_t& value)
{
    if (!CanDecode(buff, len))
        return 0;
    std::uint64_t raw = 0;
    const int used = DecodeUnsigned(buff, len, kMaxVarintBytes, raw);
    if (used != 0)
        value = CompressInt::ZigZagDecode64(raw);
    return used;
}

int VarInt::VarintSizeU32(std::uint32_t value)
{
    return VarintSizeU64(value);
}

int VarInt::VarintSizeU64(std::uint64_t value)
{
    // Starts at 1 because 0 still takes a byte. 127 takes one and 128 takes two.
    int size = 1;
    for (; value >= MoreBit; value >>= 7)
        ++size;
    return size;
}

int VarInt::VarintSizeS32(std::int32_t value)
{
    // Sizes the value without zigzag, so a negative number counts as the longest encoding.
    // EncodeVarInt32 does apply zigzag and writes -1 in a single byte.
    return value < 0 ? kMaxVarintBytes : VarintSizeU32(static_cast<std::uint32_t>(value));
}

// The capacity starts above 0, as Expand grows it by doubling.
ByteBuffer::ByteBuffer(int size) : m_Buffer(static_cast<std::size_t>(size > 0 ? size : 32)) {}

void ByteBuffer::Add(std::span<const std::uint8_t> data, int startIndex, int length)
{
    // A range that is empty or outside `data` is ignored without an error.
    if (length < 1 || startIndex < 0 || static_cast<std::size_t>(startIndex) + length > data.size())
        return;
    if (static_cast<std::int64_t>(m_CurPos) + length > std::numeric_limits<int>::max())
        throw std::overflow_error("ByteBuffer size overflowed.");
    // This also calls Expand when the data fits exactly, but Expand then leaves the size alone.
    if (m_CurPos + length >= maxLength())
        Expand(m_CurPos + length);
    std::copy_n(data.begin() + startIndex, length, m_Buffer.begin() + m_CurPos);
    m_CurPos += length;
}

void ByteBuffer::PopHead(int length)
{
    if (length <= 0)
        return;
    if (length >= m_CurPos) {
        m_CurPos = 0;
        return;
    }
    // Moves the remaining bytes to the front. The ranges may overlap, which std::copy allows here
    // because the target starts before the source. The capacity stays.
    std::copy(m_Buffer.begin() + length, m_Buffer.begin() + m_CurPos, m_Buffer.begin());
    m_CurPos -= length;
}

std::vector<std::uint8_t> ByteBuffer::ToArray(int startIndex, int length) const
{
    if (length < 1 || startIndex < 0 || startIndex >= m_CurPos)
        return {};
    const auto first = m_Buffer.begin() + startIndex;
    // Cut at the end of the stored bytes: with 10 stored, 5 bytes from index 8 give 2.
    return {first, first + std::min(length, m_CurPos - startIndex)};
}

void ByteBuffer::Expand(int needSize)
{
    std::int64_t size = maxLength();
    if (size < 1)
        throw std::overflow_error("ByteBuffer size overflowed.");
    // From 32, a need of 33 gives 64 and a need of 100 gives 128. The 64-bit size can pass the int
    // range without wrapping, so the check below can catch it.
    while (size < needSize)
        size *= 2;
    if (size > std::numeric_limits<int>::max())
        throw std::overflow_error("ByteBuffer size overflowed.");
    if (size != maxLength())
        m_Buffer.resize(static_cast<std::size_t>(size));
}

StructStream StructStream::FromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that can't be opened yields no bytes, just like an empty one, and no error is raised
    // here.
    return StructStream({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
}

} // namespace DruneEngine
