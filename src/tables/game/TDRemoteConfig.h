#pragma once

#include "tables/core/Table.h"

namespace Brell {

// A remote setting.
struct TDRemoteConfig : TableRecord {
    Column<std::string> id{this, "Id"};
    Column<std::string> value{this, "Value"};
};

class TDRemoteConfigTable : public Table<TDRemoteConfigTable, TDRemoteConfig, std::string_view> {
public:
    static constexpr std::string_view FileName = "remote_config";

    TDRemoteConfigTable() : Table("TDRemoteConfig", Records::OnFirstLookup) {}

    // The default is for a missing row; a value that is no number reads as 0.
    static int QueryInt(std::string_view type, int defaultValue);
    static float QueryFloat(std::string_view type, float defaultValue);
    static std::string QueryString(std::string_view type, std::string_view defaultValue);
};

} // namespace Brell
