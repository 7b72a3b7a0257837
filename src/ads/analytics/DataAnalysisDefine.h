/*
 * Supplies the fixed texts for event ids, parameter names and user properties as compile-time
 * string views, with two constant tables and a lookup from ad type to impression event. The module
 * passes such an id to the adapters, and the send counter uses the same text as its preferences
 * key, so the text of an id also decides which stored count belongs to it. The tables own no
 * memory at run time: the ratio table holds spans over the language arrays declared before it.
 * Nothing here changes after compilation, so no call order is needed.
 */
#pragma once

#include <array>
#include <span>
#include <string_view>

// The fixed ids of the events and user properties that the game sends.
namespace Brell::DataAnalysisDefine {

// Sent by PushSoundStateChange, to ThinkingData alone, with the parameters "music_state" and
// "sound_state".
constexpr std::string_view S_SOUND_STATE = "s_sound_state";
constexpr std::string_view S_AD_IMP_SHOW = "s_ad_imp_show";
constexpr std::string_view S_AD_ERROR = "s_ad_error";
constexpr std::string_view S_AD_IMP_END = "s_ad_imp_end";
constexpr std::string_view S_AD_NOT_READY = "s_ad_not_ready";
constexpr std::string_view S_AD_REVENUE = "s_ad_revenue";
// This id and the four after it are the results of GetImpressionKey. A new impression id needs its
// own case there, or its ad type keeps getting an empty id.
constexpr std::string_view S_REWARD_VIDEO_IMP = "s_reward_video_imp";
constexpr std::string_view S_REWARD_INTER_IMP = "s_reward_inter_imp";
constexpr std::string_view S_INTER_IMP = "s_inter_imp";
constexpr std::string_view S_MIX_VIEW_IMP = "s_mix_view_imp";
constexpr std::string_view S_MIX_FULL_SCREEN_IMP = "s_mix_full_screen_imp";

constexpr std::string_view AF_SDK_VALUE = "af_revenue";

// Also the preferences key that marks the first-open event as sent. With another text here, an
// installation that has already reported would find no marker and send the event once more.
constexpr std::string_view S_FIRST_OPEN = "s_first_open";
// A parameter name, not an event. Its value is the number of earlier sends of the event that
// carries it, so it is 0 for an ordinary first send.
constexpr std::string_view S_EVENT_TIMES = "s_event_times";
constexpr std::string_view S_INTERFACE_INIT_FAILED = "s_interface_init_failed";
constexpr std::string_view S_AD_CLOSE_NOTNORMAL = "s_ad_close_notnormal";
constexpr std::string_view S_AD_MAX_FAILED = "s_ad_max_failed";
constexpr std::string_view AD_IMPRESSION = "ad_impression";

// Names that the game keeps in its vocabulary but sends nowhere.
constexpr std::string_view EVENTID_STARTLEVEL = "Event_StartLevel";
// Upper and lower case count: the send counter compares ids by their exact text, so
// "Event_OverLevel" and "event_overlevel" would be counted apart.
constexpr std::string_view EVENTID_OVERLEVEL = "Event_OverLevel";
constexpr std::string_view EVENTID_DYING = "Event_Dying";
constexpr std::string_view SHARE_POSTCARD = "Share2Social";
constexpr std::string_view CROSS_EXT = "CrossExt";
constexpr std::string_view OPEN_MARKET = "OpenMarketRatePage";
constexpr std::string_view AD_DISPLAY = "ShowAD";
constexpr std::string_view PANEL_EVENT = "PanelEvent";
constexpr std::string_view SINGLE_PANEL_EVENT = "SinglePanelEvent";
constexpr std::string_view LOGIN_COUNT_INDAY = "Login_Count_InDay";
constexpr std::string_view LOGIN_OUTDAY = "Login_Count_OutDay";
constexpr std::string_view LOGIN_DAILY_COUNT = "Login_Daily_Count";
constexpr std::string_view LOGIN_DAILY_TIMES = "Login_Daily_Times";
constexpr std::string_view AF_SHARE = "af_share";
constexpr std::string_view AF_AD_SHOW = "af_ad_view";
constexpr std::string_view AF_AD_CLICK = "af_ad_click";
constexpr std::string_view AF_GUIDE = "af_tutorial_completion";
constexpr std::string_view S_START_APP = "s_startapp";
constexpr std::string_view S_RETENTION_DAY = "s_retention_day";
constexpr std::string_view S_SOCIAL_BIND = "s_social_bind";
constexpr std::string_view S_PANEL_OPEN = "s_panel_open";
constexpr std::string_view S_PANEL_BUTTON = "s_panel_button";
constexpr std::string_view S_SHOW_AD_BANNER = "s_banner_show";
constexpr std::string_view S_AD_IMP = "s_ad_imp";
// The revenue ids can't be built from the impression ids by changing the ending: this one has
// "rewardvideo" in one word, while S_REWARD_VIDEO_IMP has "reward_video".
constexpr std::string_view S_REWARD_VIDEO_REVENUE = "s_rewardvideo_revenue";
constexpr std::string_view S_REWARD_INTER_REVENUE = "s_rewardinter_revenue";
constexpr std::string_view S_INTER_REVENUE = "s_inter_revenue";
constexpr std::string_view S_MIX_VIEW_REVENUE = "s_mix_view_revenue";
constexpr std::string_view S_MIX_FULL_SCREEN_REVENUE = "s_mix_full_screen_revenue";
constexpr std::string_view MIXVIEW_STATE = "MixViewState";
constexpr std::string_view MIXVIEW_VIDEO_IPU = "IPU_MixView";
constexpr std::string_view IMPRESSION_MIXVIEW = "Impression_MixView";

constexpr std::string_view FIRST_INSTALL_TIMESTAMP = "game_first_install_timestamp_2021";
constexpr std::string_view FIRST_INSTALL_TIME = "game_first_install_time_9999";
constexpr std::string_view HAS_RETENTION = "retention_flag_day1";
constexpr std::string_view DAY1_RETENTION = "day1_retention";
constexpr std::string_view S_GUIDE = "s_guide";
constexpr std::string_view S_RATE_STAR = "s_rate_star";
constexpr std::string_view S_OPEN_MARKET_RATE = "s_open_market_rate_page";
// The constant and its text differ here. What reaches a service is "s_sign_in", so search for that
// text in reported data.
constexpr std::string_view S_CHECK_IN = "s_sign_in";
constexpr std::string_view S_ADREWARD_CLICK = "s_adreward_click";
constexpr std::string_view S_LOGGER_INFO = "s_logger_info";
constexpr std::string_view S_HEART_BEAT = "s_heart_beat";
constexpr std::string_view S_GAMEPLAY_GUIDE_COMPLATE = "s_gameplay_guide_complate";
constexpr std::string_view S_LEVEL_BEGIN = "s_level_begin";
constexpr std::string_view S_LEVEL_COMPLATE = "s_level_complate";
constexpr std::string_view S_LEVEL_FAILED = "s_level_failed";

// The conversion reporting of another ad platform: its parameter names, and its conversion types, each named by
// itself.
constexpr std::string_view TT_AD_SHOW = "ad_show";
constexpr std::string_view TT_AD_POSITION = "ad_position";
constexpr std::string_view TT_IS_AD_SUCCESS = "is_success";
constexpr std::string_view TT_AD_CLICK = "ad_button_click";
// Not the same text as AF_AD_SHOW, which is "af_ad_view".
constexpr std::string_view TT_AD_VIEW = "ad_view";
constexpr std::string_view TT_AD_COMPLETE = "is_completed";

// Distinct from S_START_APP, whose text is "s_startapp".
constexpr std::string_view START_APP = "START_APP";
constexpr std::string_view PAGE_VIEW = "PAGE_VIEW";
constexpr std::string_view REGISTER = "REGISTER";
constexpr std::string_view VIEW_CONTENT = "VIEW_CONTENT";
constexpr std::string_view CONSULT = "CONSULT";
constexpr std::string_view ADD_TO_CART = "ADD_TO_CART";
constexpr std::string_view PURCHASE = "PURCHASE";
constexpr std::string_view SEARCH = "SEARCH";
constexpr std::string_view ADD_TO_WISHLIST = "ADD_TO_WISHLIST";
constexpr std::string_view INITIATE_CHECKOUT = "INITIATE_CHECKOUT";
constexpr std::string_view COMPLETE_ORDER = "COMPLETE_ORDER";
constexpr std::string_view DOWNLOAD_APP = "DOWNLOAD_APP";
constexpr std::string_view RATE = "RATE";
constexpr std::string_view RESERVATION = "RESERVATION";
constexpr std::string_view SHARE = "SHARE";
constexpr std::string_view APPLY = "APPLY";
constexpr std::string_view CLAIM_OFFER = "CLAIM_OFFER";
constexpr std::string_view NAVIGATE = "NAVIGATE";
constexpr std::string_view PRODUCT_RECOMMEND = "PRODUCT_RECOMMEND";

// Ad network names, in a fixed order that must not change. Nothing in the game reads it.
inline constexpr std::array<std::string_view, 41> PLATFORMLIST{
    "admob",        "facebook",       "applovin",  "unity",    "ironsource", "vungle",  "chartboost",
    "adcolony",     "inmobi",         "mintegral", "pangle",   "tapjoy",     "fyber",   "mopub",
    "smaato",       "verve",          "yandex",    "mytarget", "bigo",       "kwai",    "moloco",
    "liftoff",      "digitalturbine", "ogury",     "hyprmx",   "maio",       "nend",    "five",
    "line",         "tiktok",         "snap",      "amazon",   "criteo",     "verizon", "startapp",
    "superawesome", "mobilefuse",     "unknown",   "gdt",      "baidu",      "kuaishou"};
// Guards the positions: adding or removing a name before "unknown" moves it from index 37 and
// stops the build. Swapping two other names is not noticed. A name added after "kuaishou", with
// the array size raised to 42, leaves the existing indexes as they are.
static_assert(PLATFORMLIST[37] == "unknown");

// Language names grouped under a ratio, highest ratio first. The first group names German and Dutch twice, as it
// always has. Nothing in the game reads it.
struct CountryRatio {
    float ratio;
    // A view, not a copy, so the array behind it must live as long as the table. A span also lets
    // groups of 6, 9 and 10 names share one table type.
    std::span<const std::string_view> languages;
};

namespace Detail {
// Inline, so that the whole program shares one array. The table below is inline too, and its
// definition must refer to the same arrays in each source file that includes it.
inline constexpr std::array<std::string_view, 9> FullRatioLanguages{
    "Dutch", "English", "German", "Swedish", "German", "Dutch", "Japanese", "Norwegian", "Danish"};
// English is also in the group above, and Spanish also in the group below, so a language name
// alone doesn't identify one group.
inline constexpr std::array<std::string_view, 6> HighRatioLanguages{
    "ChineseTraditional", "Icelandic", "English", "French", "Finnish", "Spanish"};
inline constexpr std::array<std::string_view, 9> MiddleRatioLanguages{
    "Korean", "Spanish", "Portuguese", "Estonian", "Slovenian", "Latvian", "Italian", "Greek", "Bulgarian"};
inline constexpr std::array<std::string_view, 10> LowRatioLanguages{
    "Romanian",      "Belarusian", "Polish",    "Slovak",  "Czech",
    "SerboCroatian", "Indonesian", "Hungarian", "Russian", "Ukrainian"};
} // namespace Detail

// The order decides the ratio of a repeated language when a search stops at its first hit: from
// the front, English gives 1.0 and not 0.6, and Spanish 0.6 and not 0.36.
inline constexpr std::array<CountryRatio, 4> countryRatioDic{{{1.0f, Detail::FullRatioLanguages},
                                                              {0.6f, Detail::HighRatioLanguages},
                                                              {0.36f, Detail::MiddleRatioLanguages},
                                                              {0.1f, Detail::LowRatioLanguages}}};

// The impression event of an ad type; empty for a type without one.
constexpr std::string_view GetImpressionKey(int adType)
{
    // Type 5, for example, gives "s_reward_inter_imp", while 3, 4 and 6 have no case and fall to
    // the default.
    switch (adType) {
    case 1: return S_INTER_IMP;
    case 2: return S_REWARD_VIDEO_IMP;
    case 5: return S_REWARD_INTER_IMP;
    case 7: return S_MIX_VIEW_IMP;
    case 8: return S_MIX_FULL_SCREEN_IMP;
    // Callers have to test for the empty id. CustomEventDicLifeCircleSingle drops it, but
    // CustomEvent and CustomEventDic would hand it to the adapters and count it.
    default: return {};
    }
}

} // namespace Brell::DataAnalysisDefine
