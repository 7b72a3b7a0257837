/*
 * Looks the row up on each query and converts its stored text at that moment, so no converted
 * value is kept here.
 */
#include "tables/game/TDRemoteConfig.h"

namespace Brell {

int TDRemoteConfigTable::QueryInt(std::string_view type, int defaultValue)
{
    const TDRemoteConfig* row = GetData(type);
    return row ? Helper::ToInt(row->value()) : defaultValue;
}

float TDRemoteConfigTable::QueryFloat(std::string_view type, float defaultValue)
{
    const TDRemoteConfig* row = GetData(type);
    return row ? Helper::ToFloat(row->value()) : defaultValue;
}

std::string TDRemoteConfigTable::QueryString(std::string_view type, std::string_view defaultValue)
{
    const TDRemoteConfig* row = GetData(type);
    // A row with an empty text gives that empty text, not the default.
    return row ? row->value() : std::string(defaultValue);
}

} // namespace Brell
