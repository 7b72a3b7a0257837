#include "foundation/timing/ScheduleModule.h"

#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"

namespace Brell {
namespace {

constexpr float BudgetPerFrame = 1;

// Looked up each time, which is one hash lookup, so that no task can hold on to the module of a closed world.
ScheduleModule* FindModule()
{
    DruneEngine::IKernel* const kernel = DruneEngine::GameWorld::gameKernel();
    return kernel ? kernel->GetModule<ScheduleModule>() : nullptr;
}

} // namespace

bool ScheduleModule::RequestWork(ScheduleType type, float cost)
{
    if (!CanWork(type, cost))
        return false;
    if (!m_IsHardWork)
        m_WorkCost[static_cast<std::size_t>(type)] += cost;
    return true;
}

bool ScheduleModule::CanWork(ScheduleType type, float cost) const
{
    const auto kind = static_cast<std::size_t>(type);
    return kind < m_WorkCost.size() && (m_IsHardWork || m_WorkCost[kind] + cost <= BudgetPerFrame);
}

bool ScheduleTask::RequestWork()
{
    ScheduleModule* const module = FindModule();
    if (!module)
        return false;
    const bool isGranted = module->RequestWork(m_Type, m_Cost) || m_WaitCount >= m_MaxWaitCount;
    m_WaitCount = isGranted ? 0 : m_WaitCount + 1;
    return isGranted;
}

bool ScheduleTask::canWork() const
{
    const ScheduleModule* const module = FindModule();
    return module && module->CanWork(m_Type, m_Cost);
}

} // namespace Brell
