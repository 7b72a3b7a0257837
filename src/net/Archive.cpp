/*
 * Writes and reads the binary form of values, strings and value lists through a cursor over a byte
 * buffer. CStoreArchive owns its buffer and enlarges it as writes need room; CLoadArchive looks at
 * bytes owned by its caller, or at a shared copy it holds itself, and its readers return false
 * when the data runs short. The two sides mirror each other, so a change to a layout in one needs
 * the same change in the other. Fields carry no names or markers, so they must be read in the
 * order they were written.
 */
#include "net/Archive.h"

#include "base/Text.h"
#include "kernel/values/StringContainer.h"
#include "net/Codecs.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace DruneEngine {

namespace {

// Bytes in one UTF-16 unit; wide widths and counts here are in bytes, not units.
constexpr int WideUnit = 2;

// Goes by length, so zero bytes inside the span are kept as part of the text.
std::string TextOf(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The units before the first zero unit of `bytes` (whole units only).
std::u16string UnitsOf(std::span<const std::uint8_t> bytes)
{
    std::u16string units;
    // Testing `i + 1` leaves out an odd last byte, which cannot form a unit.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += WideUnit) {
        // The low byte comes first: AC 20 becomes 0x20AC.
        const auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return units;
}

} // namespace

CStoreArchive::CStoreArchive(std::vector<std::uint8_t> pdata, int size)
{
    Load(std::move(pdata), 0, size);
    // Clears what `pdata` held, since resizing zeroes only the bytes it adds.
    std::fill(m_Data.begin(), m_Data.end(), std::uint8_t{0});
}

// Takes over the buffer and cuts or zero-extends it to `size`; a negative size counts as 0. The
// cursor is clamped last, against the new length.
void CStoreArchive::Load(std::vector<std::uint8_t> pdata, int offset, int size)
{
    m_Data = std::move(pdata);
    m_Data.resize(static_cast<std::size_t>(std::max(size, 0)));
    m_CurPosi = std::clamp(offset, 0, GetLength());
}

// Hands over the whole buffer, which doubling may have made longer than the data written. The
// cursor goes back to 0, so the written length has to be taken from it beforehand.
std::vector<std::uint8_t> CStoreArchive::Release()
{
    m_CurPosi = 0;
    return std::exchange(m_Data, {});
}

bool CStoreArchive::Seek(int posi)
{
    if (posi < 0 || posi > GetLength())
        return false;
    m_CurPosi = posi;
    return true;
}

// Makes room for `length` bytes after the cursor without moving it. Doubling keeps repeated small
// writes from resizing each time: with 16 bytes and the cursor at 10, asking for 10 needs 20 and
// gives 32, while asking for 40 gives 50.
bool CStoreArchive::RequireLength(int length)
{
    const std::size_t needed = static_cast<std::size_t>(m_CurPosi) + static_cast<std::size_t>(std::max(length, 0));
    if (needed > m_Data.size())
        m_Data.resize(std::max(m_Data.size() * 2, needed));
    return true;
}

// Moves the cursor either way and, unlike Seek, throws when the target lies outside the buffer;
// the cursor is then unchanged.
void CStoreArchive::IncPosi(int length)
{
    // The 64-bit test runs first, so the int sum after it is evaluated only when it cannot
    // overflow.
    if (static_cast<std::int64_t>(m_CurPosi) + length > GetLength() || m_CurPosi + length < 0)
        throw std::out_of_range("CStoreArchive cursor out of range");
    m_CurPosi += length;
}

// The stored count includes the closing zero: "abc" is written as the count 4, three bytes and a
// zero, 8 bytes in all.
bool CStoreArchive::WriteStringData(std::span<const std::uint8_t> bytes)
{
    const int count = static_cast<int>(bytes.size());
    // Five is the four bytes of the count plus the closing zero; reserving them together means the
    // buffer grows at most once.
    RequireLength(count + 5);
    WriteUInt32(static_cast<std::uint32_t>(count + 1));
    return WriteUserDataNoLen(bytes) && WriteUInt8(0);
}

// Without a count the zero byte alone marks the end, so text with a zero inside would be read back
// only up to it.
bool CStoreArchive::WriteStringNoLen(std::string_view text)
{
    return WriteUserDataNoLen(AsBytes(text)) && WriteUInt8(0);
}

bool CStoreArchive::WriteWideStr(std::string_view text)
{
    const std::u16string units = Base::ToUtf16(text);
    // Includes the closing zero unit: two units give 2 * 2 + 2 = 6.
    const int width = static_cast<int>(units.size()) * WideUnit + WideUnit;
    RequireLength(width + 4);
    WriteUInt32(static_cast<std::uint32_t>(width));
    return WriteUnits(units, width);
}

bool CStoreArchive::WriteWideStrNoLen(std::string_view text)
{
    const std::u16string units = Base::ToUtf16(text);
    return WriteUnits(units, static_cast<int>(units.size()) * WideUnit + WideUnit);
}

// Fills a field of exactly `width` bytes whatever the length of the text, by cutting or
// zero-padding it.
bool CStoreArchive::WriteUnicodeLen(std::string_view text, int width)
{
    return WriteUnits(Base::ToUtf16(text), width);
}

// Common end of the wide writers. For a width of 2 or more the last whole unit is kept zero: width
// 8 has room for 4 units, so five units are cut to 3.
bool CStoreArchive::WriteUnits(std::u16string_view units, int width)
{
    width = std::max(width, 0);
    RequireLength(width);
    const std::size_t room = static_cast<std::size_t>(width / WideUnit);
    // The test for no room prevents `room - 1` from wrapping round to a huge unsigned number when
    // the width is 0 or 1.
    const std::size_t kept = units.size() >= room ? (room > 0 ? room - 1 : 0) : units.size();
    // Taken only after RequireLength, because resizing can move the storage and leave an earlier
    // pointer dangling.
    std::uint8_t* field = m_Data.data() + m_CurPosi;
    // Zeroing the whole field first supplies the terminator, the padding and the spare byte of an
    // odd width.
    std::fill_n(field, width, std::uint8_t{0});
    for (std::size_t i = 0; i < kept; ++i) {
        field[i * WideUnit] = static_cast<std::uint8_t>(units[i]);
        field[i * WideUnit + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }
    m_CurPosi += width;
    return true;
}

// The count is the plain number of bytes, with no closing zero, unlike that of strings.
bool CStoreArchive::WriteUserData(std::span<const std::uint8_t> bytes)
{
    return WriteUInt32(static_cast<std::uint32_t>(bytes.size())) && WriteUserDataNoLen(bytes);
}

// `bytes` must not point into this archive's own buffer, since growing it can move the storage
// before the copy.
bool CStoreArchive::WriteUserDataNoLen(std::span<const std::uint8_t> bytes)
{
    RequireLength(static_cast<int>(bytes.size()));
    std::ranges::copy(bytes, m_Data.begin() + m_CurPosi);
    m_CurPosi += static_cast<int>(bytes.size());
    return true;
}

// Writes a 16-bit count, then for each value a type byte followed by its payload, which
// ReadOneListValue decodes by that type.
bool CStoreArchive::WriteVarList(const IVarList& list, bool bDiffStr)
{
    WriteUInt16(static_cast<std::uint32_t>(list.count()));
    for (const Var& value : list.values()) {
        const VarType kind = value.type();
        // Unless `bDiffStr` is set, narrow strings go out as UTF-16 under the WideStr tag; the
        // reader adds either kind to the list as a string.
        if (kind == VarType::String && !bDiffStr) {
            WriteUInt8(static_cast<std::uint8_t>(VarType::WideStr));
            WriteWideStr(value.stringValue());
            continue;
        }
        WriteUInt8(static_cast<std::uint8_t>(kind));
        switch (kind) {
        // A bool takes four bytes, not one; the reader counts anything above 0 as true.
        case VarType::Bool: WriteInt32(value.boolValue() ? 1 : 0); break;
        case VarType::Int32: WriteInt32(value.intValue()); break;
        case VarType::Int64: WriteInt64(value.longValue()); break;
        case VarType::Float: WriteFloat(value.floatValue()); break;
        case VarType::Double: WriteDouble(value.doubleValue()); break;
        case VarType::String:
            if (!WriteString(value.stringValue()))
                return false;
            break;
        case VarType::Object: WriteObject(value.objectValue()); break;
        case VarType::Binary: {
            const BinaryPtr bytes = value.binaryValue();
            // A null binary is written as a count of 0, so the reader still finds a payload after
            // the type byte.
            WriteUserData(bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>());
            break;
        }
        default: break;
        }
    }
    return true;
}

// Only a view is kept, so `data` must outlive this archive and whatever still reads through it.
CLoadArchive::CLoadArchive(std::span<const std::uint8_t> data, int len)
{
    Load(data, 0, len);
}

CLoadArchive CLoadArchive::Copy(std::span<const std::uint8_t> data, int start, int len)
{
    CLoadArchive copy;
    // The start is clamped before the length, which depends on it: from 10 bytes, start 8 and
    // length 5 give the last 2.
    start = std::clamp(start, 0, static_cast<int>(data.size()));
    len = std::clamp(len, 0, static_cast<int>(data.size()) - start);
    auto owned = std::make_shared<const Bytes>(data.begin() + start, data.begin() + start + len);
    // The view points into the vector held by the shared pointer. Moving that pointer afterwards
    // leaves the vector where it is, so the view stays valid.
    copy.m_Data = *owned;
    copy.m_Owned = std::move(owned);
    copy.m_Length = len;
    return copy;
}

// Copies the memory, so the caller may release it afterwards. A null address or a length of 0 or
// less gives an empty archive.
CLoadArchive CLoadArchive::FromNative(const void* address, int len)
{
    if (!address || len <= 0)
        return {};
    return Copy({static_cast<const std::uint8_t*>(address), static_cast<std::size_t>(len)}, 0, len);
}

void CLoadArchive::Load(std::span<const std::uint8_t> data, int offset, int len)
{
    // Drops bytes held from an earlier copy; from here on the archive borrows again.
    m_Owned.reset();
    m_Data = data;
    // This length, not the size of the span, is the limit for reading, so a shorter `len` hides
    // the tail of the data.
    m_Length = std::clamp(len, 0, static_cast<int>(data.size()));
    m_CurPosi = std::clamp(offset, 0, m_Length);
}

// The clone gets its own bytes even when this archive only borrows, so it can outlive the caller's
// buffer. Copy does not carry the cursor over, hence the separate assignment.
std::unique_ptr<CLoadArchive> CLoadArchive::Clone() const
{
    auto clone = std::make_unique<CLoadArchive>(Copy(m_Data, 0, m_Length));
    clone->m_CurPosi = m_CurPosi;
    return clone;
}

bool CLoadArchive::Seek(int posi)
{
    // The position just past the last byte is allowed; it means that everything has been read.
    if (posi < 0 || posi > m_Length)
        return false;
    m_CurPosi = posi;
    return true;
}

void CLoadArchive::IncPosi(int length)
{
    // Added in 64 bits so that a large `length` cannot overflow before the range check.
    const std::int64_t target = static_cast<std::int64_t>(m_CurPosi) + length;
    if (target < 0 || target > m_Length)
        throw std::out_of_range("CLoadArchive cursor out of range");
    m_CurPosi = static_cast<int>(target);
}

bool CLoadArchive::ReadObject(ObjectID& value)
{
    std::int64_t raw = 0;
    if (!ReadInt64(raw))
        return false;
    value = ObjectID(raw);
    return true;
}

// Reads what WriteStringData wrote: for "abc" the count is 4, three bytes become the text and the
// cursor moves by four. On failure `value` is untouched, but the count may already have been
// consumed.
bool CLoadArchive::ReadString(std::string& value)
{
    std::uint32_t n = 0;
    if (!ReadUInt32(n))
        return false;
    // Even empty text has a count of 1 for its closing zero, so 0 is malformed.
    if (n == 0 || !Has(n))
        return false;
    value = TextOf(At(static_cast<int>(n) - 1));
    m_CurPosi += static_cast<int>(n);
    return true;
}

// Gives the text either as an `id` in the container or, when there is no container, the text is
// empty or the container declines it, in `value`. Only one of them is set, so the caller must
// start `id` at INVALID_ID to tell which.
bool CLoadArchive::ReadString(const std::shared_ptr<StringContainer>& sc, int& id, std::string& value)
{
    std::uint32_t n = 0;
    if (!ReadUInt32(n))
        return false;
    if (n == 0 || !Has(n))
        return false;
    const int count = static_cast<int>(n) - 1;
    // The range ends before the closing zero byte, so it never reaches the end of the data.
    const int stored = sc && count > 0 ? sc->Create(m_Data.first(static_cast<std::size_t>(m_Length)), m_CurPosi, count)
                                       : StringContainer::INVALID_ID;
    if (stored != StringContainer::INVALID_ID)
        id = stored;
    else
        value = TextOf(At(count));
    m_CurPosi += static_cast<int>(n);
    return true;
}

bool CLoadArchive::ReadStringNoLen(std::string& value)
{
    const auto rest = At(remaining());
    const auto zero = std::ranges::find(rest, std::uint8_t{0});
    // Without a closing zero in the remaining bytes the read fails and the cursor stays put.
    if (zero == rest.end())
        return false;
    const auto count = static_cast<std::size_t>(zero - rest.begin());
    value = TextOf(rest.first(count));
    m_CurPosi += static_cast<int>(count) + 1;
    return true;
}

bool CLoadArchive::ReadWideStr(std::string& value)
{
    std::uint32_t n = 0;
    if (!ReadUInt32(n))
        return false;
    // The shortest valid field is a lone zero unit, 2 bytes.
    if (n < WideUnit || !Has(n))
        return false;
    return ReadUnicodeLen(value, static_cast<int>(n));
}

// The text ends at the first zero unit, but the cursor passes the whole field, so the next read
// starts in the right place: "ab" in a width of 8 still moves it by 8.
bool CLoadArchive::ReadUnicodeLen(std::string& value, int width)
{
    if (width < 0 || !Has(static_cast<std::uint32_t>(width)))
        return false;
    value = Base::FromUtf16(UnitsOf(At(width)));
    m_CurPosi += width;
    return true;
}

bool CLoadArchive::ReadWideStrNoLen(std::string& value)
{
    std::u16string units;
    // Scans with its own index, so text without a closing zero unit leaves the cursor and `value`
    // unchanged.
    for (int at = m_CurPosi; at + 1 < m_Length; at += WideUnit) {
        const auto unit =
            static_cast<char16_t>(m_Data[static_cast<std::size_t>(at)] | m_Data[static_cast<std::size_t>(at) + 1] << 8);
        if (unit == 0) {
            value = Base::FromUtf16(units);
            m_CurPosi = at + WideUnit;
            return true;
        }
        units.push_back(unit);
    }
    return false;
}

bool CLoadArchive::ReadUserData(Bytes& value)
{
    std::uint32_t n = 0;
    if (!ReadUInt32(n))
        return false;
    // A count of 0 is valid here and gives empty data. The size is checked before the count is
    // narrowed to int.
    return Has(n) && ReadUserDataNoLen(value, static_cast<int>(n));
}

bool CLoadArchive::ReadUserDataNoLen(Bytes& value, int width)
{
    if (width < 0 || !Has(static_cast<std::uint32_t>(width)))
        return false;
    const auto bytes = At(width);
    value.assign(bytes.begin(), bytes.end());
    m_CurPosi += width;
    return true;
}

// Appends to `list`. After a failure the values already read stay in it, so the caller should not
// take it as complete.
bool CLoadArchive::ReadVarList(VarList& list)
{
    std::uint16_t count = 0;
    if (!ReadUInt16(count))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!ReadOneListValue(list))
            return false;
    }
    return true;
}

