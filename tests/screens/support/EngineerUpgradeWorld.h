#pragma once

#include "foundation/UIID.h"
#include "foundation/values/Arg.h"
#include "screens/support/ScreensWorld.h"

#include <memory>
#include <string>
#include <string_view>

namespace DruneEngine {
class ILogicModule;
}

namespace Brell {
class EngineerModule;
class RoleModule;
} // namespace Brell

namespace Testing {

// The engineer upgrade panel's fixture: the real game modules and a small template of the panel, with one engineer
// of quality 3 and type 1 whose steps 1, 2 and 3 (one level each, the last the top) add workers 2, 3 and 5 for 5
// and 10 pieces and 100 and 300 coins. Its special effect comes at level 1 and improves at level 3, and works in
// the building with UID 20. The recruit panel and the toasts are probes.
class EngineerUpgradeWorld : public ScreensWorld {
protected:
    static constexpr std::string_view EngineerID = "Engineer_A";
    static constexpr int WorkplaceUID = 20;
    // The width of the piece bar when full.
    static constexpr float BarLength = 400;

    EngineerUpgradeWorld();
    ~EngineerUpgradeWorld() override;

    // Opens the panel and lets it run its opening.
    static void Open(Brell::Args args);
    static bool IsOpen();
    // The node at `path` under the open panel; a missing one fails the test and gives the panel's root.
    static Engine::Node& Node(std::string_view path);
    static bool Shown(std::string_view path);
    static std::string Text(std::string_view path);
    static float BarWidth();

    static std::int64_t Coins();
    static void GiveCoins(std::int64_t amount);
    void GivePieces(int count);
    int UsablePieces() const;
    int Step() const;
    static bool Toasted();

    Brell::RoleModule* m_Role = nullptr;
    Brell::EngineerModule* m_Engineer = nullptr;
    std::unique_ptr<DruneEngine::ILogicModule> m_Bridge;
};

} // namespace Testing
