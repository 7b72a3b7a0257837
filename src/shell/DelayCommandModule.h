#pragma once

#include "foundation/CommandID.h"
#include "kernel/modules/TLogicModule.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Brell {

// Broadcasts a command once after a delay; requests for a command that already waits are dropped, not merged.
class DelayCommandModule final : public DruneEngine::TLogicModule<DelayCommandModule> {
public:
    DelayCommandModule() : TLogicModule(DruneEngine::ModuleStep::Update) {}

    static constexpr std::int64_t NORMAL_MIN_DELAY_TIME = 200;

    // The delay is in milliseconds, and at least NORMAL_MIN_DELAY_TIME.
    void CommandDelayDynamic(CommandID commandID, std::int64_t delay);
    bool isPending(CommandID commandID) const { return m_DelayRefreshCommandIDMap.contains(commandID); }

protected:
    // Fires, without arguments, every command whose time has passed.
    void OnUpdate() override;
    void OnReset() override;

private:
    // Due times in the kernel's milliseconds.
    std::unordered_map<CommandID, std::int64_t, CommandIDComparer, CommandIDComparer> m_DelayRefreshCommandIDMap;
    std::vector<CommandID> m_ExecuteCmdList;
};

} // namespace Brell
