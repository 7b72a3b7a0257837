#pragma once

#include "tables/game/TDAdPlacement.h"

namespace Brell {

// A spot of the game where an ad may show: ties a request to a group and keeps the shows apart in game time, per
// placement or per interval group. The records start empty at every run.
class AdPlacement {
public:
    // Logs when the row names a group that the ads module lacks; the placement stays.
    explicit AdPlacement(const TDAdPlacement* data);

    const TDAdPlacement* data() const { return m_Data; }
    // Game time in seconds, without the time scale (the scaled time itself while the scale is 0).
    static float curTime();
    float lastShowTime() const;
    bool IsTimeShowAble() const;
    void RecordShowTime();
    void CheckAdGroupValid() const;

private:
    const TDAdPlacement* m_Data;
    float m_RecordShowTime = 0;
};

} // namespace Brell
