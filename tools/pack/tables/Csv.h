#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pack {

// A record of a comma-separated file, as a spreadsheet writes it: fields may be quoted, with "" for a quote, and may
// then hold commas and line breaks.
struct CsvRow {
    // The record's number, from 1, as a spreadsheet shows it: a line break inside a quoted cell starts no row.
    int row = 0;
    std::vector<std::string> cells;
};

struct CsvFault {
    int row = 0;
    int column = 0;
    std::string cause;
};

// The records of a text, without a leading byte order mark; a fault ends the reading.
struct CsvText {
    std::vector<CsvRow> rows;
    std::optional<CsvFault> fault;
};

CsvText ParseCsv(std::string_view text);

// One table file: its header and its data rows; records whose cells are all empty are left out.
struct CsvTable {
    // As the content holds it, "tables/item.csv".
    std::string file;
    std::vector<std::string> header;
    std::vector<CsvRow> rows;

    // From 1; 0 for a name that is no column.
    int Column(std::string_view name) const;
    // Empty for a name that is no column, or a row that is shorter.
    std::string_view Cell(const CsvRow& row, std::string_view name) const;
    // The row whose first cell is the key; null for none.
    const CsvRow* FindRow(std::string_view key) const;
};

// Reads "NAME.csv" of the content's table folder; nothing when it is missing, damaged or has no header.
std::optional<CsvTable> ReadCsvTable(const std::filesystem::path& folder, std::string_view name);

} // namespace Pack
