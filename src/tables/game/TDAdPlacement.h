#pragma once

#include "tables/core/Table.h"

namespace Brell {

// A spot in the game that may show an ad. Times are in seconds.
struct TDAdPlacement : TableRecord {
    Column<std::string> id{this, "Id"};
    Column<std::string> adGroup{this, "AdGroup"};
    Column<bool> isEnable{this, "IsEnable"};
    Column<int> timeInterval{this, "TimeInterval"};
    Column<int> timeIntervalGroup{this, "TimeIntervalGroup"};
    Column<int> maxWaitTime{this, "MaxWaitTime"};
};

class TDAdPlacementTable : public Table<TDAdPlacementTable, TDAdPlacement, std::string_view> {
public:
    static constexpr std::string_view FileName = "ad_placement";

    TDAdPlacementTable() : Table("TDAdPlacement", Records::AllDuringParse) {}
};

} // namespace Brell
