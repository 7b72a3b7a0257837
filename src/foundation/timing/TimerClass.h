#pragma once

#include "base/Delegate.h"
#include "base/Handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

// Receives the owner's time that has passed since the previous firing.
using OnTimer = Base::Delegate<void(float deltaTime)>;

// One named timer of a TimerClass.
struct TimerItem {
    std::string name;
    // The owner's time at the last firing; up to 0 means not armed yet.
    float lastTime = 0;
    float interval = 0;
    // Firings left; 0 or less fires until removed.
    int count = -1;
    OnTimer elapsed;
    bool isRemoved = false;

    // Calls the callback and logs what it throws.
    void Run(float deltaTime) const;
};

// A set of named timers on its owner's clock. A callback may add, remove and clear timers, and destroy the set.
class TimerClass : public Base::Tracked {
public:
    TimerClass() = default;
    TimerClass(const TimerClass&) = delete;
    TimerClass& operator=(const TimerClass&) = delete;

    // The interval counts from the last Update, or from the next one when there has been none. An empty name and the
    // name of a running timer are refused with a warning.
    void Add(std::string_view timerName, OnTimer cb, float interval);
    bool AddCount(std::string_view timerName, OnTimer cb, float interval, int count);

    // Warns about an empty or unknown name.
    bool RemoveTimer(std::string_view timerName);
    bool FindTimer(std::string_view timerName) const;
    // Also puts the clock back to 0 and ends a running Update. Handles to the set go empty.
    void ClearTimer();

    // Fires the timers that are due, in the order they were added, each at most once.
    void Update(float nowTime);

private:
    TimerItem* InnerFindTimer(std::string_view timerName) const;

    // An owner has a handful of timers at most, so names are looked up by walking the list.
    std::vector<std::shared_ptr<TimerItem>> m_AllTimerList;
    float m_NowTime = 0;
};

} // namespace Brell
