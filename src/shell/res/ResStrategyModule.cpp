/*
 * Holds a load priority, a hold time and an unload flag for each resource type, and answers the
 * questions of loading and releasing from them. A release pass only sets or clears autoRelease on
 * the resources; it frees nothing itself. The frame number and unused count of one pass carry over
 * to the next.
 */
#include "shell/res/ResStrategyModule.h"

#include "engine/core/Time.h"
#include "kernel/log/Debugger.h"

#include <algorithm>

namespace Brell {

ResStrategyModule::ResStrategyModule()
{
    struct Policy {
        ResType type;
        int loadPriority;
    };
    // Types not listed keep priority 0, hold time 0 and no unloading at once, so their release is
    // limited only by the budget of each pass.
    constexpr Policy UnloadedAtOnce[] = {
        {ResType::Character, 0},   {ResType::CharBack, 0}, {ResType::Particle, 0},  {ResType::Scene, -1},
        {ResType::SceneAssist, 0}, {ResType::Texture, -1}, {ResType::Animation, 0}, {ResType::UI, -1},
        {ResType::UIAtlas, -1},    {ResType::Story, -1},   {ResType::Audio, 0},     {ResType::Font, 0},
        {ResType::Terrain, -1},
    };
    for (const Policy& policy : UnloadedAtOnce)
        SetStrategy(policy.type, policy.loadPriority, 0, true);
}

void ResStrategyModule::SetStrategy(ResType type, int loadPriority, float holdTime, bool unloadAtOnce)
{
    // The type becomes an array index, and Max is one past the last slot.
    if (type <= ResType::Invalid || type >= ResType::Max) {
        DruneEngine::Debugger::LogWarning("[ResStrategyModule:SetStrategy]invalid res type.");
        return;
    }
    m_LoadProior[Index(type)] = loadPriority;
    m_ReleaseHoldTime[Index(type)] = holdTime;
    m_UnloadAtOnce[Index(type)] = unloadAtOnce;
}

bool ResStrategyModule::NeedUnloadAtOnce(const BaseRes* res) const
{
    return res && res->isUnused() && m_UnloadAtOnce[Index(res->resType())];
}

std::size_t ResStrategyModule::GetWaitLoadPos(const std::vector<BaseRes::Ptr>& waiting, const BaseRes& res) const
{
    const int priority = loadPriority(res.resType());
    // Searching from the back keeps equal priorities in order of arrival. With waiting priorities
    // -1, -1, 0, 0, a new -1 goes to position 2 and a new 0 to position 4.
    for (std::size_t i = waiting.size(); i-- > 0;) {
        if (loadPriority(waiting[i]->resType()) <= priority)
            return i + 1;
    }
    return 0;
}

void ResStrategyModule::GetFrameReleaseList(const std::vector<BaseRes::Ptr>& loaded)
{
    constexpr int UnusedPerRelease = 60;
    const std::int64_t frame = Engine::Time::frameCount();
    if (frame == m_LastFrameCount)
        return;
    m_LastFrameCount = frame;
    // This pass's unused count is known only after the loop, so the last one sets the budget: 150
    // unused allow 150 / 60 = 2 releases, and 30 still allow 1.
    int budget = std::max(1, m_LastUnusedCount / UnusedPerRelease);
    m_LastUnusedCount = 0;
    for (const BaseRes::Ptr& res : loaded) {
        // Clears the mark of an earlier pass, as the resource may have been taken into use since.
        res->autoRelease = false;
        if (!res->isUnused())
            continue;
        ++m_LastUnusedCount;
        // These types are counted as unused but take nothing from the budget.
        if (m_UnloadAtOnce[Index(res->resType())]) {
            res->autoRelease = true;
        } else if (budget > 0 && res->unActiveTime() >= m_ReleaseHoldTime[Index(res->resType())]) {
            res->autoRelease = true;
            --budget;
        }
    }
}

void ResStrategyModule::OnReset()
{
    // With -1 the next pass runs even in the frame of the last one. The policies are kept.
    m_LastFrameCount = -1;
    m_LastUnusedCount = 0;
}

} // namespace Brell
