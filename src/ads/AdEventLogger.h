#pragma once

#include "ads/AdTypes.h"
#include "foundation/TSingleton.h"

#include <array>
#include <chrono>
#include <string>

namespace Brell {

// Writes the impression and revenue events of one ad group.
struct AdEventLogger {
    // The group's impression event, with whether the ad rewarded as its value.
    void LogImpression(const TDAdConfig& config, bool reward) const;
    // A paid impression: totals, milestones and the revenue events. Nothing for a revenue of 0 or less.
    void LogRevenue(const TDAdConfig& config, const AdHandlerInfo& adHandlerInfo) const;
    void LogFill(const TDAdConfig&) const {}
    void LogRequest(const TDAdConfig&) const {}

    bool isEnable = true;
    std::string adTag;
    std::string adPlacement;
    std::string adGroupName;
    int m_AdType = 0;
};

// The lifetime and daily ad totals, kept in the preferences, and the milestone events they cross. Each lifetime
// milestone fires once per installation, in step order; the daily ones once a day.
class AdValueEvtMgr final : public TSingleton<AdValueEvtMgr> {
public:
    using LocalTime = std::chrono::local_seconds;

    static constexpr std::array<int, 50> AD_TIME_STEP_ARRAY{
        1,   5,   10,   15,   20,   25,   30,   35,   40,   50,   60,   70,   80,   90,   100,  110,       120,
        140, 160, 180,  200,  250,  300,  350,  400,  450,  500,  550,  600,  650,  700,  750,  800,       850,
        900, 950, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2500, 3000, 1000000000};
    static constexpr std::array<double, 61> AD_REVENUE_STEP_ARRAY{
        0.005, 0.01, 0.02, 0.03, 0.04, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7,       0.8, 0.9, 1,
        1.2,   1.4,  1.6,  1.8,  2,    2.2,  2.4, 2.6, 2.8, 3,   3.2, 3.4, 3.6,       3.8, 4,   4.3,
        4.6,   4.9,  5,    5.3,  5.6,  5.9,  6,   6.3, 6.6, 6.9, 7,   7.5, 8,         8.5, 9,   9.5,
        10,    11,   12,   13,   14,   15,   16,  17,  18,  19,  20,  25,  1000000000};
    static constexpr std::array<double, 52> AD_ARPU_STEP_ARRAY{
        0.005, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35,     0.4, 0.45,
        0.5,   0.55, 0.6,  0.65, 0.7,  0.75, 0.8,  0.85, 0.9,  0.95, 1,   1.2,  1.4, 1.6,  1.8, 2,        2.4, 2.8,
        3,     3.2,  3.6,  4,    5,    6,    7,    8,    9,    10,   12,  14,   16,  18,   20,  100000000};

    void RecordAdRevenue(double revenue);
    void RecordAdTimes(int adType, int count);
    void RecordTaichiAdRevenue(double revenue);

    void ProcessAdTargetRevenueIndex();
    void ProcessAdTargetTimesIndex(int adFormat);
    void ProcessAdArpuIndex(double revenue);
    void UpdateAdArpuResetTime();

    double totalRevenue() const { return m_AdTotalRevenue; }
    int totalTimes() const { return m_AdTotalTimes; }
    double arpu() const { return m_AdArpu; }
    double taichiRevenue() const { return m_AdTaichiRevenue; }
    LocalTime arpuResetTime() const { return m_AdArpuResetTime; }

    void OnSingletonInit() override { Init(); }

    // "MM/dd/yyyy HH:mm:ss"; nothing for a text of another form.
    static std::optional<LocalTime> ParseResetTime(std::string_view text);
    static std::string ResetTimeText(LocalTime time);
    // "4_3" for 4.3: the shortest text, "." and "," turned into "_".
    static std::string StepText(double step);

private:
    friend class TSingleton<AdValueEvtMgr>;
    AdValueEvtMgr() = default;

    void Init();
    void SendAdRevenueEvent(double step);
    void SendAdTimesEvent(int step, int adFormat);
    void SendAdArpuEvent(double step);

    double m_AdTaichiRevenue = 0;
    int m_AdTargetRevenueIndex = 0;
    double m_AdTotalRevenue = 0;
    int m_AdTargetTimesIndex = 0;
    int m_AdTotalTimes = 0;
    int m_InterTimes = 0;
    int m_RewardVideoTimes = 0;
    double m_AdArpu = 0;
    int m_AdTargetArpuIndex = 0;
    LocalTime m_AdArpuResetTime{};
};

} // namespace Brell
