/*
 * Keeps calls with their owners and due times, and makes those that are due in Run. An entry is
 * over once its owner handle is empty. Cancel only empties the handle and leaves the erasing to
 * the next Run, so a call may cancel others while Run is looping.
 */
#include "engine/scene/RepeatingCalls.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

namespace Engine {

void RepeatingCalls::Start(Component& owner, Call call, float firstDelay, float period)
{
    if (call)
        m_Entries.push_back({owner, std::move(call), Time::time() + firstDelay, period});
}

void RepeatingCalls::Cancel(const Component& owner, const Call* call)
{
    for (Entry& entry : m_Entries) {
        if (entry.owner.get() == &owner && (!call || entry.call == *call))
            entry.owner.Reset();
    }
}

bool RepeatingCalls::Contains(const Component& owner, const Call& call) const
{
    return std::ranges::any_of(m_Entries,
                               [&](const Entry& entry) { return entry.owner.get() == &owner && entry.call == call; });
}

void RepeatingCalls::Run()
{
    std::erase_if(m_Entries, [](const Entry& entry) { return !entry.owner; });
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as a call may add calls
    for (std::size_t i = 0, count = m_Entries.size(); i < count; ++i) {
        Entry& entry = m_Entries[i];
        const Component* owner = entry.owner.get();
        if (!owner || !Time::HasReached(entry.due))
            continue;
        // Due at 10 with period 2, a call made at 10.5 is next due at 12, but one made at 15 at
        // 15, so missed calls are not made up one by one. A period of zero or less means a single
        // call.
        if (entry.period > 0)
            entry.due = std::max(entry.due + entry.period, Time::time());
        else
            entry.owner.Reset();
        // A copy, since the call may start others and so move the entries.
        Base::Guard(owner->type().name, Call(entry.call));
    }
}

} // namespace Engine
