#pragma once

#include "kernel/modules/ILogicModule.h"

namespace Brell {

class AdsModule;
class DataAnalysisModule;
class FirebaseModule;

// Starts the outside services in their fixed order when the launch reaches its SDK step: Firebase, analytics, ads.
// The launch never waits for a service.
class SDKModule final : public DruneEngine::ILogicModule {
public:
    void InitSDK();
    bool isInited() const { return true; }

protected:
    void OnInit() override;

private:
    FirebaseModule* m_FirebaseModule = nullptr;
    DataAnalysisModule* m_DataAnalysisModule = nullptr;
    AdsModule* m_AdsModule = nullptr;
};

} // namespace Brell
