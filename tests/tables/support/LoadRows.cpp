/*
 * Builds a table file from typed cells and loads it at once.
 */
#include "tables/support/LoadRows.h"

#include "tables/format/TableWriter.h"

namespace Testing {

void LoadRows(const Brell::TDTableMetaData& table, const std::vector<std::string>& columns,
              const std::vector<std::vector<Brell::FieldData>>& rows)
{
    // Indexed by the number of a cell's FieldType, so the order must follow that enum.
    constexpr std::array TypeNames = {"", "int", "float", "string", "vector2", "vector3", "bool", "int64"};
    std::vector<Brell::TableWriter::Column> scheme;
    // scheme.size() is the index of the column being added. Empty rows, or fewer names than cells,
    // throw std::out_of_range.
    for (const Brell::FieldData& cell : rows.at(0))
        scheme.push_back({columns.at(scheme.size()), TypeNames.at(static_cast<std::size_t>(cell.fieldType()))});

    Brell::TableWriter writer(scheme);
    for (const std::vector<Brell::FieldData>& row : rows)
        writer.AddRow(row);
    table.onPreParse();
    table.onParse(writer.bytes(), table.tableName);
    table.onPostParse();
}

} // namespace Testing
