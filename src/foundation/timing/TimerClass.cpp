/*
 * Runs named timers from a list that Update walks with the owner's time. Advance decides for each
 * entry whether to arm it, fire it or leave it. Removal only marks an entry, and the end of a pass
 * erases it, so callbacks can change the set during the walk. Adding a name whose entry is still
 * marked revives that entry.
 */
#include "foundation/timing/TimerClass.h"

#include "foundation/Run.h"
#include "kernel/log/Debugger.h"

#include <algorithm>
#include <utility>

namespace Brell {

using DruneEngine::Debugger;

namespace {

// True when the timer is to be dropped after the pass.
bool Advance(TimerItem& timer, float nowTime)
{
    if (timer.isRemoved)
        return true;
    if (timer.lastTime <= 0) {
        timer.lastTime = nowTime;
    } else if (const float deltaTime = nowTime - timer.lastTime; deltaTime >= timer.interval) {
        // The overshoot is not carried over: with an interval of 2, last fired at 10 and now at
        // 12.5, it passes on 2.5 and is next due at 14.5.
        timer.lastTime = nowTime;
        // Settled before the call, so that on its last firing the callback finds its name free and
        // may add itself again. That clears the mark, which is why it is read anew afterwards.
        if (timer.count > 0 && --timer.count == 0)
            timer.isRemoved = true;
        timer.Run(deltaTime);
        return timer.isRemoved;
    }
    return false;
}

} // namespace

void TimerItem::Run(float deltaTime) const
{
    try {
        // A copy is called, since adding the same name again overwrites elapsed during the call.
        if (const OnTimer callback = elapsed)
            callback(deltaTime);
    } catch (...) {
        Debugger::LogErrorF("Timer Error! Timer name : {0}\n{1}", name, DescribeException(std::current_exception()));
    }
}

void TimerClass::Add(std::string_view timerName, OnTimer cb, float interval)
{
    AddCount(timerName, std::move(cb), interval, -1);
}

bool TimerClass::AddCount(std::string_view timerName, OnTimer cb, float interval, int count)
{
    if (timerName.empty()) {
        Debugger::LogWarning("[Timer Info]Add Timer name is invalid.");
        return false;
    }
    TimerItem* timer = InnerFindTimer(timerName);
    if (timer && !timer->isRemoved) {
        Debugger::LogWarning("[Timer Info]Add Timer name is already existed.");
        return false;
    }
    // A marked entry is reused in place, which keeps each name in the list once.
    if (!timer)
        timer = m_AllTimerList.emplace_back(std::make_shared<TimerItem>()).get();
    *timer = {std::string(timerName), m_NowTime, interval, count, std::move(cb)};
    return true;
}

bool TimerClass::RemoveTimer(std::string_view timerName)
{
    if (timerName.empty()) {
        Debugger::LogWarning("[Timer Info]Remove Timer name is invalid.");
        return false;
    }
    TimerItem* const timer = InnerFindTimer(timerName);
    if (!timer) {
        Debugger::LogWarningF("[Timer Info]Remove Timer is not existed.{0}", timerName);
        return false;
    }
    timer->isRemoved = true;
    return true;
}

bool TimerClass::FindTimer(std::string_view timerName) const
{
    const TimerItem* const timer = InnerFindTimer(timerName);
    return timer && !timer->isRemoved;
}

void TimerClass::ClearTimer()
{
    // Empties the handle by which a running Update notices that it has to stop.
    InvalidateHandles();
    m_AllTimerList.clear();
    m_NowTime = 0;
}

void TimerClass::Update(float nowTime)
{
    m_NowTime = nowTime;
    if (m_AllTimerList.empty())
        return;

    const Base::Handle<TimerClass> untilCleared(this);
    // Timers appended by callbacks lie beyond this count and wait for the next pass.
    const std::size_t countAtStart = m_AllTimerList.size();
    std::vector<std::shared_ptr<TimerItem>> removeList;
    for (std::size_t i = 0; i < std::min(countAtStart, m_AllTimerList.size()); ++i) {
        // Shared ownership keeps the timer alive even if its callback clears the list.
        std::shared_ptr<TimerItem> timer = m_AllTimerList[i];
        const bool isDropped = Advance(*timer, nowTime);
        // The set itself may be gone by now, so no member may be touched before this test.
        if (!untilCleared)
            return;
        if (isDropped)
            removeList.push_back(std::move(timer));
    }
    // One that was marked after its turn waits for the next pass, and one that was revived stays.
    std::erase_if(m_AllTimerList, [&](const auto& timer) {
        return timer->isRemoved && std::ranges::find(removeList, timer) != removeList.end();
    });
}

// Marked entries are found too, so callers test isRemoved where it matters.
TimerItem* TimerClass::InnerFindTimer(std::string_view timerName) const
{
    const auto found = std::ranges::find(m_AllTimerList, timerName, &TimerItem::name);
    return found == m_AllTimerList.end() ? nullptr : found->get();
}

} // namespace Brell
