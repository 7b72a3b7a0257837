/*
 * Keeps a component's own record of its broadcast listeners beside the kernel's. Adding writes to
 * both, and disabling or resetting to the cache walks the record to unregister from the kernel, so
 * the two must change together.
 */
#include "shell/GOComponentBase.h"

#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"

#include <algorithm>

namespace Brell {

void GOComponentBase::AddDynamicCommand(CommandID commandID, DruneEngine::LogicEventCallBack cb)
{
    if (!m_DynamicCommandListeners)
        m_DynamicCommandListeners.emplace();
    if (Contains(commandID, cb))
        return;
    // The record takes a copy first, because the callback is moved into the kernel below and an
    // equal one is needed later to remove it.
    m_DynamicCommandListeners->push_back({commandID, cb});
    if (m_Kernel)
        KernelExtend::AddDynamicCommand(*m_Kernel, commandID, std::move(cb), 0);
}

bool GOComponentBase::Contains(CommandID commandID, const DruneEngine::LogicEventCallBack& cb) const
{
    return m_DynamicCommandListeners && std::ranges::any_of(*m_DynamicCommandListeners, [&](const auto& listener) {
               return listener.commandID == commandID && listener.cb == cb;
           });
}

void GOComponentBase::ClearDynamicCommand()
{
    if (!m_Kernel || !m_DynamicCommandListeners)
        return;
    // A listener removed here may be running; the kernel skips what is removed during a broadcast.
    std::vector<DynamicCommandListener> listeners = std::move(*m_DynamicCommandListeners);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before listeners
    // are recorded again.
    m_DynamicCommandListeners->clear();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        KernelExtend::RemoveDynamicCommand(*m_Kernel, it->commandID, it->cb);
}

void GOComponentBase::OnDisable()
{
    ComponentBase::OnDisable();
    ClearDynamicCommand();
}

void GOComponentBase::Reset2Cache()
{
    if (!m_DynamicCommandListeners)
        return;
    ClearDynamicCommand();
    m_DynamicCommandListeners.reset();
}

} // namespace Brell
