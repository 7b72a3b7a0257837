#pragma once

#include "foundation/TSingleton.h"

#include <chrono>
#include <cstdint>

namespace Brell {

// Reads the wall clock at most once a frame, so that every caller in a frame sees the same client time.
class TimestampGetter final : public TSingleton<TimestampGetter> {
public:
    // Unix milliseconds.
    std::int64_t GetCurrentTimestamp();

private:
    std::int64_t m_Timestamp = 0;
    std::int64_t m_Frame = -1;
};

// Unix milliseconds of the last local midnight at or before `moment`, with the zone offset that holds at that
// midnight.
std::int64_t LocalMidnightTimestamp(std::chrono::system_clock::time_point moment);

} // namespace Brell
