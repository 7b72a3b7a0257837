#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace DruneEngine {

// The compressed integers of server property blocks: zig-zag, then 1 to 8 bytes big-endian. The byte count travels
// outside the value, in the property header.
namespace CompressInt {

// The largest value of each byte count with its top bit clear (UINT8_MAX and the like are taken by the C library).
inline constexpr std::uint32_t UInt1Max = 0x7F;
inline constexpr std::uint32_t UInt2Max = 0x7FFF;
inline constexpr std::uint32_t UInt3Max = 0x7FFFFF;
inline constexpr std::uint32_t UInt4Max = 0x7FFFFFFF;
inline constexpr std::uint64_t UInt5Max = 0x7FFFFFFFFF;
inline constexpr std::uint64_t UInt6Max = 0x7FFFFFFFFFFF;
inline constexpr std::uint64_t UInt7Max = 0x7FFFFFFFFFFFFF;
inline constexpr std::uint64_t UInt8Max = 0x7FFFFFFFFFFFFFFF;

constexpr std::uint32_t ZigZagEncode32(std::int32_t n)
{
    return (static_cast<std::uint32_t>(n) << 1) ^ static_cast<std::uint32_t>(n >> 31);
}
constexpr std::uint64_t ZigZagEncode64(std::int64_t n)
{
    return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}
constexpr std::int32_t ZigZagDecode32(std::uint32_t u)
{
    return static_cast<std::int32_t>((u >> 1) ^ (0u - (u & 1u)));
}
constexpr std::int64_t ZigZagDecode64(std::uint64_t u)
{
    return static_cast<std::int64_t>((u >> 1) ^ (0ull - (u & 1ull)));
}

// The low `count` bytes of `value`, most significant first, at `startPos`; nothing when they do not fit.
void WriteUInt(std::span<std::uint8_t> buf, int startPos, std::uint64_t value, int count);
// `count` bytes read big-endian; 0 when they do not fit.
std::uint64_t ReadUInt(std::span<const std::uint8_t> buf, int startPos, int count);

// The same for each byte count.
inline void WriteUInt1(std::span<std::uint8_t> buf, int startPos, std::uint32_t value)
{
    WriteUInt(buf, startPos, value, 1);
}
inline void WriteUInt2(std::span<std::uint8_t> buf, int startPos, std::uint32_t value)
{
    WriteUInt(buf, startPos, value, 2);
}
inline void WriteUInt3(std::span<std::uint8_t> buf, int startPos, std::uint32_t value)
{
    WriteUInt(buf, startPos, value, 3);
}
inline void WriteUInt4(std::span<std::uint8_t> buf, int startPos, std::uint32_t value)
{
    WriteUInt(buf, startPos, value, 4);
}
inline void WriteUInt5(std::span<std::uint8_t> buf, int startPos, std::uint64_t value)
{
    WriteUInt(buf, startPos, value, 5);
}
inline void WriteUInt6(std::span<std::uint8_t> buf, int startPos, std::uint64_t value)
{
    WriteUInt(buf, startPos, value, 6);
}
inline void WriteUInt7(std::span<std::uint8_t> buf, int startPos, std::uint64_t value)
{
    WriteUInt(buf, startPos, value, 7);
}
inline void WriteUInt8(std::span<std::uint8_t> buf, int startPos, std::uint64_t value)
{
    WriteUInt(buf, startPos, value, 8);
}
inline std::uint32_t ReadUInt1(std::span<const std::uint8_t> buf, int startPos)
{
    return static_cast<std::uint32_t>(ReadUInt(buf, startPos, 1));
}
inline std::uint32_t ReadUInt2(std::span<const std::uint8_t> buf, int startPos)
{
    return static_cast<std::uint32_t>(ReadUInt(buf, startPos, 2));
}
inline std::uint32_t ReadUInt3(std::span<const std::uint8_t> buf, int startPos)
{
    return static_cast<std::uint32_t>(ReadUInt(buf, startPos, 3));
}
inline std::uint32_t ReadUInt4(std::span<const std::uint8_t> buf, int startPos)
{
    return static_cast<std::uint32_t>(ReadUInt(buf, startPos, 4));
}
inline std::uint64_t ReadUInt5(std::span<const std::uint8_t> buf, int startPos)
{
    return ReadUInt(buf, startPos, 5);
}
inline std::uint64_t ReadUInt6(std::span<const std::uint8_t> buf, int startPos)
{
    return ReadUInt(buf, startPos, 6);
}
inline std::uint64_t ReadUInt7(std::span<const std::uint8_t> buf, int startPos)
{
    return ReadUInt(buf, startPos, 7);
}
inline std::uint64_t ReadUInt8(std::span<const std::uint8_t> buf, int startPos)
{
    return ReadUInt(buf, startPos, 8);
}

// The number of bytes used, or 0 when nothing was written: no room at `startPos` for all of them.
int WriteInt32(std::span<std::uint8_t> buf, int startPos, std::int32_t value);
int WriteInt64(std::span<std::uint8_t> buf, int startPos, std::int64_t value);
// A length other than 1 to 3 reads 4 bytes; for 64 bits, other than 1 to 7 reads 8.
std::int32_t ReadInt32(std::span<const std::uint8_t> buf, int startPos, int len);
std::int64_t ReadInt64(std::span<const std::uint8_t> buf, int startPos, int len);

} // namespace CompressInt