bool CLoadArchive::ReadOneListValue(VarList& list)
{
    std::int8_t kind = 0;
    if (!ReadInt8(kind))
        return false;
    switch (static_cast<VarType>(kind)) {
    case VarType::Bool: {
        std::int32_t raw = 0;
        // The comma expression adds the value only after a successful read and makes the result
        // true whatever the add returns.
        return ReadInt32(raw) && (list.AddBool(raw > 0), true);
    }
    case VarType::Int32: {
        std::int32_t raw = 0;
        return ReadInt32(raw) && (list.AddInt(raw), true);
    }
    case VarType::Int64: {
        std::int64_t raw = 0;
        return ReadInt64(raw) && (list.AddInt64(raw), true);
    }
    case VarType::Float: {
        float raw = 0;
        return ReadFloat(raw) && (list.AddFloat(raw), true);
    }
    case VarType::Double: {
        double raw = 0;
        return ReadDouble(raw) && (list.AddDouble(raw), true);
    }
    case VarType::String: {
        std::string text;
        return ReadString(text) && (list.AddString(text), true);
    }
    case VarType::WideStr: {
        std::string text;
        return ReadWideStr(text) && (list.AddString(text), true);
    }
    case VarType::Object: {
        ObjectID id;
        return ReadObject(id) && (list.AddObject(id), true);
    }
    case VarType::Binary: {
        auto bytes = std::make_shared<Bytes>();
        return ReadUserData(*bytes) && (list.AddBinary(std::move(bytes)), true);
    }
    // The size of an unknown type's payload is not known, so it cannot be skipped and the list
    // ends in failure.
    default: return false;
    }
}

