#pragma once

#include "foundation/CommandID.h"
#include "kernel/containers/ICacheAble.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/objects/ComponentBase.h"

#include <optional>
#include <vector>

namespace Brell {

// Base of the game's kernel components that listen to broadcasts while enabled. It remembers each listener it adds
// and takes them all back when it is disabled or goes back to the pool, so that an idle component hears nothing.
class GOComponentBase : public DruneEngine::ComponentBase, public DruneEngine::ICacheAble {
public:
    struct DynamicCommandListener {
        CommandID commandID;
        DruneEngine::LogicEventCallBack cb;
    };

    // Once per command and equal callback.
    void AddDynamicCommand(CommandID commandID, DruneEngine::LogicEventCallBack cb);
    bool Contains(CommandID commandID, const DruneEngine::LogicEventCallBack& cb) const;
    // Takes back every listener, the last added first.
    void ClearDynamicCommand();

    // Subclasses that override it clear their own state and call this.
    void Reset2Cache() override;

protected:
    void OnDisable() override;

private:
    // Absent until the first listener, and again after Reset2Cache.
    std::optional<std::vector<DynamicCommandListener>> m_DynamicCommandListeners;
};

} // namespace Brell
