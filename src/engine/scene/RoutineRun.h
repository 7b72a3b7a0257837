#pragma once

#include <cstdint>

#include "engine/scene/Routine.h"

namespace Engine {

// One started routine with those nested in it. The engine's own: others go through Node, Component and RoutineHandle.
class RoutineRun final : public Base::Tracked {
public:
    static RoutineHandle Start(Routine routine, Node& host, const Component* owner);
    // Ends the routines of a node, or only those of one of its components. Runs none of their code, not even the
    // destructors of their locals: that is left to ReleaseEnded.
    static void EndAll(const Node& host, const Component* owner = nullptr);
    static void ReleaseEnded();
    static void StepAll();

    void Stop();

private:
    bool hasEnded() const { return !m_Host; }
    bool IsWaitOver() const;
    void Advance();
    void Leave(const Routine::promise_type& finished);
    void End();

    Routine m_Routine;
    // The innermost nested routine.
    Routine::Frame m_Current;
    // Both outlive the run, since destroying either ends it.
    Node* m_Host = nullptr;
    const Component* m_Owner = nullptr;
    std::int64_t m_LastFrame = 0;
    double m_WaitingSince = 0;
    bool m_Executing = false;
};

} // namespace Engine
