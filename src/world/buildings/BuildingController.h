#pragma once

#include "engine/core/Rect.h"
#include "logic/AbstractStaticObject.h"
#include "logic/BuildingDefine.h"
#include "shell/res/ResLoader.h"

#include <memory>
#include <string>

namespace Engine {
class Collider;
class Node;
} // namespace Engine

namespace Brell {

class BuildingModule;
class BuildingTrigger;

// The engine side of a building: the static-object module gives it its object id (3, UID) and tells it when the
// kernel object is ready.
class AbsStaticBuilding : public AbstractStaticObject {
protected:
    void OnAwake() override;

    BuildingModule* m_BuildingModule = nullptr;
};

// Shows the locked or the active root by the building's state, puts the pay-to-unlock area on a locked building with
// a cost, and pops up the cash of the automatic income. Holds no state of its own.
class BuildingController : public AbsStaticBuilding {
public:
    // The UID, "m_LockRoot", "m_ActiveRoot" and "m_LockArea" (centre x and z in the lock root's ground plane, and
    // size).
    static void Describe(Engine::Fields<BuildingController>& fields);

    // The building row's script; "Building" without a row.
    std::string scriptType() const override;
    int ident() const override { return 3; }
    // Without saved data a building comes only once its pre-building is activated.
    bool IsCreateObject() override;
    void OnObjectReady() override;
    std::optional<LockArea> lockArea() const override;

    // Shows the roots by the building's state, then OnRefreshBuilding.
    void RefreshBuilding();

    Engine::Node* activeRoot() const { return m_ActiveRoot.get(); }
    Engine::Node* lockRoot() const { return m_LockRoot.get(); }
    // Where a player who stood inside the building's walls when it was bought is put: the spot in front that the
    // player uses. None where the walls' own push is enough.
    virtual Engine::Node* playerPad() const { return nullptr; }

protected:
    void OnEnable() override;
    virtual void OnRefreshBuilding(BuildingStateEnum state);

    // The upgrade bubble over the building, for a trigger's enter and exit.
    void ShowUpgradeDesc(Engine::Collider& other);
    void HideUpgradeDesc(Engine::Collider& other);

    Base::Handle<Engine::Node> m_LockRoot;
    Base::Handle<Engine::Node> m_ActiveRoot;
    Engine::Rect m_LockArea;

private:
    // A building bought while the player stands where its walls rise puts the player onto its pad.
    void PutPlayerOutOfWalls() const;
    void OnBuildingUnlock(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnPlayAutoOutputCashAnim(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                                  const DruneEngine::IVarList& args);
};

// A building whose active look is the model of its star level, loaded when the building is refreshed.
class ModelBuildingController : public BuildingController {
public:
    ~ModelBuildingController() override;

    Engine::Node* buildingModel() const { return m_BuildingModel.get(); }

protected:
    void OnRefreshBuilding(BuildingStateEnum state) override;
    void OnClean() override;

private:
    void DestroyModel();
    void OnModelLoaded();

    Base::Handle<Engine::Node> m_BuildingModel;
    std::unique_ptr<ResLoader> m_ResLoader;
    std::string m_LoadingName;
};

// The home and the coins factory: their main trigger shows the upgrade bubble to the player once they are activated.
class MainTriggerController : public ModelBuildingController {
public:
    // The building's fields and "m_MainTrigger".
    static void Describe(Engine::Fields<MainTriggerController>& fields);

    Engine::Node* playerPad() const override;

protected:
    void OnAwake() override;
    void OnRefreshBuilding(BuildingStateEnum state) override;

    Base::Handle<BuildingTrigger> m_MainTrigger;

private:
    void OnPlayerEnter(Engine::Collider& other);
    void OnPlayerExit(Engine::Collider& other);
};

class HomeBaseController : public MainTriggerController {};

class PlayerModule;

// The home, with the spot where the player is offered a trial ride in the vehicle for watching an ad. The spot shows
// while the player neither owns the vehicle nor rides it on trial.
class HomeController final : public HomeBaseController {
public:
    // The sprites of the offer: its icon over the spot and the title image of its message box.
    static constexpr std::string_view TrialIcon = "ui_icon_shijia";
    static constexpr std::string_view TrialTitleImage = "ui_bg_shijia";

    // The home's fields and "m_CarTrigger".
    static void Describe(Engine::Fields<HomeController>& fields);

    // Shows the car spot exactly when the player has no car; whether it is shown.
    bool ShowCarSpot();

protected:
    void OnAwake() override;
    void OnEnable() override;

private:
    void OnCarStateChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnCarSpotEnter(Engine::Collider& other);
    void OnCarSpotExit(Engine::Collider& other);
    void OfferTrial();
    void OnTrialAccepted(int probationSeconds);
    bool HasCar() const;

    Base::Handle<BuildingTrigger> m_CarTrigger;
    PlayerModule* m_PlayerModule = nullptr;
};
class CoinsFactoryController final : public MainTriggerController {};

} // namespace Brell
