/*
 * Parses comma-separated text with quoted cells, and looks up cells in a table by column name and
 * row key. ReadCsvTable reads a file, passes it to ParseCsv, takes the first row as the header and
 * keeps the later rows that are not blank. Cell and FindRow return views and pointers into
 * existing rows, so the table must outlive them.
 */
#include "pack/tables/Csv.h"

#include "base/Format.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Pack {

CsvText ParseCsv(std::string_view text)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first cell, and the first column could not
    // be found by its name.
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());

    CsvText parsed;
    std::size_t at = 0;
    while (at < text.size()) {
        // Numbers count rows from 1, not lines: a quoted cell may span several lines within one
        // row.
        CsvRow row{static_cast<int>(parsed.rows.size()) + 1, {}};
        bool rowEnds = false;
        while (!rowEnds) {
            // The cell is added before anything is read, so "a," gives two cells, the second one
            // empty.
            std::string& cell = row.cells.emplace_back();
            const int column = static_cast<int>(row.cells.size());
            if (at < text.size() && text[at] == '"') {
                ++at;
                while (true) {
                    if (at >= text.size()) {
                        parsed.fault = CsvFault{row.row, column, "a quote is never closed"};
                        return parsed;
                    }
                    const char letter = text[at++];
                    if (letter == '"') {
                        // Two quotes in a row stand for one: "a""b" in the file becomes a"b in the
                        // cell.
                        if (at < text.size() && text[at] == '"') {
                            cell.push_back('"');
                            ++at;
                            continue;
                        }
                        break;
                    }
                    cell.push_back(letter);
                }
                // Steps over the carriage return so that the line feed ends the row, as it does
                // after an unquoted cell.
                if (at < text.size() && text.substr(at).starts_with("\r\n"))
                    ++at;
                if (at < text.size() && text[at] != ',' && text[at] != '\n') {
                    parsed.fault = CsvFault{row.row, column, "text follows a closing quote"};
                    return parsed;
                }
            } else {
                const std::size_t end = text.find_first_of(",\n", at);
                cell.assign(text.substr(at, end == text.npos ? text.npos : end - at));
                if (cell.ends_with('\r'))
                    cell.pop_back();
                at = end == text.npos ? text.size() : end;
            }
            if (at >= text.size() || text[at] == '\n')
                rowEnds = true;
            // Skips the comma or line feed. At the end of the text this goes one past the size,
            // which the outer loop's test allows for.
            ++at;
        }
        parsed.rows.push_back(std::move(row));
    }
    return parsed;
}

int CsvTable::Column(std::string_view name) const
{
    const auto found = std::ranges::find(header, name);
    // Columns count from 1, which leaves 0 to mean that the name is not in the header.
    return found == header.end() ? 0 : static_cast<int>(found - header.begin()) + 1;
}

std::string_view CsvTable::Cell(const CsvRow& row, std::string_view name) const
{
    const int column = Column(name);
    // A row may be shorter than the header; a cell it lacks reads as empty, just like an unknown
    // column.
    return column > 0 && column <= std::ssize(row.cells) ? std::string_view(row.cells[column - 1]) : std::string_view();
}

const CsvRow* CsvTable::FindRow(std::string_view key) const
{
    const auto found =
        std::ranges::find_if(rows, [&](const CsvRow& row) { return !row.cells.empty() && row.cells.front() == key; });
    return found == rows.end() ? nullptr : &*found;
}

std::optional<CsvTable> ReadCsvTable(const std::filesystem::path& folder, std::string_view name)
{
    std::ifstream stream(folder / Base::Format("{0}.csv", name), std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    CsvText csv = ParseCsv(text.str());
    // Text that cannot be parsed and an empty file give the same result as a missing file.
    if (csv.fault || csv.rows.empty())
        return std::nullopt;
    CsvTable table{Base::Format("tables/{0}.csv", name), std::move(csv.rows.front().cells), {}};
    for (std::size_t index = 1; index < csv.rows.size(); ++index) {
        // A blank line parses as one empty cell and is dropped here. The rows after it keep their
        // numbers: with row 2 blank, the first row kept is still 3.
        if (!std::ranges::all_of(csv.rows[index].cells, &std::string::empty))
            table.rows.push_back(std::move(csv.rows[index]));
    }
    return table;
}

} // namespace Pack
