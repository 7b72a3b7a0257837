#pragma once

#include "world/vehicles/TruckWorld.h"

#include "base/Handle.h"
#include "foundation/UIID.h"
#include "logic/LogicLinks.h"
#include "logic/YardLinks.h"
#include "shell/res/ResLoader.h"
#include "world/buildings/BuildingLinks.h"
#include "world/buildings/ItemPileService.h"
#include "world/vehicles/BuildingSites.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

// The rules' screens, toasts and confirm boxes, on the UI framework.
class GameUILink final : public IGameUI {
public:
    static UIID PanelOf(GamePanel panel);

    void OpenPanel(GamePanel panel, const DruneEngine::IVarList& args) override;
    void ShowMessage(std::string_view text) override;
    void ShowGetItem(std::string_view text, std::string_view itemID, std::int64_t amount) override;
    void ShowConfirm(std::string_view title, std::string_view text, std::function<void()> onConfirm,
                     std::function<void()> onCancel) override;
    void ShowNotice(std::string_view title, std::string_view text) override;

    // Opens the notices that wait, once the launch and the scene switch are over: over the yard, or over what shows
    // when the yard could not come.
    void ShowWaitingNotices();

private:
    std::vector<std::pair<std::string, std::string>> m_WaitingNotices;
};

// The buildings' sounds, through the audio module.
class BuildingSoundsLink final : public IBuildingSounds {
public:
    void PlayPrize() override;
    int PlayLoop3D(std::string_view soundName, Engine::Node& attachTo) override;
    void Pause(int soundID) override;
    void Resume(int soundID) override;
    void Stop(int soundID) override;
};

// The world's side of the yard's people and vehicles: bodies, hand-in spots, scene points and the forklift driver's
// clip here, the trucks and their roads by the vehicles, the raffle's cash-box bag as a hidden copy of its model.
class YardWorldLink final : public TruckYardWorld {
public:
    explicit YardWorldLink(DruneEngine::IKernel& kernel);
    YardWorldLink(const YardWorldLink&) = delete;
    YardWorldLink& operator=(const YardWorldLink&) = delete;
    ~YardWorldLink() override;

    void SetUpBody(DruneEngine::ObjectID objID, int ignoredLayerMask) override;
    std::optional<Engine::Vec3> GetCarryInPos(DruneEngine::ObjectID building, int index) override;
    std::optional<Engine::Vec3> FindScenePoint(std::string_view name) override;
    std::optional<Engine::Vec3> GetBuildingSpot(DruneEngine::ObjectID building, BuildingSpot spot) override;
    std::optional<Engine::Vec3> FindStandingTree(std::string_view itemID, Engine::Vec3 near) override;

    void SeatDriver(DruneEngine::ObjectID forklift, Engine::Node& driver, std::string_view animSet,
                    std::string_view avatarMask) override;

    bool PlayPutInItem(DruneEngine::ObjectID role, DruneEngine::ObjectID truck, int slot, int inFlight,
                       std::function<void()> landed) override;

    void LoadCashBox(std::string_view templateName, std::function<void(bool loaded)> done) override;
    void PlaceCashBox(Engine::Vec3 position) override;
    void DestroyCashBox() override;

private:
    void OnCashBoxLoaded();

    DruneEngine::IKernel& m_Kernel;
    std::unique_ptr<ResLoader> m_CashBoxLoader;
    std::string m_CashBoxName;
    std::function<void(bool loaded)> m_CashBoxDone;
    Base::Handle<Engine::Node> m_CashBox;
};

// The home's trial-ride offer: the UI framework's ad box, and the rewarded ad of the ads module.
class HomeOffersLink final : public IHomeOffers {
public:
    void ShowAdsMsgBox(std::string_view titleImage, std::string_view content, std::function<void()> onOK,
                       std::function<void()> onCancel, std::string_view okTitle, std::string_view cancelTitle) override;
    void PlayRewardAd(std::string_view tag, std::function<void(bool clicked)> onReward) override;
};

// Every upward connection of the rules and the world, owned for one run of the game world. Install puts them into
// LogicLinks, YardLinks, RoleLinks, VehicleLinks and BuildingLinks, fills the world's kernel components and gives the
// settings screen its diagnostic upload; Uninstall clears what Install set, leaving connections made by others alone.
// The world labels, the building bubbles and the task page's queries are connected by the world-label screen itself
// while it exists.
class GameLinks {
public:
    explicit GameLinks(DruneEngine::IKernel& kernel) : m_Kernel(kernel), m_YardWorld(kernel) {}
    GameLinks(const GameLinks&) = delete;
    GameLinks& operator=(const GameLinks&) = delete;
    ~GameLinks() { Uninstall(); }

    void Install(IPurchaseStore& purchaseStore, IAnalytics& analytics);
    // Once the world has started: a damaged package turns the save off.
    void ConnectSave();
    // Each frame.
    void Update();
    void Uninstall();

private:
    DruneEngine::IKernel& m_Kernel;
    bool m_Installed = false;
    bool m_SaveConnected = false;
    IPurchaseStore* m_PurchaseStore = nullptr;
    IAnalytics* m_Analytics = nullptr;
    GameUILink m_UI;
    BuildingSoundsLink m_Sounds;
    YardWorldLink m_YardWorld;
    HomeOffersLink m_Offers;
    ItemPileService m_Piles;
    BuildingSites m_Sites;
};

} // namespace Brell
