#pragma once

#include <cstdint>
#include <string_view>

// The layout of a ".xc" table file. All numbers are big-endian.
//
//     tag, colCount, rowCount, commentLen, typeLen, nameLen, dataLen     4 bytes each
//     comment block, type block, name block                              one string cell per column
//     data rows                                                          a 16-bit length that counts itself, then the
//     cells
//
// A cell is a type byte and a payload. The low nibble is its kind; a string's high nibble is the width of its length.
namespace Brell {

constexpr int FILE_TAG_LEN = 4;
constexpr int FIXED_HEADER_LEN = 28;
// The comment, type and name blocks count as rows.
constexpr int SHEME_ROW_COUNT = 3;
constexpr int RowLengthBytes = 2;

enum class CellKind : std::uint8_t {
    INT0TYPE,
    INT1TYPE,
    INT2TYPE,
    INT3TYPE,
    INT4TYPE,
    FLOATTYPE,
    STRINGTYPE,
    VECTOR2TYPE,
    VECTOR3TYPE,
    INT5TYPE,
    INT6TYPE,
    INT7TYPE,
    INT8TYPE,
};

enum class FieldType { Unkown, Int, Float, String, Vector2, Vector3, Bool, Int64 };

// The type that a column's type name stands for, in any letter case.
FieldType ParseFieldType(std::string_view name);
// The column type that a cell implies; String for a kind that has no value.
FieldType FieldTypeOf(CellKind kind);
// In bytes; 0 for a string, whose size is stored with it, and for a kind that has no value.
int PayloadSize(CellKind kind);

} // namespace Brell
