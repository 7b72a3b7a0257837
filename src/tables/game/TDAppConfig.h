/*
 * Holds settings as pairs of id and text, looked up by id, with the records built during parsing
 * instead of on first lookup.
 */
#pragma once

#include "tables/core/Table.h"

namespace Brell {

// A setting of the application.
struct TDAppConfig : TableRecord {
    Column<std::string> id{this, "Id"};
    Column<std::string> value{this, "Value"};
};

class TDAppConfigTable : public Table<TDAppConfigTable, TDAppConfig, std::string_view> {
public:
    static constexpr std::string_view FileName = "app_config";

    TDAppConfigTable() : Table("TDAppConfig", Records::AllDuringParse) {}
};

} // namespace Brell
