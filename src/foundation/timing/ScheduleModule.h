#pragma once

#include "kernel/modules/ILogicModule.h"

#include <array>

namespace Brell {

enum class ScheduleType { Global = 0, CreateHeadUI = 1, GenerateAvatar = 2, CharWork = 3, Max = 4 };

// Spreads expensive work over frames: each kind of work has a budget of 1, refilled in every late step. Whoever is
// refused asks again in the next frame.
class ScheduleModule final : public DruneEngine::ILogicModule {
public:
    ScheduleModule() : ILogicModule(DruneEngine::ModuleStep::LateUpdate) {}

    // Spends `cost` if the budget of that kind still holds it.
    bool RequestWork(ScheduleType type, float cost);
    // What RequestWork would answer; spends nothing.
    bool CanWork(ScheduleType type, float cost) const;

    // While set, as behind a loading screen, every request is granted and nothing is spent.
    bool isHardWork() const { return m_IsHardWork; }
    void SetHardWork(bool isHardWork) { m_IsHardWork = isHardWork; }

protected:
    void OnLateUpdate() override { m_WorkCost.fill(0); }

private:
    bool m_IsHardWork = false;
    std::array<float, static_cast<std::size_t>(ScheduleType::Max)> m_WorkCost{};
};

// A recurring request to the world's ScheduleModule that cannot starve: after `maxWaitCount` refusals in a row the
// next one becomes a grant, which spends nothing. Without a world or a module every request is refused.
class ScheduleTask {
public:
    ScheduleTask(ScheduleType type, float cost, int maxWaitCount)
        : m_Type(type), m_Cost(cost), m_MaxWaitCount(maxWaitCount)
    {}

    bool RequestWork();
    // Testing the task is a request.
    explicit operator bool() { return RequestWork(); }
    // Whether the budget has room; neither spends nor counts as a wait.
    bool canWork() const;

    float cost() const { return m_Cost; }
    void SetCost(float cost) { m_Cost = cost; }
    int maxWaitCount() const { return m_MaxWaitCount; }
    void SetMaxWaitCount(int maxWaitCount) { m_MaxWaitCount = maxWaitCount; }

private:
    ScheduleType m_Type;
    float m_Cost;
    int m_MaxWaitCount;
    int m_WaitCount = 0;
};

} // namespace Brell
