#pragma once

#include "tables/core/TDTableMetaData.h"
#include "tables/format/FieldData.h"

namespace Testing {

// Writes a table file and takes it through the table's three load steps. Name only the columns that the test needs,
// the key first; each has the type of its cell in the first row.
void LoadRows(const Brell::TDTableMetaData& table, const std::vector<std::string>& columns,
              const std::vector<std::vector<Brell::FieldData>>& rows);

} // namespace Testing
