/*
 * Turns ad impressions into analytics events and into running totals that outlast the session.
 * LogRevenue feeds AdValueEvtMgr, which adds the revenue to a lifetime sum, a daily sum and a
 * small carry-over sum, and counts the impression by ad type. For the lifetime revenue, the daily
 * revenue and the count, an index into an ascending step table names the next milestone; crossing
 * a step sends its event and moves the index on. Init has to load totals and indexes from the
 * preferences before anything is recorded, since recording writes the members back over the stored
 * values.
 */
#include "ads/AdEventLogger.h"

#include "ads/AdsModule.h"
#include "ads/analytics/DataAnalysisDefine.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"

#include <charconv>
#include <cstdio>
#include <fmt/format.h>

namespace Brell {

using DruneEngine::Debugger;

namespace {

// These names are the storage format: under a changed key the old value is no longer found, and
// that total or index starts again from its default.
constexpr std::string_view TaichiRevenueKey = "ad_taichi_revenue";
constexpr std::string_view TargetRevenueIndexKey = "ad_target_revenue_index_key";
constexpr std::string_view TotalRevenueKey = "ad_total_revenue_key";
constexpr std::string_view TargetTimesIndexKey = "ad_target_count_index_key";
constexpr std::string_view TotalTimesKey = "ad_total_count_key";
constexpr std::string_view InterTimesKey = "ad_inter_times_key";
constexpr std::string_view RewardVideoTimesKey = "ad_rewardvideo_times_key";
constexpr std::string_view ArpuKey = "ad_arpu_key";
constexpr std::string_view TargetArpuIndexKey = "ad_target_arpu_index_key";
constexpr std::string_view ArpuResetTimeKey = "ad_arpu_reset_time_key";

// The single-precision cent, as the threshold has always been compared.
constexpr double OneCent = static_cast<double>(0.01f);

std::string DoubleText(double value)
{
    char buffer[32];
    // to_chars without a precision writes the shortest text that reads back as the same double,
    // whatever the locale. That takes at most 24 characters, so 32 are enough. Large round values
    // come out in exponent form: 1000000000 gives "1e+09".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double ReadDouble(std::string_view key)
{
    const std::string text = Engine::Preferences::GetString(key, "0");
    double value = 0;
    // Text that does not start with a number gives 0, as an empty one does. Trailing characters
    // are ignored, so "1.5x" reads as 1.5.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

void StoreDouble(std::string_view key, double value)
{
    Engine::Preferences::SetString(key, DoubleText(value));
}

AdValueEvtMgr::LocalTime LocalNow()
{
    // Wall-clock time in whole seconds: the zone offset is added to the system time, so the daily
    // reset follows the player's local clock.
    const auto now = Engine::Time::now();
    return AdValueEvtMgr::LocalTime(std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()) +
                                    Engine::Time::zoneOffset(now));
}

DataAnalysisModule& Analysis()
{
    return DataAnalysisModule::S();
}

// A stored index, bounded to its table: a damaged preference reads as the start.
int ReadIndex(std::string_view key, std::size_t size)
{
    const int index = Engine::Preferences::GetInt(key, 0);
    // An index equal to the size is kept, because that is what gets stored once the last step has
    // been crossed; the Process methods then start the table over.
    return index < 0 || static_cast<std::size_t>(index) > size ? 0 : index;
}

} // namespace

// Logger

void AdEventLogger::LogImpression(const TDAdConfig&, bool reward) const
{
    // The event is chosen by the logger's own m_AdType, not by the config passed in. A type
    // without a key sends nothing.
    const std::string_view key = DataAnalysisDefine::GetImpressionKey(m_AdType);
    if (isEnable && !key.empty())
        Analysis().CustomEvent(key, DAPType::ThinkingData, reward);
}

void AdEventLogger::LogRevenue(const TDAdConfig& config, const AdHandlerInfo& adHandlerInfo) const
{
    if (!isEnable)
        return;
    try {
        const double revenue = adHandlerInfo.revenue();
        // Stops here with a debug line, so that an impression without revenue does not reach the
        // error line in RecordAdRevenue, and is not counted by RecordAdTimes either.
        if (revenue <= 0) {
            Debugger::LogDebug("[AdEventLogger:LogRevenue]AD adHandlerInfo.revenue:" + DoubleText(revenue));
            return;
        }
        AdValueEvtMgr::S().RecordAdRevenue(revenue);
        const AdInfo& info = *adHandlerInfo.adInfo;
        // The event map is shared by all users of the analysis module, so it is reset and filled
        // after RecordAdRevenue has sent its own events. The two sends below use the same
        // parameters.
        Analysis()
            .ResetEventMap()
            .AddEventParam("ad_platform", info.networkName)
            .AddEventParam("ad_placement", info.placement)
            .AddEventParam("ad_network_placement", info.networkPlacement)
            .AddEventParam("ad_unit_id", info.adUnitIdentifier)
            .AddEventParam("ad_source", info.creativeIdentifier)
            .AddEventParam("ad_unit_name", adHandlerInfo.sceneID)
            .AddEventParam("ad_type", adHandlerInfo.adType)
            .AddEventParam("currency", "USD")
            .AddEventParam("value", revenue)
            .AddEventParam("af_county", AdsModule::S().countryCode());
        Analysis().CustomEventDic(DataAnalysisDefine::S_AD_REVENUE, DAPType::ThinkingData);
        Analysis().CustomEventDic(DataAnalysisDefine::AD_IMPRESSION, DAPType::Firebase);
        AdValueEvtMgr::S().RecordAdTimes(config.adType(), 1);
    } catch (const std::exception& error) {
        // An exception ends the logging of this impression but not the caller. Totals recorded
        // before the throw stay as they are.
        Debugger::LogError(std::string("[AdEventLogger:LogRevenue]>>>>>>>>") + error.what());
        Debugger::LogException(error);
    }
}

// Totals

std::optional<AdValueEvtMgr::LocalTime> AdValueEvtMgr::ParseResetTime(std::string_view text)
{
    unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int year = 0;
    char tail = 0;
    const std::string copy(text);
    // The trailing %c catches leftovers: a complete text converts 6 items, one with anything after
    // the seconds converts 7, and a short one fewer than 6.
    if (std::sscanf(copy.c_str(), "%2u/%2u/%4d %2u:%2u:%2u%c", &month, &day, &year, &hour, &minute, &second, &tail) !=
        6)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // ok() turns down days that the month lacks, such as 02/30, which the digit widths alone let
    // through.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return LocalTime(std::chrono::local_days(date).time_since_epoch() + std::chrono::hours(hour) +
                     std::chrono::minutes(minute) + std::chrono::seconds(second));
}

std::string AdValueEvtMgr::ResetTimeText(LocalTime time)
{
    // Rounding down to the day keeps the remaining clock time between 00:00:00 and 23:59:59.
    const auto days = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss clock{time - days};
    // Month comes first and fields are zero-padded, the form that ParseResetTime reads back in
    // Init.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", unsigned(date.month()), unsigned(date.day()),
                       int(date.year()), clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

std::string AdValueEvtMgr::StepText(double step)
{
    // The result becomes part of an event name: 0.005 gives "0_005", and a whole step such as 2
    // stays "2".
    std::string text = DoubleText(step);
    for (char& c : text)
        if (c == '.' || c == ',')
            c = '_';
    return text;
}

void AdValueEvtMgr::Init()
{
    m_AdTaichiRevenue = ReadDouble(TaichiRevenueKey);
    m_AdTargetRevenueIndex = ReadIndex(TargetRevenueIndexKey, AD_REVENUE_STEP_ARRAY.size());
    m_AdTotalRevenue = ReadDouble(TotalRevenueKey);
    m_AdTargetTimesIndex = ReadIndex(TargetTimesIndexKey, AD_TIME_STEP_ARRAY.size());
    m_AdTotalTimes = Engine::Preferences::GetInt(TotalTimesKey, 0);
    m_InterTimes = Engine::Preferences::GetInt(InterTimesKey, 0);
    m_RewardVideoTimes = Engine::Preferences::GetInt(RewardVideoTimesKey, 0);
    m_AdArpu = ReadDouble(ArpuKey);
    m_AdTargetArpuIndex = ReadIndex(TargetArpuIndexKey, AD_ARPU_STEP_ARRAY.size());
    const std::string resetText = Engine::Preferences::GetString(ArpuResetTimeKey);
    if (const auto resetTime = ParseResetTime(resetText)) {
        m_AdArpuResetTime = *resetTime;
    } else {
        // Empty, or damaged: the day starts now.
        if (!resetText.empty())
            Debugger::LogWarning("[AdValueEvtMgr:Init]The stored ARPU reset time cannot be read: " + resetText);
        // UpdateAdArpuResetTime acts only on a time that is already due. Setting it to now makes
        // it due, so the call moves it 24 hours ahead and stores it.
        m_AdArpuResetTime = LocalNow();
        UpdateAdArpuResetTime();
    }
    // These calls catch up on steps that the stored totals have reached but the stored indexes
    // have not. The 1 goes out as the value of any count event sent here.
    ProcessAdTargetTimesIndex(1);
    ProcessAdTargetRevenueIndex();
    // Adds no revenue; it checks the daily steps and then whether the day has run out.
    ProcessAdArpuIndex(0);
}

void AdValueEvtMgr::RecordAdRevenue(double revenue)
{
    if (revenue <= 0) {
        Debugger::LogError("#AD RecordAdRevenue revenue is：" + DoubleText(revenue));
        return;
    }
    // The new total is stored before the steps are checked, so if the run ends in between, Init
    // finds the total ahead of the index and sends the missing events.
    m_AdTotalRevenue += revenue;
    StoreDouble(TotalRevenueKey, m_AdTotalRevenue);
    ProcessAdTargetRevenueIndex();
    ProcessAdArpuIndex(revenue);
    RecordTaichiAdRevenue(revenue);
    Analysis().CustomAdRevenueEvent(DataAnalysisDefine::S_AD_REVENUE, DAPType::Adjust, revenue);
    Analysis().SetUserProp("s_ad_ltv", DAPType::ThinkingData, m_AdTotalRevenue);
}

void AdValueEvtMgr::ProcessAdTargetRevenueIndex()
{
    // Past the last step the total and the index both go back to 0. Resetting the index alone
    // would send all the reached steps again.
    if (static_cast<std::size_t>(m_AdTargetRevenueIndex) >= AD_REVENUE_STEP_ARRAY.size()) {
        m_AdTotalRevenue = 0;
        m_AdTargetRevenueIndex = 0;
        StoreDouble(TotalRevenueKey, 0);
        Engine::Preferences::SetInt(TargetRevenueIndexKey, 0);
        Engine::Preferences::Save();
        return;
    }
    // One payment can cross several steps. From a total of 0, a revenue of 0.012 sends 0.005 and
    // 0.01 and leaves the index at 2, waiting for 0.02. A total equal to a step counts as reached.
    while (static_cast<std::size_t>(m_AdTargetRevenueIndex) < AD_REVENUE_STEP_ARRAY.size() &&
           AD_REVENUE_STEP_ARRAY[m_AdTargetRevenueIndex] <= m_AdTotalRevenue) {
        SendAdRevenueEvent(AD_REVENUE_STEP_ARRAY[m_AdTargetRevenueIndex]);
        ++m_AdTargetRevenueIndex;
        // Saved inside the loop, step by step, so that a sent milestone is not sent again after a
        // restart.
        Engine::Preferences::SetInt(TargetRevenueIndexKey, m_AdTargetRevenueIndex);
        Engine::Preferences::Save();
    }
}

void AdValueEvtMgr::SendAdRevenueEvent(double step)
{
    Analysis().CustomEvent("s_ad_target_revenue_" + StepText(step), DAPType::Firebase);
    // Without a kernel the analytics event still goes out, and just the command is skipped.
    if (DruneEngine::IKernel* kernel = AdsModule::S().kernel()) {
        DruneEngine::VarList args;
        args.AddDouble(step);
        KernelExtend::CommandDynamic(*kernel, CommandID::OnAdRevenueStep, args);
    }
}

void AdValueEvtMgr::RecordAdTimes(int adType, int count)
{
    if (count <= 0) {
        Debugger::LogError("#RecordAdTimes count is：" + std::to_string(count));
        return;
    }
    // Types 0, 3, 7 and 9 return at once and leave even the overall total alone. 1, 4 and 8 share
    // one counter, 2 and 5 the other, and a type not listed, such as 6, adds to the overall total
    // alone.
    switch (adType) {
    case 0:
    case 3:
    case 7:
    case 9: return;
    case 1:
    case 4:
    case 8:
        m_InterTimes += count;
        Engine::Preferences::SetInt(InterTimesKey, m_InterTimes);
        Analysis().SetUserProp("s_ad_inter_count", DAPType::ThinkingData, m_InterTimes);
        break;
    case 2:
    case 5:
        m_RewardVideoTimes += count;
        Engine::Preferences::SetInt(RewardVideoTimesKey, m_RewardVideoTimes);
        Analysis().SetUserProp("s_ad_reward_count", DAPType::ThinkingData, m_RewardVideoTimes);
        break;
    default: break;
    }
    m_AdTotalTimes += count;
    Engine::Preferences::SetInt(TotalTimesKey, m_AdTotalTimes);
    // Runs after the total has been raised, since it compares the steps with m_AdTotalTimes. The
    // ad type is passed along as the value of the milestone event.
    ProcessAdTargetTimesIndex(adType);
    Analysis().SetUserProp("s_ad_totalcount", DAPType::ThinkingData, m_AdTotalTimes);
}

void AdValueEvtMgr::ProcessAdTargetTimesIndex(int adFormat)
{
    if (static_cast<std::size_t>(m_AdTargetTimesIndex) >= AD_TIME_STEP_ARRAY.size()) {
        m_AdTotalTimes = 0;
        m_AdTargetTimesIndex = 0;
        Engine::Preferences::SetInt(TotalTimesKey, 0);
        Engine::Preferences::SetInt(TargetTimesIndexKey, 0);
        Engine::Preferences::Save();
        return;
    }
    // As with revenue, several steps can fall at once: a count going from 4 to 10 sends 5 and 10.
    while (static_cast<std::size_t>(m_AdTargetTimesIndex) < AD_TIME_STEP_ARRAY.size() &&
           AD_TIME_STEP_ARRAY[m_AdTargetTimesIndex] <= m_AdTotalTimes) {
        SendAdTimesEvent(AD_TIME_STEP_ARRAY[m_AdTargetTimesIndex], adFormat);
        ++m_AdTargetTimesIndex;
        Engine::Preferences::SetInt(TargetTimesIndexKey, m_AdTargetTimesIndex);
        Engine::Preferences::Save();
    }
}

void AdValueEvtMgr::SendAdTimesEvent(int step, int adFormat)
{
    Analysis().CustomEvent("s_ad_target_times_" + std::to_string(step), DAPType::Firebase, adFormat);
}

void AdValueEvtMgr::ProcessAdArpuIndex(double revenue)
{
    m_AdArpu += revenue;
    // Unlike the two lifetime checks, this one adds the revenue itself, so callers must pass the
    // new amount and not a total.
    if (static_cast<std::size_t>(m_AdTargetArpuIndex) < AD_ARPU_STEP_ARRAY.size()) {
        while (static_cast<std::size_t>(m_AdTargetArpuIndex) < AD_ARPU_STEP_ARRAY.size() &&
               AD_ARPU_STEP_ARRAY[m_AdTargetArpuIndex] <= m_AdArpu) {
            const double step = AD_ARPU_STEP_ARRAY[m_AdTargetArpuIndex];
            SendAdArpuEvent(step);
            Debugger::LogDebug("#AD SendAdArpuRevenue:" + DoubleText(step) + " CurrentValue:" + DoubleText(m_AdArpu));
            ++m_AdTargetArpuIndex;
            Engine::Preferences::SetInt(TargetArpuIndexKey, m_AdTargetArpuIndex);
            Engine::Preferences::Save();
        }
    } else {
        // With the table used up, the daily sum starts over at 0, and the revenue just added goes
        // with it.
        m_AdTargetArpuIndex = 0;
        m_AdArpu = 0;
        Engine::Preferences::SetInt(TargetArpuIndexKey, 0);
        StoreDouble(ArpuKey, 0);
        Engine::Preferences::Save();
    }
    StoreDouble(ArpuKey, m_AdArpu);
    UpdateAdArpuResetTime();
}

void AdValueEvtMgr::SendAdArpuEvent(double step)
{
    Analysis().CustomEvent("s_ad_arpu_" + StepText(step), DAPType::Firebase);
}

void AdValueEvtMgr::UpdateAdArpuResetTime()
{
    // A reset time equal to now is already due.
    if (m_AdArpuResetTime > LocalNow())
        return;
    // Sum and index are cleared together, so the new day sends its milestones from the first step
    // again.
    m_AdArpu = 0;
    m_AdTargetArpuIndex = 0;
    // Counts from the old reset time and not from now, which keeps the hour of the day: due at
    // 08:00 and noticed at 13:00, it is next due at 08:00.
    m_AdArpuResetTime += std::chrono::hours(24);
    Engine::Preferences::SetString(ArpuResetTimeKey, ResetTimeText(m_AdArpuResetTime));
    Engine::Preferences::SetString(ArpuKey, "0");
    Engine::Preferences::SetInt(TargetArpuIndexKey, 0);
}

void AdValueEvtMgr::RecordTaichiAdRevenue(double revenue)
{
    m_AdTaichiRevenue += revenue;
    // Small revenues gather until they reach a cent: 0.004 and 0.004 are just stored, and a third
    // 0.004 sends one event with the whole 0.012. OneCent lies slightly below 0.01, so a sum of
    // exactly 0.01 is enough.
    if (m_AdTaichiRevenue < OneCent) {
        StoreDouble(TaichiRevenueKey, m_AdTaichiRevenue);
        return;
    }
    // Uses its own parameters and leaves the shared event map alone.
    EventParams params;
    params.Add(DataAnalysisDefine::AF_SDK_VALUE, m_AdTaichiRevenue)
        .Add("currency", "USD")
        .Add("value", m_AdTaichiRevenue);
    Analysis().CustomEventDic("s_ad_taichi_0_01", DAPType::Firebase, params);
    // The whole sum has been sent, so nothing carries over, not even the part above one cent.
    Engine::Preferences::SetString(TaichiRevenueKey, "0");
    m_AdTaichiRevenue = 0;
}

} // namespace Brell
