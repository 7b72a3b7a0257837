/*
 * Spaces out ad shows by time. RecordShowTime stamps the clock and IsTimeShowAble compares the
 * clock with that stamp. Both choose the same store: a map shared by all placements of one
 * interval group, or the placement's own field when the group number is negative.
 */
#include "ads/AdPlacement.h"

#include "ads/AdsModule.h"
#include "base/Statics.h"
#include "engine/core/Time.h"
#include "kernel/log/Debugger.h"

#include <map>

namespace Brell {

namespace {

constinit Base::Static<std::map<int, float>> s_TimeRecordMap;

bool HasIntervalGroup(const TDAdPlacement& data)
{
    return data.timeIntervalGroup() >= 0;
}

} // namespace

AdPlacement::AdPlacement(const TDAdPlacement* data) : m_Data(data)
{
    CheckAdGroupValid();
}

float AdPlacement::curTime()
{
    const double scaled = Engine::Time::time();
    const float scale = Engine::Time::timeScale();
    return static_cast<float>(scale == 0 ? scaled : scaled / scale);
}

float AdPlacement::lastShowTime() const
{
    if (!m_Data || !HasIntervalGroup(*m_Data))
        return m_RecordShowTime;
    const auto& records = *s_TimeRecordMap;
    const auto found = records.find(m_Data->timeIntervalGroup());
    return found == records.end() ? 0 : found->second;
}

bool AdPlacement::IsTimeShowAble() const
{
    if (!m_Data || m_Data->timeInterval() <= 0)
        return true;
    // A missing record reads as 0, so an interval of 30 also holds back the first show until the
    // clock reaches 30.
    return curTime() - lastShowTime() >= static_cast<float>(m_Data->timeInterval());
}

void AdPlacement::RecordShowTime()
{
    if (m_Data && HasIntervalGroup(*m_Data))
        (*s_TimeRecordMap)[m_Data->timeIntervalGroup()] = curTime();
    else
        m_RecordShowTime = curTime();
}

void AdPlacement::CheckAdGroupValid() const
{
    // The lookup needs the groups to exist already, which is why AdsModule builds them before the
    // placements. An empty group name passes silently.
    if (m_Data && !m_Data->adGroup().empty() && !AdsModule::S().GetAdGroup(m_Data->adGroup()))
        DruneEngine::Debugger::LogError("[AdPlacement:CheckAdInterfaceValid]Not Find AdGroup For AdPlacement:" +
                                        m_Data->id());
}

} // namespace Brell
