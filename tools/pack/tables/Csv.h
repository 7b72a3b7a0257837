#pragma once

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

} // namespace Pack
