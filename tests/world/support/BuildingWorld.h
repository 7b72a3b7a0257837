#pragma once

#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "kernel/objects/ComponentBase.h"
#include "logic/AbstractStaticObject.h"
#include "logic/BuildingDefine.h"
#include "logic/support/LogicWorld.h"
#include "shell/res/ResLoader.h"
#include "tables/format/FieldData.h"
#include "world/buildings/BuildingLinks.h"
#include "world/buildings/ItemPileService.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class BoxCollider;
class Node;
} // namespace Engine

namespace Testing {

// Sets a declared field of a component, as a scene would.
template <class T, class Value>
void SetField(T& component, std::string_view name, Value value)
{
    const Engine::Field* field = Engine::FieldsOf<T>().Find(name);
    if (!field)
        throw std::logic_error("no field " + std::string(name));
    *static_cast<Value*>(field->locate(&component)) = std::move(value);
}

// The cash-box bubble: it counts its calls, and its hiding ends at once.
class FakeCashBoxDesc final : public Engine::Component, public Brell::ICashBoxDesc {
public:
    int shows = 0;
    int hides = 0;
    Engine::Vec3 follows{0};

    void SetFollowPosition(Engine::Vec3 position) override { follows = position; }
    void Show() override { ++shows; }
    void Hide(Base::Delegate<void()> done) override
    {
        ++hides;
        done();
    }
};

// The trial offer: keeps the boxes it was asked to show; an ad rewards at once unless told otherwise.
class FakeOffers final : public Brell::IHomeOffers {
public:
    struct Box {
        std::string content;
        std::function<void()> onOK;
    };
    std::vector<Box> boxes;
    std::vector<std::string> ads;
    bool rewards = true;

    void ShowAdsMsgBox(std::string_view, std::string_view content, std::function<void()> onOK, std::function<void()>,
                       std::string_view, std::string_view) override
    {
        boxes.push_back({std::string(content), std::move(onOK)});
    }
    void PlayRewardAd(std::string_view tag, std::function<void(bool)> onReward) override
    {
        ads.emplace_back(tag);
        if (rewards)
            onReward(false);
    }
};

// Keeps what the buildings show over the yard.
class FakeBubbles final : public Brell::IBuildingBubbles, public Brell::IWorldLabels, public Brell::IBuildingSounds {
public:
    struct Popup {
        std::string itemID;
        std::int64_t amount = 0;
    };

    // "store [3-5] 0: 2/4", "count [3-7] 1: ItemCoins 500", "help [3-9] 0", "upgrade [3-5]"; a hidden one is erased.
    std::map<std::string, std::string> shown;
    std::vector<Popup> popups;
    std::map<std::string, std::function<void()>> helpClicks;
    std::map<std::string, std::function<void()>> iconClicks;
    int prizes = 0;
    std::vector<Base::Handle<Engine::Node>> cashBoxDescs;
    int loops = 0;
    std::map<int, std::string> sounds; // by id: "playing", "paused", "stopped"

    void ShowStoreDesc(DruneEngine::ObjectID building, int storeID, Engine::Vec3, std::string_view itemID,
                       std::int64_t current, std::int64_t capacity) override;
    void HideStoreDesc(DruneEngine::ObjectID building, int storeID) override;
    void ShowCountDesc(DruneEngine::ObjectID owner, int extraID, Engine::Vec3, std::string_view itemID,
                       std::int64_t count) override;
    void HideCountDesc(DruneEngine::ObjectID owner, int extraID) override;
    void ShowHelpDesc(DruneEngine::ObjectID owner, int extraID, Engine::Vec3, std::function<void()> onClick) override;
    void HideHelpDesc(DruneEngine::ObjectID owner, int extraID) override;
    void ShowIconBtn(DruneEngine::ObjectID owner, int extraID, Engine::Vec3, std::string_view icon,
                     std::function<void()> onClick) override;
    void HideIconBtn(DruneEngine::ObjectID owner, int extraID) override;
    bool IsIconBtnShown(DruneEngine::ObjectID owner, int extraID) override;
    Engine::Node* GetCashBoxDesc() override;

