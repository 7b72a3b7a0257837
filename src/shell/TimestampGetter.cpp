#include "shell/TimestampGetter.h"

#include "engine/core/Time.h"

namespace Brell {

using namespace std::chrono;

std::int64_t TimestampGetter::GetCurrentTimestamp()
{
    const std::int64_t frame = Engine::Time::frameCount();
    if (frame != m_Frame) {
        m_Timestamp = duration_cast<milliseconds>(Engine::Time::now().time_since_epoch()).count();
        m_Frame = frame;
    }
    return m_Timestamp;
}

std::int64_t LocalMidnightTimestamp(system_clock::time_point moment)
{
    const auto local = moment + Engine::Time::zoneOffset(moment);
    const auto localMidnight = floor<days>(local);
    // The offset at midnight may differ from the one now, on the day the clocks change.
    auto midnight = localMidnight - Engine::Time::zoneOffset(moment);
    midnight = localMidnight - Engine::Time::zoneOffset(midnight);
    return duration_cast<milliseconds>(midnight.time_since_epoch()).count();
}

} // namespace Brell