// Base-128 variable-length integers with zig-zag, least significant group first. Each returns the bytes used, or 0
// when it refuses.
namespace VarInt {

inline constexpr int kMaxVarintBytes = 10;
inline constexpr int kMaxVarint32Bytes = 5;

int EncodeVarInt32(std::span<std::uint8_t> dest, int len, std::int32_t value);
int EncodeVarInt64(std::span<std::uint8_t> dest, int len, std::int64_t value);
int DecodeVarInt32(std::span<const std::uint8_t> buff, int len, std::int32_t& value);
int DecodeVarInt64(std::span<const std::uint8_t> buff, int len, std::int64_t& value);

int VarintSizeU32(std::uint32_t value);
int VarintSizeU64(std::uint64_t value);
// 10 for a negative value: the size of its sign-extended 64-bit form.
int VarintSizeS32(std::int32_t value);

} // namespace VarInt

// A growable byte queue: bytes are appended at the end and taken from the front.
class ByteBuffer {
public:
    // A size of 0 or below gives 32 bytes of storage.
    explicit ByteBuffer(int size);

    // The whole storage; only the first `length()` bytes are held.
    const std::vector<std::uint8_t>& buffer() const { return m_Buffer; }
    std::span<const std::uint8_t> bytes() const { return {m_Buffer.data(), static_cast<std::size_t>(m_CurPos)}; }
    int length() const { return m_CurPos; }
    int maxLength() const { return static_cast<int>(m_Buffer.size()); }

    // Ignores a range that does not lie inside `data`. Throws std::overflow_error when the storage cannot double.
    void Add(std::span<const std::uint8_t> data, int startIndex, int length);
    void Add(std::span<const std::uint8_t> data) { Add(data, 0, static_cast<int>(data.size())); }
    // Drops bytes from the front; the storage stays.
    void PopHead(int length);
    void Clear() { m_CurPos = 0; }
    std::vector<std::uint8_t> ToArray() const { return {bytes().begin(), bytes().end()}; }
    // Empty when `length` is below 1 or `startIndex` lies outside the bytes held; cut at their end.
    std::vector<std::uint8_t> ToArray(int startIndex, int length) const;
    // Doubles the storage until it holds `needSize` bytes.
    void Expand(int needSize);

private:
    std::vector<std::uint8_t> m_Buffer;
    int m_CurPos = 0;
};

// A little-endian reader over a whole file or byte array held in memory. Short reads give 0 and do not move.
class StructStream {
public:
    explicit StructStream(std::vector<std::uint8_t> data) : m_Data(std::move(data)) {}
    // An unreadable file gives an empty stream.
    static StructStream FromFile(const std::string& path);

    std::span<const std::uint8_t> data() const { return m_Data; }
    int offset() const { return m_Offset; }
    void Seek(int offset) { m_Offset = offset; }

    std::uint8_t ReadByte() { return Read<std::uint8_t>(); }
    std::int16_t ReadInt16() { return Read<std::int16_t>(); }
    std::int32_t ReadInt() { return Read<std::int32_t>(); }
    std::int64_t ReadInt64() { return Read<std::int64_t>(); }
    float ReadFloat() { return Read<float>(); }
    double ReadDouble() { return Read<double>(); }

    // The bytes of T as they lie in memory; T must be trivially copyable.
    template <class T>
    requires std::is_trivially_copyable_v<T> T ReadStruct() { return Read<T>(); }

private:
    template <class T>
    T Read();

    std::vector<std::uint8_t> m_Data;
    int m_Offset = 0;
};

template <class T>
T StructStream::Read()
{
    T value{};
    if (m_Offset < 0 || m_Data.size() < sizeof(T) || static_cast<std::size_t>(m_Offset) > m_Data.size() - sizeof(T))
        return value;
    std::memcpy(&value, m_Data.data() + m_Offset, sizeof(T));
    m_Offset += static_cast<int>(sizeof(T));
    return value;
}

} // namespace DruneEngine
