#pragma once

#include "kernel/modules/ILogicModule.h"

namespace Brell {

// Starts the outside services in their fixed order when the launch reaches its SDK step: Firebase, analytics, ads.
// The launch never waits for a service. The game has none of the three yet, so only the configuration is loaded.
class SDKModule final : public DruneEngine::ILogicModule {
public:
    void InitSDK();
    bool isInited() const { return true; }
};

} // namespace Brell
