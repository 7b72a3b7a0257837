/*
 * Keeps each distinct reason for package damage, logs it once and passes it to a single listener.
 * A listener set late is first given the earlier reasons. The state has no lock, so calls must not
 * overlap between threads.
 */
#include "foundation/files/PackageFaults.h"

#include "base/Statics.h"
#include "kernel/log/Debugger.h"

#include <algorithm>

namespace Brell::PackageFaults {
namespace {

struct State {
    std::vector<std::string> reports;
    std::function<void(std::string_view)> listener;
};

constinit Base::Static<State> s_State;

} // namespace

void Report(std::string reason)
{
    State& state = *s_State;
    // A damaged row is met again at every lookup.
    if (std::ranges::find(state.reports, reason) != state.reports.end())
        return;
    DruneEngine::Debugger::LogErrorF("[PackageFaults]the package is damaged: {0}.", reason);
    // Stored before the listener runs, so the same reason reported from inside it ends at the
    // duplicate check.
    state.reports.push_back(reason);
    // The listener may report again.
    if (const auto listener = state.listener)
        listener(reason);
}

void Listen(std::function<void(std::string_view reason)> listener)
{
    State& state = *s_State;
    state.listener = std::move(listener);
    if (!state.listener)
        return;
    // A copy, because the listener may report and so grow the original list during the loop.
    const std::vector<std::string> earlier = state.reports;
    for (const std::string& reason : earlier)
        state.listener(reason);
}

const std::vector<std::string>& reports()
{
    return s_State->reports;
}

} // namespace Brell::PackageFaults
