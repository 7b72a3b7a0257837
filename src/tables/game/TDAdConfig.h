#pragma once

#include "tables/core/Table.h"

namespace Brell {

// The ad formats, as the unit table numbers them.
namespace AdType {
constexpr int Banner = 0;
constexpr int Interstitial = 1;
constexpr int RewardedVideo = 2;
constexpr int NativeAD = 3;
constexpr int SplashAD = 4;
constexpr int RewardInter = 5;
constexpr int MixView = 7;
constexpr int MixFullScreen = 8;
constexpr int MRec = 9;
} // namespace AdType

// An ad unit that the mediation service is asked for.
class TDAdConfig : public TableRecord {
public:
    Column<std::string> id{this, "Id"};
    Column<int> adType{this, "AdType"};
    Column<std::string> adGroup{this, "AdGroup"};
    Column<std::string> adPlatform{this, "AdPlatform"};
    Column<int> ecpm{this, "Ecpm"};
    Column<std::string> unitIDAndroid{this, "UnitIDAndroid"};
    Column<std::string> unitIDIos{this, "UnitIDIos"};

    const std::string& unitID() const { return unitIDAndroid(); }
};

class TDAdConfigTable : public Table<TDAdConfigTable, TDAdConfig, std::string_view> {
public:
    static constexpr std::string_view FileName = "ad_config";

    TDAdConfigTable() : Table("TDAdConfig", Records::AllDuringParse) {}

    // Replaces the result by the group's units, in file order. The empty name has none.
    static void GetAdDataByGroupName(std::string_view adGroupName, std::vector<const TDAdConfig*>& result);
};

} // namespace Brell
