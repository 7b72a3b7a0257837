#pragma once

#include "kernel/hooks/CallBacks.h"

#include <vector>

namespace DruneEngine {

// The heartbeats of one kernel object, each identified by its callback. They may change the list while it runs.
class HeartBeatList {
public:
    bool AddHeartBeat(const PerfHeartbeatCallBack& pcb, float time) { return AddCountBeat(pcb, time, 0); }
    // A count of 0 means without end. A callback that is already beating is refused with an error.
    bool AddCountBeat(const PerfHeartbeatCallBack& pcb, float time, int count);
    bool FindHeartBeat(const PerfHeartbeatCallBack& pcb);
    bool RemoveHeartBeat(const PerfHeartbeatCallBack& pcb);

    void UpdateHeartBeat(ObjectID self, float delta);
    // Also ends a pass in progress.
    void Clear() { m_Beats.clear(); }

private:
    struct HeartBeatData {
        float Interval = 0;
        float RunningTime = 0;
        int Count = 0;
        bool IsDeleted = false;
        PerfHeartbeatCallBack CB;
    };

    // Removed or not.
    HeartBeatData* FindBeatData(const HeartbeatCallBack& cb);

    std::vector<HeartBeatData> m_Beats;
};

} // namespace DruneEngine
