/*
 * Builds a table file in memory. AddRow checks a row against the columns, encodes its cells and
 * appends them to m_Rows behind a length. The bytes method encodes the column texts and puts the
 * header, the three scheme blocks and the gathered rows together. It changes no state, so more
 * rows can be added after it.
 */
#include "tables/format/TableWriter.h"

#include "base/Format.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace Brell {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& out, const auto& bytes)
{
    std::ranges::copy(bytes, std::back_inserter(out));
}

void PutSigned(Bytes& out, std::int64_t value, int width)
{
    // Puts the highest byte first: 300 in 2 bytes is 1, then 44. A width of 0 writes nothing.
    while (width-- > 0)
        out.push_back(static_cast<std::uint8_t>(value >> 8 * width));
}

// The fewest bytes that hold the value and its sign; none for 0.
int WidthOf(std::int64_t value)
{
    // Inverting a negative value leaves the bits that it needs besides the sign, and can't
    // overflow as negation could. 127 has 7 bits and takes 1 byte, 128 has 8 and takes 2, and -128
    // inverts to 127 and takes 1.
    const auto magnitude = static_cast<std::uint64_t>(value < 0 ? ~value : value);
    return value == 0 ? 0 : static_cast<int>(std::bit_width(magnitude)) / 8 + 1;
}

void PutInteger(Bytes& out, std::int64_t value)
{
    constexpr int FirstLongWidth = 5;
    const int width = WidthOf(value);
    // Up to 4 bytes the width is itself the kind. Wider ones go on from INT5TYPE, which is 9, so 6
    // bytes give 9 + 6 - 5 = 10.
    const int kind = width < FirstLongWidth ? width : static_cast<int>(CellKind::INT5TYPE) + width - FirstLongWidth;
    out.push_back(static_cast<std::uint8_t>(kind));
    PutSigned(out, value, width);
}

void PutSingles(Bytes& out, CellKind kind, std::initializer_list<float> values)
{
    out.push_back(static_cast<std::uint8_t>(kind));
    for (const float value : values)
        PutSigned(out, std::bit_cast<std::int32_t>(value), sizeof(float));
}

void PutText(Bytes& out, std::string_view text)
{
    // The length is stored as a signed number, so a text of 200 bytes already needs a width of 2,
    // and its first byte is 2 * 16 + 6 = 38. An empty text is the single byte 6.
    const int width = WidthOf(std::ssize(text));
    out.push_back(static_cast<std::uint8_t>(width << 4 | static_cast<int>(CellKind::STRINGTYPE)));
    PutSigned(out, std::ssize(text), width);
    Append(out, text);
}

void PutCell(Bytes& out, const FieldData& cell)
{
    const glm::vec2 pair = cell.vector2Val();
    const glm::vec3 triple = cell.vector3Val();
    switch (cell.fieldType()) {
    // A cell without a value reads as the int 0 and so becomes one byte, which keeps the row's
    // later cells in their columns.
    case FieldType::Unkown:
    case FieldType::Int: return PutInteger(out, cell.intVal());
    case FieldType::Int64: return PutInteger(out, cell.longVal());
    case FieldType::Bool: return PutInteger(out, cell.boolVal());
    case FieldType::Float: return PutSingles(out, CellKind::FLOATTYPE, {cell.floatVal()});
    case FieldType::Vector2: return PutSingles(out, CellKind::VECTOR2TYPE, {pair.x, pair.y});
    case FieldType::Vector3: return PutSingles(out, CellKind::VECTOR3TYPE, {triple.x, triple.y, triple.z});
    case FieldType::String: return PutText(out, cell.stringVal());
    }
}

} // namespace

void TableWriter::AddRow(std::span<const FieldData> cells)
{
    // Compares the number of cells too. Types must be equal, not just convertible: an int cell is
    // refused in an int64 column.
    if (!std::ranges::equal(cells, m_Columns, {}, &FieldData::fieldType,
                            [](const Column& column) { return ParseFieldType(column.type); }))
        throw std::invalid_argument("the row's cells don't match the table's columns");

    // Encoded apart from m_Rows, because the length goes in front of the cells and a row that is
    // too long must leave the table as it was.
    Bytes row;
    for (const FieldData& cell : cells)
        PutCell(row, cell);
    // Counts its own 2 bytes: cells of 5 bytes store 7, and the cells can take 32765 at most.
    const std::int64_t length = RowLengthBytes + std::ssize(row);
    constexpr int MaxLength = std::numeric_limits<std::int16_t>::max();
    if (length > MaxLength)
        throw std::length_error(Base::Format("the row takes {0} bytes, but {1} is the most", length, MaxLength));

    PutSigned(m_Rows, length, RowLengthBytes);
    Append(m_Rows, row);
    ++m_RowCount;
}

int TableWriter::CellSize(const FieldData& cell)
{
    Bytes bytes;
    PutCell(bytes, cell);
    return static_cast<int>(bytes.size());
}

std::vector<std::uint8_t> TableWriter::bytes() const
{
    Bytes comments, types, names;
    for (const Column& column : m_Columns) {
        PutText(comments, column.comment);
        PutText(types, column.type);
        PutText(names, column.name);
    }

    // Starts with four zero bytes in the tag's place. The rest is appended in file order, so these
    // steps can't be swapped.
    Bytes file(FILE_TAG_LEN);
    PutSigned(file, std::ssize(m_Columns), sizeof(std::int32_t));
    // Counts the three scheme blocks as well: 10 data rows are stored as 13.
    PutSigned(file, SHEME_ROW_COUNT + m_RowCount, sizeof(std::int32_t));
    // One list gives both the lengths and the contents, so the two stay in the same order.
    const std::initializer_list<const Bytes*> blocks = {&comments, &types, &names, &m_Rows};
    for (const Bytes* block : blocks)
        PutSigned(file, std::ssize(*block), sizeof(std::int32_t));
    for (const Bytes* block : blocks)
        Append(file, *block);
    return file;
}

} // namespace Brell
