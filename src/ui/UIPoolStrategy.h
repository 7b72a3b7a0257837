#pragma once

#include "foundation/TSingleton.h"
#include "foundation/pools/GameObjectPool.h"

namespace Brell {

// Pools UI objects by layer: the container and the idle objects are on the hidden layer, the objects in use on the UI
// layer, so that nothing is activated or deactivated.
class UIPoolStrategy final : public TSingleton<UIPoolStrategy>, public IGameObjectPoolStrategy {
public:
    void ProcessContainer(Engine::Node& container) override;
    void OnAllocate(Engine::Node& result) override;
    void OnRecycle(Engine::Node& result) override;
};

} // namespace Brell
