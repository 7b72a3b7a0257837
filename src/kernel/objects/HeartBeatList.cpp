/*
 * Calls timed callbacks with the time elapsed since their last run. Removal only marks an entry,
 * since a callback may remove beats while the update is walking the list; a walk that met a marked
 * entry erases them at its end, and until then adding the same callback revives its entry.
 */
#include "kernel/objects/HeartBeatList.h"

#include <algorithm>
#include <utility>

namespace DruneEngine {

bool HeartBeatList::AddCountBeat(const PerfHeartbeatCallBack& pcb, float time, int count)
{
    HeartBeatData* beat = FindBeatData(pcb.cb);
    if (!beat) {
        m_Beats.push_back({.Interval = time, .Count = count, .CB = pcb});
        return true;
    }
    if (!beat->IsDeleted) {
        Debugger::LogError("[HeartBeatData:AddCountBeat]already has heart beat DruneEngine::PerfHeartbeatCallBack");
        return false;
    }
    *beat = {.Interval = time, .Count = count, .CB = beat->CB};
    return true;
}

bool HeartBeatList::FindHeartBeat(const PerfHeartbeatCallBack& pcb)
{
    const HeartBeatData* beat = FindBeatData(pcb.cb);
    return beat && !beat->IsDeleted;
}

bool HeartBeatList::RemoveHeartBeat(const PerfHeartbeatCallBack& pcb)
{
    HeartBeatData* beat = FindBeatData(pcb.cb);
    // The old flag is returned inverted, so removing twice gives false the second time.
    return beat && !std::exchange(beat->IsDeleted, true);
}

void HeartBeatList::UpdateHeartBeat(ObjectID self, float delta)
{
    bool metRemoved = false;
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as a callback may add beats
    for (std::size_t i = 0; i < m_Beats.size(); ++i) {
        HeartBeatData& beat = m_Beats[i];
        metRemoved |= beat.IsDeleted;
        if (beat.IsDeleted)
            continue;
        beat.RunningTime += delta;
        if (beat.RunningTime < beat.Interval)
            continue;
        // A count of 3 ends with the third call, while 0 or less repeats without end. The mark is
        // set before the callback, which may therefore add itself again.
        if (beat.Count > 0 && --beat.Count == 0)
            metRemoved = beat.IsDeleted = true;

        // Copies, since the callback may move or clear the list.
        const PerfHeartbeatCallBack callback = beat.CB;
        // The surplus is not carried over: with interval 1 and steps of 0.4 the beat fires at 1.2,
        // passes 1.2 and restarts from 0.
        const float time = std::exchange(beat.RunningTime, 0.0f);
        callback(self, time);
    }
    if (metRemoved)
        std::erase_if(m_Beats, [](const HeartBeatData& beat) { return beat.IsDeleted; });
}

HeartBeatList::HeartBeatData* HeartBeatList::FindBeatData(const HeartbeatCallBack& cb)
{
    const auto found = std::ranges::find_if(m_Beats, [&cb](const HeartBeatData& beat) { return beat.CB.cb == cb; });
    return found == m_Beats.end() ? nullptr : &*found;
}

} // namespace DruneEngine
