#include "tables/format/CellDecoder.h"

#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

namespace Brell {
namespace {

constexpr int MaxPrefixWidth = 4;

void Require(bool sound, const char* fault)
{
    if (!sound)
        throw std::out_of_range(std::string("Damaged table: ") + fault);
}

} // namespace

void CellDecoder::ReadScheme(Layout layout)
{
    m_Layout = layout;
    Require(size() >= FIXED_HEADER_LEN, "the header is cut off");
    Require(size() <= std::numeric_limits<int>::max(), "the file is too large");
    MoveTo(FILE_TAG_LEN);
    m_Col = ReadInt4();
    m_Row = ReadInt4();
    const std::int64_t commentLength = ReadInt4();
    const std::int64_t typeLength = ReadInt4();
    const std::int64_t nameLength = ReadInt4();
    // Kept as the header gives it; the row lengths say where each row ends.
    m_DataLen = ReadInt4();
    Require(m_Col >= 0 && m_Row >= SHEME_ROW_COUNT, "a count is too small");
    Require(commentLength >= 0 && typeLength >= 0 && nameLength >= 0, "a block has a negative length");

    const std::int64_t typeBlock = FIXED_HEADER_LEN + commentLength;
    const std::int64_t nameBlock = typeBlock + typeLength;
    m_FirstRow = nameBlock + nameLength;
    Require(m_FirstRow <= size(), "a block ends past the end of the file");
    // Every cell takes at least its type byte.
    Require(m_Col <= nameLength, "the file is too short for its columns");
    Require(GetRowCount() * (std::int64_t{RowLengthBytes} + m_Col) <= size() - m_FirstRow,
            "the file is too short for its rows");

    m_Comments = ReadBlock(FIXED_HEADER_LEN);
    if (layout == Layout::Older) {
        m_FieldTypes = ReadKindBlock(typeBlock);
    } else {
        for (const std::string& name : ReadBlock(typeBlock))
            m_FieldTypes.push_back(ParseFieldType(name));
    }
    m_SchemeNames = ReadBlock(nameBlock);
    SkipHeadAndField();
}

std::vector<std::string> CellDecoder::ReadBlock(std::int64_t position)
{
    MoveTo(position);
    std::vector<std::string> texts;
    for (int column = 0; column < m_Col; ++column) {
        // NOLINTNEXTLINE(performance-inefficient-vector-operation): reserves no count read from the file
        texts.push_back(ReadString());
    }
    return texts;
}

std::vector<FieldType> CellDecoder::ReadKindBlock(std::int64_t position)
{
    MoveTo(position);
    std::vector<FieldType> types;
    for (int column = 0; column < m_Col; ++column) {
        const auto kind = static_cast<CellKind>(ReadInt1() & 0x0F);
        types.push_back(kind <= CellKind::VECTOR3TYPE ? FieldTypeOf(kind) : FieldType::String);
        SkipField();
    }
    return types;
}

int CellDecoder::PayloadOf(CellKind kind) const
{
    return m_Layout == Layout::Older && kind > CellKind::VECTOR3TYPE ? 0 : PayloadSize(kind);
}

void CellDecoder::MoveTo(std::int64_t position)
{
    Require(position >= 0, "a position is negative");
    m_Cursor.position = position;
    m_Cursor.column = 0;
}

int CellDecoder::MoreFieldOnRow()
{
    if (m_Cursor.column < m_Col)
        return m_Cursor.column;
    m_Cursor.column = 0;
    return -1;
}

FieldType CellDecoder::NextFiledType() const
{
    return m_FieldTypes.at(static_cast<std::size_t>(m_Cursor.column));
}

void CellDecoder::SkipField()
{
    if (const auto head = BeginCell()) {
        const std::int64_t length = head->kind == CellKind::STRINGTYPE ? ReadTextLength(*head) : PayloadOf(head->kind);
        m_Cursor.position += length;
    }
}

void CellDecoder::ParseDataRowHead()
{
    m_Cursor.rowOffset = m_Cursor.position;
    m_Cursor.rowLength = ReadInt2();
    m_Cursor.column = 0;
    Require(m_Cursor.rowLength >= RowLengthBytes, "a row is shorter than its own length field");
}

void CellDecoder::SkipToNextDataRow()
{
    MoveTo(m_Cursor.rowOffset + m_Cursor.rowLength);
}

int CellDecoder::GetCurRowDataOffset() const
{
    return static_cast<int>(m_Cursor.rowOffset + RowLengthBytes);
}

void CellDecoder::BeginDataRow(int cursor)
{
    MoveTo(cursor);
}

void CellDecoder::SkipHeadAndField()
{
    MoveTo(m_FirstRow);
}

std::optional<CellKind> CellDecoder::PeekCellKind()
{
    if (m_Cursor.position >= size())
        return std::nullopt;
    std::array<std::uint8_t, 1> type{};
    Fetch(m_Cursor.position, type);
    return static_cast<CellKind>(type[0] & 0x0F);
}

std::optional<CellDecoder::CellHead> CellDecoder::BeginCell()
{
    ++m_Cursor.column;
    if (m_Cursor.position >= size())
        return std::nullopt;
    const auto type = static_cast<std::uint8_t>(ReadInt1());
    return CellHead{static_cast<CellKind>(type & 0x0F), type >> 4};
}

std::optional<CellDecoder::CellHead> CellDecoder::BeginCell(CellKind required, const char* mismatch)
{
    const auto head = BeginCell();
    if (head && head->kind != required) {
        --m_Cursor.column;
        throw std::runtime_error(mismatch);
    }
    return head;
}

std::int64_t CellDecoder::ReadSigned(int width)
{
    std::array<std::uint8_t, 8> buffer{};
    const auto bytes = std::span(buffer).first(static_cast<std::size_t>(width));
    Fetch(m_Cursor.position, bytes);
    m_Cursor.position += width;

    std::uint64_t bits = buffer[0] & 0x80 ? ~std::uint64_t{0} : 0;
    for (const std::uint8_t byte : bytes)
        bits = bits << 8 | byte;
    return static_cast<std::int64_t>(bits);
}

float CellDecoder::ReadBareSingle()
{
    return std::bit_cast<float>(ReadInt4());
}

std::int64_t CellDecoder::ReadTextLength(CellHead head)
{
    const std::int64_t length = head.prefixWidth <= MaxPrefixWidth ? ReadSigned(head.prefixWidth) : 0;
    Require(length >= 0, "a text has a negative length");
    return length;
}

int CellDecoder::ReadInt()
{
    const auto head = BeginCell();
    return head && FieldTypeOf(head->kind) == FieldType::Int ? static_cast<int>(ReadSigned(PayloadSize(head->kind)))
                                                             : 0;
}

std::int64_t CellDecoder::ReadInt64()
{
    const auto head = BeginCell();
    if (!head)
        return 0;
    const FieldType type = FieldTypeOf(head->kind);
    return type == FieldType::Int || (type == FieldType::Int64 && m_Layout == Layout::Current)
               ? ReadSigned(PayloadSize(head->kind))
               : 0;
}

bool CellDecoder::ReadBool()
{
    const auto head = BeginCell();
    return head && head->kind == CellKind::INT1TYPE && ReadInt1() > 0;
}

glm::vec3 CellDecoder::ReadVector3()
{
    if (!BeginCell(CellKind::VECTOR3TYPE, "Type Mismatch Must be Vector3"))
        return {};
    return {ReadBareSingle(), ReadBareSingle(), ReadBareSingle()};
}

glm::vec2 CellDecoder::ReadVector2()
{
    if (!BeginCell(CellKind::VECTOR2TYPE, "Type Mismatch Must be Vector2"))
        return {};
    return {ReadBareSingle(), ReadBareSingle()};
}

float CellDecoder::ReadFloat()
{
    return BeginCell(CellKind::FLOATTYPE, "Type Mismatch Must be Float") ? ReadBareSingle() : 0.0f;
}

std::string CellDecoder::ReadString()
{
    const auto head = BeginCell(CellKind::STRINGTYPE, "Type Mismatch Must be String");
    if (!head)
        return {};
    const std::int64_t length = ReadTextLength(*head);
    std::string text = FetchText(m_Cursor.position, length);
    m_Cursor.position += length;
    return text;
}

float CellDecoder::ReadSingle(std::span<const std::uint8_t> data, std::size_t offset, bool littleEndian)
{
    constexpr std::size_t Width = sizeof(float);
    Require(offset <= data.size() && data.size() - offset >= Width, "a float ends past the end of the file");
    std::uint32_t bits = 0;
    for (std::size_t index = 0; index < Width; ++index)
        bits = bits << 8 | data[offset + (littleEndian ? Width - 1 - index : index)];
    return std::bit_cast<float>(bits);
}

float CellDecoder::ReadSingleBigEndian(std::span<const std::uint8_t> data, std::size_t offset)
{
    return ReadSingle(data, offset, false);
}

float CellDecoder::ReadSingleLittleEndian(std::span<const std::uint8_t> data, std::size_t offset)
{
    return ReadSingle(data, offset, true);
}

} // namespace Brell
