#pragma once

#include "logic/support/LogicWorld.h"
#include "ui/support/UIWorld.h"

namespace Testing {

// The UI world with the currency, shop and ad modules, the ad displayer panel's template and an SDK configuration in
// which every service is on. The logic's outlets are fakes.
class AdsScreenWorld : public UIWorld {
protected:
    AdsScreenWorld();
    ~AdsScreenWorld() override;

    // Loads the ad tables (see AdsWorld::LoadAdTables), starts the world and the SDKs as the launch does.
    void StartGame(int timeInterval = 0, int maxWaitTime = 10);

    FakeOutlets m_Outlets;
};

} // namespace Testing
