#pragma once

#include "foundation/UIID.h"
#include "kernel/values/ObjectID.h"
#include "screens/RewardAds.h"
#include "screens/support/ScreensWorld.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {
class ILogicModule;
}

namespace Brell {
class AbstractPanel;
class EngineerModule;
class RoleModule;
} // namespace Brell

namespace Testing {

// The upgrade screens' fixture: the real game modules, an engineer and the loaded engineer card, a saw (uid 20) whose
// one upgrade type, the worker count, has levels 1 to 3 for 100 and 250 cash, two star steps (the first needs workers
// at level 2 and costs 1000 cash), a pub that a test may activate, small templates of the building and star upgrade
// panels, and probes for the screens they open. Rewarded ads are recorded and granted by the test.
class UpgradeScreensWorld : public ScreensWorld {
protected:
    static constexpr int SawUID = 20;
    static constexpr int PubUID = 8;
    // Of quality 3 and type 1, with two levels of one step each for 5 and 10 pieces.
    static constexpr std::string_view EngineerID = "Engineer_001";
    // The main player's role: level 1 of steps 1 and 2 for 100.5 (the first also by ad) and 200 cash, then step 3,
    // the top, at level 2; each step adds a worker.
    static constexpr std::string_view PlayerID = "Player_001";

    UpgradeScreensWorld();
    ~UpgradeScreensWorld() override;

    // Opens the panel and waits until it has run its opening.
    static Brell::AbstractPanel* OpenWith(Brell::UIID id, DruneEngine::ObjectID building);
    // The node at `path` under the open panel; a missing one fails the test and gives the panel's root.
    static Engine::Node& NodeOf(Brell::UIID id, std::string_view path);
    static bool ShownIn(Brell::UIID id, std::string_view path);
    static std::string TextIn(Brell::UIID id, std::string_view path);

    static std::int64_t Cash();
    static void GiveCash(std::int64_t amount);
    int WorkerLevel() const;
    int Star() const;
    static bool Toasted();
    void ActivatePub();

    Brell::RoleModule* m_Role = nullptr;
    Brell::EngineerModule* m_Engineer = nullptr;
    std::unique_ptr<DruneEngine::ILogicModule> m_Bridge;
    DruneEngine::ObjectID m_Player;
    DruneEngine::ObjectID m_Saw;
    DruneEngine::ObjectID m_Pub;
    std::vector<Brell::RewardAds::Granted> m_Granted;
};

} // namespace Testing
