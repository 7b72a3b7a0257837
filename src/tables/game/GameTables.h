#pragma once

#include "tables/core/TDTableMetaData.h"
#include "tables/format/TableFormat.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Brell {

// The columns that a table's record class knows, the key first.
struct TableScheme {
    std::string_view name;
    std::vector<std::pair<std::string_view, FieldType>> columns;
};

// The sixteen tables of the game, in the order in which they load; the language table reads the file of the prefix
// when there is one.
std::vector<TDTableMetaData> GameTables(std::string_view languagePrefix);
// The same tables, the language table under its own name.
std::vector<TableScheme> GameTableSchemes();

} // namespace Brell
