#pragma once

#include "kernel/data/IArchiveReader.h"
#include "kernel/values/VarList.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace DruneEngine {

class StringContainer;

// Little-endian bytes of plain numbers, for the writer and the verification.
namespace LRBitConverter {

// Copies the value's bytes to data[index...]; the caller makes the room.
template <class T>
requires std::is_arithmetic_v<T>
void GetBytes(T value, std::span<std::uint8_t> data, std::size_t index)
{
    std::memcpy(data.data() + index, &value, sizeof(T));
}

} // namespace LRBitConverter

// The binary writer of client messages. Every write makes room first, so it grows the buffer as needed.
class CStoreArchive {
public:
    CStoreArchive() = default;
    explicit CStoreArchive(int size) : m_Data(static_cast<std::size_t>(size > 0 ? size : 0)) {}
    // Takes `pdata` as the buffer with a capacity of `size` bytes, all of them cleared.
    CStoreArchive(std::vector<std::uint8_t> pdata, int size);

    // Writes into `pdata` from now on, with a capacity of `size` bytes and the cursor at `offset`.
    void Load(std::vector<std::uint8_t> pdata, int size) { Load(std::move(pdata), 0, size); }
    void Load(std::vector<std::uint8_t> pdata, int offset, int size);
    // Hands the buffer back; the writer is then empty.
    std::vector<std::uint8_t> Release();

    std::span<const std::uint8_t> GetData() const { return m_Data; }
    // The bytes written when the writing began at 0.
    std::span<const std::uint8_t> written() const { return {m_Data.data(), static_cast<std::size_t>(m_CurPosi)}; }
    std::span<std::uint8_t> writtenMutable() { return {m_Data.data(), static_cast<std::size_t>(m_CurPosi)}; }
    int GetOffset() const { return m_CurPosi; }
    int GetLength() const { return static_cast<int>(m_Data.size()); }

    // False for a position below 0 or beyond the capacity.
    bool Seek(int posi);
    // Makes room for `length` more bytes at the cursor: the capacity doubles, or grows to what is needed.
    bool RequireLength(int length);
    // Throws std::out_of_range when the cursor would pass the capacity.
    void IncPosi(int length);

    bool WriteInt8(std::int32_t value) { return WriteNumber(static_cast<std::uint8_t>(value)); }
    bool WriteUInt8(std::uint32_t value) { return WriteNumber(static_cast<std::uint8_t>(value)); }
    bool WriteInt16(std::int32_t value) { return WriteNumber(static_cast<std::uint16_t>(value)); }
    bool WriteUInt16(std::uint32_t value) { return WriteNumber(static_cast<std::uint16_t>(value)); }
    bool WriteInt32(std::int32_t value) { return WriteNumber(value); }
    bool WriteUInt32(std::uint32_t value) { return WriteNumber(value); }
    bool WriteInt64(std::int64_t value) { return WriteNumber(value); }
    bool WriteUInt64(std::uint64_t value) { return WriteNumber(value); }
    bool WriteFloat(float value) { return WriteNumber(value); }
    bool WriteDouble(double value) { return WriteNumber(value); }
    bool WriteObject(ObjectID id) { return WriteNumber(id.ident()) && WriteNumber(id.serial()); }

    // A 32-bit length (bytes + 1), the UTF-8 bytes, a zero byte.
    bool WriteString(std::string_view text) { return WriteStringData(AsBytes(text)); }
    bool WriteUTF8String(std::string_view text) { return WriteString(text); }
    bool WriteStringData(std::span<const std::uint8_t> bytes);
    // The UTF-8 bytes and a zero byte.
    bool WriteStringNoLen(std::string_view text);
    bool WriteUTF8StringNoLen(std::string_view text) { return WriteStringNoLen(text); }
    // A 32-bit length (2 x units + 2), the UTF-16LE units, a zero unit.
    bool WriteWideStr(std::string_view text);
    bool WriteWideStrNoLen(std::string_view text);
    // Exactly `width` bytes: the units, cut so that at least one zero unit ends the field.
    bool WriteUnicodeLen(std::string_view text, int width);
    bool WriteUserData(std::span<const std::uint8_t> bytes);
    bool WriteUserDataNoLen(std::span<const std::uint8_t> bytes);
    // Strings go out as UTF-8 (kind 6) when `bDiffStr` is true, as UTF-16 (kind 7) otherwise.
    bool WriteVarList(const IVarList& list, bool bDiffStr);

private:
    static std::span<const std::uint8_t> AsBytes(std::string_view text)
    {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    bool WriteUnits(std::u16string_view units, int width);

    template <class T>
    bool WriteNumber(T value)
    {
        RequireLength(sizeof(T));
        LRBitConverter::GetBytes(value, m_Data, static_cast<std::size_t>(m_CurPosi));
        m_CurPosi += static_cast<int>(sizeof(T));
        return true;
    }

    std::vector<std::uint8_t> m_Data;
    int m_CurPosi = 0;
};

// The binary reader of server messages. A failed read leaves the value alone; the cursor stays where the failing step
// left it. No read passes the end.
class CLoadArchive final : public IArchiveReader {
public:
    CLoadArchive() = default;
    // Reads `data` in place, from 0 to `len`; the bytes must outlive the reader.
    CLoadArchive(std::span<const std::uint8_t> data, int len);
    // Reads its own copy of `len` bytes from `start`.
    static CLoadArchive Copy(std::span<const std::uint8_t> data, int start, int len);
    // Reads its own copy of `len` bytes at `address`, memory that the caller owns.
    static CLoadArchive FromNative(const void* address, int len);