bool CLoadArchive::ReadVarInt32(std::int32_t& value, int len)
{
    if (len < 0 || !Has(static_cast<std::uint32_t>(len)))
        return false;
    value = CompressInt::ReadInt32(At(len), 0, len);
    m_CurPosi += len;
    return true;
}

bool CLoadArchive::ReadVarInt64(std::int64_t& value, int len)
{
    if (len < 0 || !Has(static_cast<std::uint32_t>(len)))
        return false;
    value = CompressInt::ReadInt64(At(len), 0, len);
    m_CurPosi += len;
    return true;
}

// Reads one value whose `dataType` tells how it was packed: absent, a compressed integer of a
// given length, or the plain form of its type.
bool CLoadArchive::ReadVar(OuterVarType type, const std::shared_ptr<StringContainer>& strings, Var& value,
                           NetworkDataType dataType)
{
    const VarType kind = ToVarType(type);
    if (kind == VarType::None)
        return false;
    // An empty value takes no bytes from the stream; the result is the zero of its kind and the
    // cursor does not move.
    if (dataType == NetworkDataType::Empty) {
        switch (kind) {
        case VarType::Int32: value = std::int32_t{0}; break;
        case VarType::Int64: value = std::int64_t{0}; break;
        case VarType::Float: value = 0.0f; break;
        case VarType::Double: value = 0.0; break;
        case VarType::String: value = std::string(); break;
        default: value = ObjectID(); break;
        }
        return true;
    }
    const bool fixed = dataType == NetworkDataType::UnKnow || dataType == NetworkDataType::Valid;
    // Outside the special cases the enumerator's number is itself the byte length: a value of 2
    // makes a 32-bit integer read from two bytes. Kinds other than the two integer ones ignore it.
    const int len = static_cast<int>(dataType);
    if (!fixed && kind == VarType::Int32) {
        std::int32_t raw = 0;
        return ReadVarInt32(raw, len) && (value = raw, true);
    }
    if (!fixed && kind == VarType::Int64) {
        std::int64_t raw = 0;
        return ReadVarInt64(raw, len) && (value = raw, true);
    }
    return ReadFixedVar(type, strings, value);
}

