#pragma once

#include "engine/core/Math.h"
#include "foundation/ItemGroup.h"
#include "kernel/objects/ComponentType.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

// The game rules' calls up to the screens, the world labels, the purchase store and the analytics, which lie in later
// layers. The application connects them; each may be absent, and then the call does nothing.
namespace Brell {

// The screens that the rules open.
enum class GamePanel { BuildingUpgradePanel, RolePanel, RecruitPanel, GoldFactoryPanel, OfflineRewardPanel };

class IGameUI {
public:
    virtual ~IGameUI() = default;

    // `args` are the panel's open arguments: the building object id for BuildingUpgradePanel, none for the others.
    virtual void OpenPanel(GamePanel panel, const DruneEngine::IVarList& args) = 0;
    // A floating message, with the item's icon and the amount in the second form.
    virtual void ShowMessage(std::string_view text) = 0;
    virtual void ShowGetItem(std::string_view text, std::string_view itemID, std::int64_t amount) = 0;
    // A box with a confirming and a cancelling button; either closes the box, then runs its action.
    virtual void ShowConfirm(std::string_view title, std::string_view text, std::function<void()> onConfirm,
                             std::function<void()> onCancel) = 0;
    // A box with one button, which closes it. Asked for before the yard is on screen, it opens once it is.
    virtual void ShowNotice(std::string_view title, std::string_view text) = 0;
};

// The labels that float over the yard. Null while the world-label screen is closed. A label is kept per (object,
// kind): showing one again only moves it.
class IWorldLabels {
public:
    virtual ~IWorldLabels() = default;

    // The name and icon over a home, pub or coins factory.
    virtual void ShowBuildingHead(DruneEngine::ObjectID building, Engine::Vec3 position) = 0;

    // The bubble of a parked truck: its goods and price.
    virtual void ShowTruckDesc(DruneEngine::ObjectID truck, Engine::Vec3 position) = 0;
    virtual void RefreshTruckDesc(DruneEngine::ObjectID truck) = 0;
    virtual void HideTruckDesc(DruneEngine::ObjectID truck) = 0;
    // The upgrade bubble of a building.
    virtual void ShowUpgradeDesc(DruneEngine::ObjectID building, int buildingUID, Engine::Vec3 position) = 0;
    virtual void HideUpgradeDesc(DruneEngine::ObjectID building) = 0;
    // A rising "+amount" with the item's icon.
    virtual void PopupItem(Engine::Vec3 position, std::string_view itemID, std::int64_t amount, float scale) = 0;
    // A card on the truck-order page, when that page is open.
    virtual void PushTruckOrder(bool isSpecialTruck, std::string_view currencyID, std::int64_t price,
                                std::span<const ItemGroup> goods) = 0;
};

class IShopScreens {
public:
    virtual ~IShopScreens() = default;

    // The reward panel with that icon and amount text.
    virtual void ShowReward(std::string_view icon, std::string_view amountText) = 0;
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    // The event "p_purchase_iap", for the ThinkingData service only. May throw; the caller logs it.
    virtual void ReportPurchase(std::string_view productID, bool isFree) = 0;
};

// The platform's purchase flow. It answers in a later frame, by broadcasting OnPurchaseSuccess with the delivered
// product's id as text; a purchase that fails or is cancelled sends nothing.
class IPurchaseStore {
public:
    virtual ~IPurchaseStore() = default;

    virtual void RequestPurchase(std::string_view productID) = 0;
};

// The kernel components of the world layer that the rules add to their objects. One that is not set is not added.
struct WorldComponents {
    std::optional<DruneEngine::ComponentType> roleBag;
    std::optional<DruneEngine::ComponentType> parkingMoneyArea;
    std::optional<DruneEngine::ComponentType> mainPlayerController;
    std::optional<DruneEngine::ComponentType> engineerController;
    std::optional<DruneEngine::ComponentType> lumberjackController;
    std::optional<DruneEngine::ComponentType> porterController;
    std::optional<DruneEngine::ComponentType> coinsFactoryMoneyArea;
};

// Where the rules find the outlets. Not owned; the application sets them before the world starts and clears them
// when they go.
struct LogicLinks {
    IGameUI* ui = nullptr;
    IWorldLabels* worldLabels = nullptr;
    IShopScreens* shopScreens = nullptr;
    IAnalytics* analytics = nullptr;
    IPurchaseStore* purchaseStore = nullptr;
    WorldComponents components;

    static LogicLinks& Get();
};

} // namespace Brell
