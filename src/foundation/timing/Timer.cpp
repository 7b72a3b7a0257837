/*
 * Fires callbacks when their delay on one of three clocks has run out. A post takes an item from
 * the pool, enters it under a new id in the active table, which owns it, and puts a plain pointer
 * into the heap of its clock, earliest due time on top. Each update reads the clocks, then serves
 * the heaps, posting a fired item again or giving it back to the pool. Cancelling just marks an
 * item, which stays in its heap until Serve meets it at the top.
 */
#include "foundation/timing/Timer.h"

#include "engine/core/Time.h"
#include "foundation/CommandID.h"
#include "foundation/pools/ObjectPool.h"
#include "kernel/GameWorld.h"
#include "kernel/log/Debugger.h"

#include <unordered_map>

namespace Brell {
namespace {

using Engine::Time;
using ItemPool = ObjectPool<Timer::TimeItem>;

constexpr float DayCheckSeconds = 60;

// Owns the items that are out of the pool.
struct ActiveItems {
    int lastID = 0;
    std::unordered_map<int, std::shared_ptr<Timer::TimeItem>> byID;
};

constinit Base::Static<ActiveItems> s_Active;

Timer::LocalTime LocalNow()
{
    return Timer::LocalTime(Time::now().time_since_epoch() + Time::zoneOffset());
}

int LocalDayOfYear()
{
    using namespace std::chrono;
    const local_days today = floor<days>(LocalNow());
    // 1 January gives 0 + 1 = 1, 1 February 31 + 1 = 32.
    return static_cast<int>((today - local_days(year_month_day(today).year() / January / 1)).count()) + 1;
}

} // namespace

Timer::TimeItem& Timer::TimeItem::Allocate(Run<int> callback, float delayTime, int repeatCount)
{
    const std::shared_ptr<TimeItem> item = ItemPool::S().Allocate();
    item->Set(std::move(callback), delayTime, repeatCount);
    // Incremented before use, so the first id is 1 and neither 0 nor the idle -1 names a posted
    // timer.
    item->m_ID = ++s_Active->lastID;
    s_Active->byID.emplace(item->m_ID, item);
    return *item;
}

Timer::TimeItem* Timer::TimeItem::GetTimeItemByID(int id)
{
    const ActiveItems* const active = s_Active.peek();
    if (!active)
        return nullptr;
    const auto found = active->byID.find(id);
    return found == active->byID.end() ? nullptr : found->second.get();
}

void Timer::TimeItem::Set(Run<int> callback, float delayTime, int repeatCount)
{
    m_CallbackTick = 0;
    m_Callback = std::move(callback);
    m_DelayTime = delayTime;
    m_RepeatCount = repeatCount;
}

void Timer::TimeItem::Cancel()
{
    m_IsEnable = false;
    m_Callback = nullptr;
}

void Timer::TimeItem::OnTimeTick()
{
    // A copy is called, because a callback that cancels its own timer clears m_Callback while it
    // runs.
    if (const Run<int> callback = m_Callback)
        callback(++m_CallbackTick);
    if (m_Callback.expired())
        Cancel();
    // From 3 the count goes 2, 1, 0 over three firings and NeedRepeat then ends it; a negative
    // count stays as it is.
    if (m_RepeatCount > 0)
        --m_RepeatCount;
}

void Timer::TimeItem::Recycle2Cache()
{
    // The heaps hold plain pointers, so an item must have left its heap before it goes back to the
    // pool.
    if (auto entry = s_Active->byID.extract(m_ID))
        ItemPool::S().Recycle(std::move(entry.mapped()));
}

void Timer::TimeItem::Reset2Cache()
{
    m_Callback = nullptr;
    m_CallbackTick = 0;
    m_HeapIndex = 0;
    m_IsEnable = true;
    m_ID = -1;
}

int Timer::Post2Scale(Run<int> callback, float delay, int repeat)
{
    return Post(m_Scale, TimeItem::Allocate(std::move(callback), delay, repeat), delay);
}

int Timer::Post2Really(Run<int> callback, float delay, int repeat)
{
    return Post(m_UnScale, TimeItem::Allocate(std::move(callback), delay, repeat), delay);
}

int Timer::Post2Really(Run<int> callback, LocalTime toTime)
{
    // The cast cuts towards zero: 90.7 seconds ahead waits 90, and half a second ago counts as 0
    // without a warning.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(toTime - LocalNow()).count();
    if (seconds < 0)
        DruneEngine::Debugger::LogWarning("Timer Set Pass Time...");
    return Post2Really(std::move(callback), std::max(0.0f, static_cast<float>(seconds)));
}

int Timer::Post2UnStop(Run<int> callback, float delay, int repeat)
{
    return Post(m_UnStop, TimeItem::Allocate(std::move(callback), delay, repeat), delay);
}

bool Timer::Cancel(int id)
{
    TimeItem* const item = TimeItem::GetTimeItemByID(id);
    if (item)
        item->Cancel();
    return item != nullptr;
}

void Timer::ResetMgr()
{
    for (Queue* queue : {&m_UnScale, &m_Scale, &m_UnStop})
        queue->heap.Clear();
}

void Timer::StartMgr()
{
    m_UnScale.now = static_cast<float>(Time::unscaledTime());
    m_Scale.now = static_cast<float>(Time::time());
    m_UnStop.now = static_cast<float>(Time::realTime());
}

void Timer::OnSingletonInit()
{
    ResetMgr();
    // Post adds the delay to the queue's clock, so the clocks are read first; from the initial -1
    // the day check would be due at 59.
    StartMgr();
    m_LastDay4Year = LocalDayOfYear();
    Post2Really({this, &Timer::OnPassDayEvent}, DayCheckSeconds, Forever);
}

void Timer::OnUpdate()
{
    StartMgr();
    for (Queue* queue : {&m_UnScale, &m_Scale, &m_UnStop})
        Serve(*queue);
}

void Timer::OnPassDayEvent(int)
{
    const int today = LocalDayOfYear();
    if (std::exchange(m_LastDay4Year, today) == today)
        return;
    if (DruneEngine::IKernel* const kernel = DruneEngine::GameWorld::gameKernel())
        kernel->CommandDynamic(static_cast<int>(CommandID::OnDateUpdate));
}

int Timer::Post(Queue& queue, TimeItem& item, float delay)
{
    item.m_SortScore = queue.now + delay;
    queue.heap.Insert(&item);
    return item.id();
}

void Timer::Serve(Queue& queue)
{
    while (TimeItem* const item = queue.heap.Top()) {
        // Posted at 10 with a delay of 2.5, an item is due at 12.5 and still waits at exactly
        // 12.5. So a repeat with a delay of 0 ends this pass instead of firing again. A cancelled
        // item is dropped whatever its due time.
        if (item->isEnable() && item->sortScore() >= queue.now)
            return;
        // Popped before it fires, so that the callback can post into the heap; the active table
        // keeps the item alive meanwhile.
        queue.heap.Pop();
        try {
            if (item->isEnable())
                item->OnTimeTick();
        } catch (...) {
            item->Recycle2Cache();
            throw;
        }
        // With a negative delay a repeat would be due again at once, and this pass would never end.
        if (item->isEnable() && item->NeedRepeat())
            Post(queue, *item, std::max(0.0f, item->DelayTime()));
        else
            item->Recycle2Cache();
    }
}

void TimerHelper::Clear()
{
    const std::vector<int> ids = std::exchange(m_TimeItemList, {});
    for (auto id = ids.rbegin(); id != ids.rend(); ++id)
        Timer::Cancel(*id);
}

} // namespace Brell