    void ShowBuildingHead(DruneEngine::ObjectID, Engine::Vec3) override {}
    void ShowTruckDesc(DruneEngine::ObjectID, Engine::Vec3) override {}
    void RefreshTruckDesc(DruneEngine::ObjectID) override {}
    void HideTruckDesc(DruneEngine::ObjectID) override {}
    void ShowUpgradeDesc(DruneEngine::ObjectID building, int uid, Engine::Vec3) override;
    void HideUpgradeDesc(DruneEngine::ObjectID building) override;
    void PopupItem(Engine::Vec3, std::string_view itemID, std::int64_t amount, float) override;
    void PushTruckOrder(bool, std::string_view, std::int64_t, std::span<const Brell::ItemGroup>) override {}

    void PlayPrize() override { ++prizes; }
    int PlayLoop3D(std::string_view, Engine::Node&) override;
    void Pause(int soundID) override { sounds[soundID] = "paused"; }
    void Resume(int soundID) override { sounds[soundID] = "playing"; }
    void Stop(int soundID) override { sounds[soundID] = "stopped"; }

    bool IsShown(const std::string& key) const { return shown.contains(key); }
};

// The rules' world with the building, currency and bag modules on the real resource loading. Models are templates of
// one bundle that the test fills before starting; the player is an object of class "MainPlayer" with a solid body on
// the layer "Player".
class BuildingWorld : public LogicWorld {
protected:
    static constexpr int PlayerLayer = 8;

    BuildingWorld();
    ~BuildingWorld() override;

    // A model of that name for the bundle; its root is returned for the test to fill. Call before StartBuildings.
    Engine::Node& AddModel(const std::string& name);
    // An item whose model is a small cube node of that name, with its recycle price.
    void AddItem(const std::string& itemID, int recyclePrice = 0);
    // Writes the bundle and the item table, starts the world with the resource modules, the property indices, the
    // currency, building and bag modules and then `modules`, and reads the bundle list.
    void StartBuildings(std::vector<DruneEngine::ILogicModule*> modules = {});

    // A controller of class T on a new node at the position; `configure` sets its fields before it wakes.
    template <class T>
    T& PlaceController(Engine::Vec3 position, const std::function<void(T&)>& configure = {})
    {
        Engine::Node& node = Engine::Node::Create(std::string(Engine::ComponentType::Of<T>().name));
        node.SetActive(false);
        node.SetPosition(position);
        T& controller = node.AddComponent<T>();
        if (configure)
            configure(controller);
        node.SetActive(true);
        return controller;
    }
    // Creates the kernel object of the controller's building, as the static-object module does, and tells the
    // controller that it is ready.
    DruneEngine::ObjectID MakeReady(Brell::AbstractStaticObject& controller, int uid, std::string_view script,
                                    std::string_view saved = {});

    // The main player with its action host and a bag of that capacity shown on its back, standing idle at the
    // position. The host has no clip set, and its complaint is cleared from the log.
    DruneEngine::ObjectID AddPlayer(Engine::Vec3 position, int bagCapacity = 10);
    // A worker of class "EmployeeNpc" with a bag on its back, standing at the position; not on the player's layer.
    DruneEngine::ObjectID AddWorker(DruneEngine::ObjectID id, Engine::Vec3 position, int bagCapacity = 10);
    // Walking or standing, as the joystick would have it.
    void SetWalking(DruneEngine::ObjectID role, bool walking);
    void MovePlayer(Engine::Vec3 position);

    // A trigger box at the position, with a BuildingTrigger that knows it.
    Engine::Node& TriggerAt(Engine::Vec3 position, Engine::Vec3 size = Engine::Vec3(2), Engine::Node* parent = nullptr);

    // Units of a store record or a bag, as item ids in row order.
    std::vector<std::string> Rows(DruneEngine::ObjectID owner, std::string_view record);
    void FillBag(DruneEngine::ObjectID role, const std::string& itemID, int count);
    std::int64_t Balance(std::string_view currency);

    FakeBubbles m_Bubbles;
    FakeOffers m_Offers;
    Brell::ItemPileService m_Piles;
    // Holds every model of the bundle once the world has started.
    Brell::ResLoader m_Models;
    DruneEngine::ObjectID m_Player;

private:
    // Model sources wait under an inactive node, so that their components never wake.
    Base::Handle<Engine::Node> m_ModelShelf;
    std::vector<std::pair<std::string, Base::Handle<Engine::Node>>> m_ModelSources;
    std::vector<std::vector<Brell::FieldData>> m_Items;
};

} // namespace Testing
