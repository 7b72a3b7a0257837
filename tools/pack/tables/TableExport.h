#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Pack {

// A file of the package.
struct PackedFile {
    // Under the package's "assets/", as "config/item.xc".
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// What is wrong with a table source. Rows and columns count from 1, as a spreadsheet shows them; 0 stands for the
// whole file or the whole row.
struct TableError {
    std::string file;
    int row = 0;
    int column = 0;
    std::string cause;

    // "tables/item.csv:4:2: cause".
    std::string ToString() const;
};

struct TableExport {
    std::vector<PackedFile> files;
    // A file with an error gives no packed file.
    std::vector<TableError> errors;
};

// Turns the spreadsheets of a folder (content/tables) into the game's table files. Each "<name>.csv" is the table
// "config/<name>.xc": a row of column names, those that its record class knows, the key first, and then a row per
// record. "language.csv" has the column "Id" and one column per language prefix, "en" among them: English becomes
// "config/language.xc" and each other language "config/language_<prefix>.xc", where an empty text is the English one.
// An empty cell is 0, false, the empty text or the zero vector; a key may not be empty.
TableExport ExportTables(const std::filesystem::path& folder);

} // namespace Pack
