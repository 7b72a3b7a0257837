/*
 * Keeps the started routines in one ordered list and carries each from wait to wait. Start runs
 * the first step at once; StepAll later polls the current wait of each live run and resumes it
 * once that is over. Ending is split from freeing: End detaches the run from its host and
 * invalidates its handles, while the coroutine frame goes when Advance, Stop or ReleaseEnded
 * clears m_Routine. Emptied runs move to a spare list for reuse.
 */
#include "engine/scene/RoutineRun.h"

#include <vector>

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

struct Runs {
    // In start order.
    std::vector<std::unique_ptr<RoutineRun>> started;
    std::vector<std::unique_ptr<RoutineRun>> spare;

    RoutineRun& Add()
    {
        if (spare.empty())
            return *started.emplace_back(std::make_unique<RoutineRun>());
        started.push_back(std::move(spare.back()));
        spare.pop_back();
        return *started.back();
    }
};

constinit Base::Static<Runs> s_Runs;

} // namespace

RoutineHandle RoutineRun::Start(Routine routine, Node& host, const Component* owner)
{
    if (!host.activeInHierarchy()) {
        Base::Log::Error("A routine cannot start on the inactive node '{0}'", host.path());
        return {};
    }
    if (!routine)
        return {};

    RoutineRun& run = s_Runs->Add();
    run.m_Routine = std::move(routine);
    run.m_Current = run.m_Routine.m_Frame;
    run.m_Host = &host;
    run.m_Owner = owner;
    ++host.m_RoutineCount;

    RoutineHandle handle;
    // Taken before the first step: if that step ends the routine, End invalidates this handle
    // along with the others.
    handle.m_Run = &run;
    run.Advance();
    return handle;
}

void RoutineRun::EndAll(const Node& host, const Component* owner)
{
    if (host.m_RoutineCount == 0)
        return;
    for (const auto& run : s_Runs->started) {
        if (run->m_Host == &host && (!owner || run->m_Owner == owner))
            run->End();
    }
}

void RoutineRun::ReleaseEnded()
{
    Runs& runs = *s_Runs;
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as a routine's end may start others
    for (std::size_t i = 0; i < runs.started.size(); ++i) {
        if (runs.started[i]->hasEnded())
            runs.started[i]->m_Routine = {};
    }
    for (auto& run : runs.started) {
        if (!run->m_Routine)
            runs.spare.push_back(std::move(run));
    }
    std::erase(runs.started, nullptr);
}

void RoutineRun::StepAll()
{
    const auto& started = s_Runs->started;
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as a step may start routines
    for (std::size_t i = 0; i < started.size(); ++i) {
        RoutineRun& run = *started[i];
        // A routine started during this walk is appended and reached by it, but its first step has
        // already set m_LastFrame, so it waits for the next frame.
        if (run.hasEnded() || run.m_LastFrame == Time::frameCount())
            continue;
        // Polling an operation runs foreign code, which may stop the routine or throw.
        bool ready = false;
        if (!Base::Guard("Routine", [&] { ready = run.IsWaitOver(); }))
            run.Stop();
        if (ready)
            run.Advance();
    }
    ReleaseEnded();
}

void RoutineRun::Stop()
{
    End();
    // A coroutine frame cannot be destroyed while it executes; Advance clears it after the step.
    if (!m_Executing)
        m_Routine = {};
}

bool RoutineRun::IsWaitOver() const
{
    const Routine::Wait& wait = m_Current.promise().m_Wait;
    if (const auto* pause = std::get_if<WaitSeconds>(&wait))
        return Time::HasReached(m_WaitingSince + pause->seconds);
    if (const auto* other = std::get_if<RoutineHandle>(&wait))
        return !other->isRunning();
    // The copy keeps the operation alive if isDone stops this routine and so destroys the frame
    // that holds the wait.
    if (const auto* operation = std::get_if<std::shared_ptr<Operation>>(&wait))
        return !*operation || std::shared_ptr(*operation)->isDone();
    return true;
}

void RoutineRun::Advance()
{
    m_LastFrame = Time::frameCount();
    m_WaitingSince = Time::time();
    m_Executing = true;
    // If A waits for a nested B, B starts in this loop, and when B finishes, A resumes in the same
    // frame.
    while (!hasEnded()) {
        m_Current.resume();
        const Routine::promise_type& promise = m_Current.promise();
        if (m_Current.done())
            Leave(promise);
        else if (const auto* nested = std::get_if<Routine::Frame>(&promise.m_Wait))
            m_Current = *nested;
        else
            break;
    }
    m_Executing = false;
    if (hasEnded())
        m_Routine = {};
}

void RoutineRun::Leave(const Routine::promise_type& finished)
{
    if (finished.m_Parent && !hasEnded()) {
        m_Current = finished.m_Parent;
        return;
    }
    // Reached by the outermost routine, or by a nested one whose run was stopped during this step,
    // in which case the parent is not resumed.
    if (finished.m_Exception)
        Base::Guard("Routine", [&] { std::rethrow_exception(finished.m_Exception); });
    End();
}

void RoutineRun::End()
{
    if (Node* host = std::exchange(m_Host, nullptr))
        --host->m_RoutineCount;
    InvalidateHandles();
}

} // namespace Engine
