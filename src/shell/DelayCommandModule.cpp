#include "shell/DelayCommandModule.h"

#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"

#include <algorithm>

namespace Brell {

void DelayCommandModule::CommandDelayDynamic(CommandID commandID, std::int64_t delay)
{
    if (!m_Kernel) {
        DruneEngine::Debugger::LogError("[DelayCommandModule:CommandDelayDynamic]the module is not in the world.");
        return;
    }
    if (isPending(commandID))
        return;
    m_DelayRefreshCommandIDMap.emplace(commandID,
                                       m_Kernel->GetServerTimeStamp() + std::max(delay, NORMAL_MIN_DELAY_TIME));
}

void DelayCommandModule::OnUpdate()
{
    if (m_DelayRefreshCommandIDMap.empty())
        return;
    m_ExecuteCmdList.clear();
    const std::int64_t now = m_Kernel->GetServerTimeStamp();
    for (const auto& [command, due] : m_DelayRefreshCommandIDMap) {
        if (due < now)
            m_ExecuteCmdList.push_back(command);
    }
    // Fired in command order; a listener may ask for the same command again.
    std::ranges::sort(m_ExecuteCmdList);
    // A reset from inside a listener empties the list.
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as a listener may add commands
    for (std::size_t i = 0; i < m_ExecuteCmdList.size(); ++i) {
        const CommandID command = m_ExecuteCmdList[i];
        m_DelayRefreshCommandIDMap.erase(command);
        KernelExtend::CommandDynamic(*m_Kernel, command);
    }
    m_ExecuteCmdList.clear();
}

void DelayCommandModule::OnReset()
{
    m_DelayRefreshCommandIDMap.clear();
    m_ExecuteCmdList.clear();
}

} // namespace Brell