// Switches on the wire type, not the value kind, because Byte, Word and DWord differ in size (1, 2
// and 4 bytes) yet all become 32-bit integers. The narrow reads are signed, so the byte FF gives
// -1.
bool CLoadArchive::ReadFixedVar(OuterVarType type, const std::shared_ptr<StringContainer>& strings, Var& value)
{
    switch (type) {
    case OuterVarType::Byte: {
        std::int8_t raw = 0;
        return ReadInt8(raw) && (value = std::int32_t{raw}, true);
    }
    case OuterVarType::Word: {
        std::int16_t raw = 0;
        return ReadInt16(raw) && (value = std::int32_t{raw}, true);
    }
    case OuterVarType::DWord: {
        std::int32_t raw = 0;
        return ReadInt32(raw) && (value = raw, true);
    }
    case OuterVarType::QWard: {
        std::int64_t raw = 0;
        return ReadInt64(raw) && (value = raw, true);
    }
    case OuterVarType::Float: {
        float raw = 0;
        return ReadFloat(raw) && (value = raw, true);
    }
    case OuterVarType::Double: {
        double raw = 0;
        return ReadDouble(raw) && (value = raw, true);
    }
    case OuterVarType::String: {
        // ReadString sets the id only when the container took the text, so this starting value
        // decides below between a reference into the container and a text of its own.
        int id = StringContainer::INVALID_ID;
        std::string text;
        if (!ReadString(strings, id, text))
            return false;
        value = id != StringContainer::INVALID_ID ? Var(strings, id) : Var(std::move(text));
        return true;
    }
    case OuterVarType::WideStr: {
        std::string text;
        return ReadWideStr(text) && (value = Var(std::move(text)), true);
    }
    case OuterVarType::Object: {
        ObjectID id;
        return ReadObject(id) && (value = id, true);
    }
    default: return false;
    }
}

} // namespace DruneEngine
