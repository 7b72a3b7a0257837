#pragma once

#include "kernel/values/ObjectID.h"
#include "screens/support/ScreensWorld.h"

#include "foundation/UIID.h"

#include <memory>
#include <string_view>

namespace DruneEngine {
class ILogicModule;
}

namespace Brell {
class CashAutoOutputModule;
class EngineerModule;
class MainPanel;
class RoleModule;
} // namespace Brell

namespace Testing {

// The HUD's fixture: the real game modules, a pub that the test unlocks, one engineer with two steps, the three
// currencies, and small templates for the HUD, its currency bar and the panels that its buttons open.
class HudWorld : public ScreensWorld {
protected:
    static constexpr int PubUID = 8;

    HudWorld();
    // Closes the world while the modules that the fixture owns still live.
    ~HudWorld() override;

    Brell::MainPanel* OpenHud();
    void UnlockPub();
    Engine::Node& Child(std::string_view path) const;
    bool Shown(std::string_view path) const;
    void Open(Brell::UIID id);
    void Close(Brell::UIID id);
    // A point of the 1920 x 1080 screen from its middle.
    static Engine::Vec2 At(float x, float y) { return {960 + x, 540 + y}; }

    Brell::RoleModule* m_Role = nullptr;
    Brell::EngineerModule* m_Engineer = nullptr;
    Brell::CashAutoOutputModule* m_Cash = nullptr;
    std::unique_ptr<DruneEngine::ILogicModule> m_CurrencyBridge;
    DruneEngine::ObjectID m_Pub;
};

} // namespace Testing
