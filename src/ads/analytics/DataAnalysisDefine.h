#pragma once

#include <string_view>

// The fixed ids of the events and user properties that the game sends.
namespace Brell::DataAnalysisDefine {

constexpr std::string_view S_SOUND_STATE = "s_sound_state";
constexpr std::string_view S_AD_IMP_SHOW = "s_ad_imp_show";
constexpr std::string_view S_AD_ERROR = "s_ad_error";
constexpr std::string_view S_AD_IMP_END = "s_ad_imp_end";
constexpr std::string_view S_AD_NOT_READY = "s_ad_not_ready";
constexpr std::string_view S_AD_REVENUE = "s_ad_revenue";
constexpr std::string_view S_REWARD_VIDEO_IMP = "s_reward_video_imp";
constexpr std::string_view S_REWARD_INTER_IMP = "s_reward_inter_imp";
constexpr std::string_view S_INTER_IMP = "s_inter_imp";
constexpr std::string_view S_MIX_VIEW_IMP = "s_mix_view_imp";
constexpr std::string_view S_MIX_FULL_SCREEN_IMP = "s_mix_full_screen_imp";

constexpr std::string_view AF_SDK_VALUE = "af_revenue";

constexpr std::string_view S_FIRST_OPEN = "s_first_open";
constexpr std::string_view S_EVENT_TIMES = "s_event_times";
constexpr std::string_view S_INTERFACE_INIT_FAILED = "s_interface_init_failed";
constexpr std::string_view S_AD_CLOSE_NOTNORMAL = "s_ad_close_notnormal";
constexpr std::string_view S_AD_MAX_FAILED = "s_ad_max_failed";
constexpr std::string_view AD_IMPRESSION = "ad_impression";

// The impression event of an ad type; empty for a type without one.
constexpr std::string_view GetImpressionKey(int adType)
{
    switch (adType) {
    case 1: return S_INTER_IMP;
    case 2: return S_REWARD_VIDEO_IMP;
    case 5: return S_REWARD_INTER_IMP;
    case 7: return S_MIX_VIEW_IMP;
    case 8: return S_MIX_FULL_SCREEN_IMP;
    default: return {};
    }
}

} // namespace Brell::DataAnalysisDefine
