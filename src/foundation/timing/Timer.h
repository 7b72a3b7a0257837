#pragma once

#include "foundation/Run.h"
#include "foundation/scene/MonoSingleton.h"
#include "foundation/timing/BinaryHeap.h"
#include "kernel/containers/ICacheAble.h"

#include <chrono>
#include <vector>

namespace Brell {

// Calls back after a delay on one of the engine's three clocks, and broadcasts OnDateUpdate when the local day changes.
//
// A timer fires in the first frame whose time lies above its due time, at most once a frame; each repeat counts from
// the frame of the last firing. A callback may post and cancel timers, its own included. What it throws ends that
// timer, and the others wait for the next frame.
class Timer final : public TMonoSingleton<Timer> {
public:
    static constexpr TMonoSingletonAttribute Placement{"[Tools]/Timer"};
    static constexpr int Forever = -1;

    using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

    // One posted timer. It is pooled: keep its id, not its address.
    class TimeItem final : public DruneEngine::ICacheAble {
    public:
        static TimeItem& Allocate(Run<int> callback, float delayTime, int repeatCount);
        // Null once the timer has finished, or has been dropped after a cancellation.
        static TimeItem* GetTimeItemByID(int id);

        int id() const { return m_ID; }
        bool isEnable() const { return m_IsEnable; }
        // The due time on its clock.
        float sortScore() const { return m_SortScore; }
        float DelayTime() const { return m_DelayTime; }
        bool NeedRepeat() const { return m_RepeatCount != 0; }

        void Cancel();

        void SetHeapIndex(int index) { m_HeapIndex = index; }
        void RebuildHeap(BinaryHeap<TimeItem>& heap) { heap.RebuildAtIndex(m_HeapIndex); }
        void Reset2Cache() override;

    private:
        friend class Timer;

        void Set(Run<int> callback, float delayTime, int repeatCount);
        void OnTimeTick();
        void Recycle2Cache();

        float m_DelayTime = 0;
        bool m_IsEnable = true;
        int m_RepeatCount = 0;
        float m_SortScore = 0;
        Run<int> m_Callback;
        int m_CallbackTick = 0;
        int m_HeapIndex = 0;
        int m_ID = -1;
    };

    // Each returns an id above 0 that is never used again. The callback gets the number of the firing, from 1; one that
    // is bound to a tracked object ends with that object. A `repeat` of 0 fires once, a negative one until cancelled.

    // On scaled time.
    int Post2Scale(Run<int> callback, float delay, int repeat = 1);
    // On unscaled time.
    int Post2Really(Run<int> callback, float delay, int repeat = 1);
    // Once, after the whole seconds that are left until then.
    int Post2Really(Run<int> callback, LocalTime toTime);
    // On the real time since start-up.
    int Post2UnStop(Run<int> callback, float delay, int repeat = 1);

    // False for an unknown or finished timer. It needs no instance, so destructors may call it.
    static bool Cancel(int id);

    // The clocks as of the last frame step, from which delays count.
    float currentScaleTime() const { return m_Scale.now; }
    float currentUnScaleTime() const { return m_UnScale.now; }

    // For a restart: ResetMgr forgets every pending timer, StartMgr reads the clocks afresh.
    void ResetMgr();
    void StartMgr();
    void Dump() {}

    void OnSingletonInit() override;

private:
    struct Queue {
        BinaryHeap<TimeItem> heap{128, eBinaryHeapSortMode::kMin};
        float now = -1;
    };

    void OnUpdate() override;
    void OnPassDayEvent(int count);

    static int Post(Queue& queue, TimeItem& item, float delay);
    static void Serve(Queue& queue);

    Queue m_UnScale;
    Queue m_Scale;
    Queue m_UnStop;
    int m_LastDay4Year = 0;
};

// Timer ids that are cancelled together, at the latest when this object goes.
class TimerHelper {
public:
    TimerHelper() = default;
    TimerHelper(const TimerHelper&) = delete;
    TimerHelper& operator=(const TimerHelper&) = delete;
    ~TimerHelper() { Clear(); }

    void Add(int id) { m_TimeItemList.push_back(id); }
    void Clear();

private:
    std::vector<int> m_TimeItemList;
};

} // namespace Brell
