#pragma once

#include <string_view>

// Build flags and the constants that several layers share.
namespace Brell::Define {

constexpr bool ENGINE_IOS = false;
constexpr bool ENGINE_ANDROID = true;
// Set in the builds made for development, such as the sanitizer builds; never in the shipped game.
#ifdef TIMBERYARD_DEVELOPMENT_BUILD
constexpr bool DEVELOPMENT_BUILD = true;
#else
constexpr bool DEVELOPMENT_BUILD = false;
#endif
constexpr bool ENGINE_EDITOR = false;

// The ident halves of object ids.
constexpr int MAIN_PLAYER_IDENT_ID = 1;
constexpr int TRUCK_ID = 2;
constexpr int STATIC_BUILDING_IDENT_ID = 3;

constexpr int INTER_AD_COMMON_CD = 30;
constexpr std::string_view NOT_SHOW_ADS_COST = "ItemGems";

} // namespace Brell::Define
