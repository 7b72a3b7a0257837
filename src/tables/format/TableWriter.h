#pragma once

#include "tables/format/FieldData.h"

#include <span>

namespace Brell {

// Makes the bytes of a table file, with every cell in its smallest form.
class TableWriter {
public:
    struct Column {
        std::string name;
        // As ParseFieldType takes it.
        std::string type;
        std::string comment;
    };

    explicit TableWriter(std::vector<Column> columns) : m_Columns(std::move(columns)) {}

    // Throws, and adds nothing, when the cells don't match the columns or the row is too long for its length field.
    void AddRow(std::span<const FieldData> cells);

    std::vector<std::uint8_t> bytes() const;

    // The bytes that a cell takes in a row, its type byte included.
    static int CellSize(const FieldData& cell);

private:
    std::vector<Column> m_Columns;
    std::vector<std::uint8_t> m_Rows;
    int m_RowCount = 0;
};

} // namespace Brell
