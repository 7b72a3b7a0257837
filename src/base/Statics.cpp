/*
 * Keeps a locked stack of reset functions, which ResetStatics pops and runs until it is empty.
 */
#include "base/Statics.h"

#include <vector>

namespace Base {
namespace {

std::vector<std::function<void()>>& ResetList()
{
    static std::vector<std::function<void()>> list;
    return list;
}

std::function<void()> TakeLastReset()
{
    const std::scoped_lock lock(StaticsMutex());
    if (ResetList().empty())
        return nullptr;
    std::function<void()> reset = std::move(ResetList().back());
    ResetList().pop_back();
    return reset;
}

} // namespace

void OnReset(std::function<void()> reset)
{
    const std::scoped_lock lock(StaticsMutex());
    ResetList().push_back(std::move(reset));
}

void ResetStatics()
{
    // The lock taken in TakeLastReset is released before the reset runs. Resets registered
    // meanwhile are picked up by the next turn, and an empty function ends the loop.
    while (const std::function<void()> reset = TakeLastReset())
        reset();
}

std::recursive_mutex& StaticsMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace Base