    // Points the reader at `data` with the cursor at `offset` and the end at `len`.
    void Load(std::span<const std::uint8_t> data, int offset, int len);
    // A reader over its own copy of the readable bytes, with the same end and cursor.
    std::unique_ptr<CLoadArchive> Clone() const;

    std::span<const std::uint8_t> GetData() const { return m_Data; }
    int GetOffset() const { return m_CurPosi; }
    int GetLength() const { return m_Length; }
    int remaining() const { return m_Length - m_CurPosi; }
    bool Seek(int posi);
    // Also backwards. Throws std::out_of_range when the cursor would leave the readable bytes.
    void IncPosi(int length);

    bool ReadInt8(std::int8_t& value) override { return ReadNumber(value); }
    bool ReadInt16(std::int16_t& value) override { return ReadNumber(value); }
    bool ReadInt32(std::int32_t& value) override { return ReadNumber(value); }
    bool ReadFloat(float& value) override { return ReadNumber(value); }
    bool ReadUInt8(std::uint8_t& value) { return ReadNumber(value); }
    bool ReadUInt16(std::uint16_t& value) { return ReadNumber(value); }
    bool ReadUInt32(std::uint32_t& value) { return ReadNumber(value); }
    bool ReadInt64(std::int64_t& value) { return ReadNumber(value); }
    bool ReadUInt64(std::uint64_t& value) { return ReadNumber(value); }
    bool ReadDouble(double& value) { return ReadNumber(value); }
    bool ReadObject(ObjectID& value);

    bool ReadString(std::string& value);
    bool ReadUTF8String(std::string& value) { return ReadString(value); }
    // Puts the text into `sc` when it is given and takes it; `id` then holds its id, and `value` is left alone.
    bool ReadString(const std::shared_ptr<StringContainer>& sc, int& id, std::string& value);
    bool ReadStringNoLen(std::string& value);
    bool ReadUTF8StringNoLen(std::string& value) { return ReadStringNoLen(value); }
    bool ReadWideStr(std::string& value);
    // A field of exactly `width` bytes; the text ends at its first zero unit.
    bool ReadUnicodeLen(std::string& value, int width);
    bool ReadWideStrNoLen(std::string& value);
    bool ReadUserData(Bytes& value);
    bool ReadUserDataNoLen(Bytes& value, int width);
    // Appends to `list`; the values read before a failure stay.
    bool ReadVarList(VarList& list);
    bool ReadVarInt32(std::int32_t& value, int len);
    bool ReadVarInt64(std::int64_t& value, int len);

    bool ReadVar(OuterVarType type, const std::shared_ptr<StringContainer>& strings, Var& value,
                 NetworkDataType dataType) override;

private:
    bool Has(std::uint64_t count) const { return count <= static_cast<std::uint64_t>(remaining()); }
    std::span<const std::uint8_t> At(int count) const
    {
        return m_Data.subspan(static_cast<std::size_t>(m_CurPosi), static_cast<std::size_t>(count));
    }
    bool ReadFixedVar(OuterVarType type, const std::shared_ptr<StringContainer>& strings, Var& value);
    bool ReadOneListValue(VarList& list);

    template <class T>
    bool ReadNumber(T& value)
    {
        if (!Has(sizeof(T)))
            return false;
        std::memcpy(&value, m_Data.data() + m_CurPosi, sizeof(T));
        m_CurPosi += static_cast<int>(sizeof(T));
        return true;
    }

    std::shared_ptr<const Bytes> m_Owned;
    std::span<const std::uint8_t> m_Data;
    int m_Length = 0;
    int m_CurPosi = 0;
};

} // namespace DruneEngine
