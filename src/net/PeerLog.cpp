#include "net/PeerLog.h"

#include "base/Format.h"
#include "base/Statics.h"
#include "kernel/log/Debugger.h"

#include <mutex>

namespace DruneEngine {

namespace {

using Clock = std::chrono::steady_clock;

struct State {
    std::mutex mutex;
    Clock::time_point windowStart;
    int written = 0;
    long long leftOut = 0;
};
constinit Base::Static<State> s_State;

// Under the lock. Starts a new window when the current one is over, after telling what it left out.
void Roll(State& state, Clock::time_point now)
{
    if (now - state.windowStart < PeerLog::Window)
        return;
    if (state.leftOut > 0) {
        Debugger::LogError(
            Base::Format("[Net Error]{0} more lines about what the server sent were left out.", state.leftOut));
    }
    state.windowStart = now;
    state.written = 0;
    state.leftOut = 0;
}

// Whether a line may be written now.
bool Take()
{
    State& state = *s_State;
    const std::scoped_lock lock(state.mutex);
    Roll(state, Clock::now());
    if (state.written < PeerLog::LinesPerSecond) {
        ++state.written;
        return true;
    }
    ++state.leftOut;
    return false;
}

} // namespace

void PeerLog::Error(std::string_view text)
{
    if (Take())
        Debugger::LogError(text);
}

void PeerLog::Exception(const std::exception& exception)
{
    if (Take())
        Debugger::LogException(exception);
}

void PeerLog::Flush()
{
    State* state = s_State.peek();
    if (!state)
        return;
    const std::scoped_lock lock(state->mutex);
    if (state->leftOut > 0)
        Roll(*state, Clock::now());
}

} // namespace DruneEngine
