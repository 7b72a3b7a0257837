#include "engine/scene/Component.h"

#include "engine/scene/RoutineRun.h"
#include "engine/scene/SceneGraph.h"

namespace Engine {

void Component::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    if (m_Awake)
        SceneGraph::instance().Refresh(*this);
}

void Component::Destroy()
{
    SceneGraph::instance().Doom(*this);
}

bool Component::isDestroyPending() const
{
    return m_DestroyPending || m_Node->isDestroyPending();
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    return RoutineRun::Start(std::move(routine), *m_Node, this);
}

void Component::StopAllRoutines()
{
    RoutineRun::EndAll(*m_Node, this);
}

void Component::StartRepeating(Base::Delegate<void()> call, float firstDelay, float period)
{
    SceneGraph::instance().repeatingCalls().Start(*this, std::move(call), firstDelay, period);
}

void Component::CancelRepeating(const Base::Delegate<void()>& call)
{
    SceneGraph::instance().repeatingCalls().Cancel(*this, &call);
}

void Component::CancelAllRepeating()
{
    SceneGraph::instance().repeatingCalls().Cancel(*this, nullptr);
}

bool Component::isRepeating(const Base::Delegate<void()>& call) const
{
    return SceneGraph::instance().repeatingCalls().Contains(*this, call);
}

int Detail::NextCastTarget()
{
    // Not reset with the other statics: the numbers already given out stay in use, and so do the answers that the
    // component classes remember for them.
    static std::atomic<int> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Engine
