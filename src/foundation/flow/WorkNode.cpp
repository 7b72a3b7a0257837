/*
 * Wraps the OnStart and OnEnd hooks with a phase count, a log line and timing.
 */
#include "foundation/flow/WorkNode.h"

#include "engine/core/Time.h"
#include "kernel/log/Debugger.h"

namespace Brell {

using DruneEngine::Debugger;

void WorkNode::Start()
{
    // Raised before the hook, so an Interruption taken inside it records the new phase.
    ++m_Phase;
    m_StartTime = Engine::Time::realTime();
    Debugger::LogInfoF("[WorkNode::Start]{0}", m_NodeName);
    OnStart();
}

void WorkNode::End()
{
    ++m_Phase;
    const auto cost = static_cast<float>(Engine::Time::realTime() - m_StartTime);
    Debugger::LogInfoF("[WorkNode::End]{0} cost:{1}", m_NodeName, cost);
    // Last, since the hook may destroy the node.
    OnEnd();
}

} // namespace Brell
