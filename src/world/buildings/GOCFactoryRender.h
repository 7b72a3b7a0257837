#pragma once

#include "engine/core/Math.h"
#include "shell/GOComponentBase.h"
#include "shell/res/ResLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Brell {

class BuildingModule;
class FactoryMachineController;
class StoreMono;

// A factory's stores as its production sees them.
class FactoryRuntimeData {
public:
    struct RunItemData {
        std::string itemID;
        Engine::Vec3 pos{0};
    };

    FactoryRuntimeData(std::vector<StoreMono*> inStores, StoreMono* outStore);

    // Every input store exists and holds a unit, hidden ones included, and the output store has room.
    bool CanMake() const;
    // Takes the oldest unit of each input store in order, with where it lay. False when a store is missing or empty;
    // units taken from earlier stores in that call stay taken.
    bool GetRawItems(std::vector<RunItemData>& items) const;
    // Where the k-th product from now will lie on the output pile.
    Engine::Vec3 GetOutStoreNextPos(int k) const;
    StoreMono* outStore() const { return m_OutStore.get(); }

private:
    std::vector<Base::Handle<StoreMono>> m_InStores;
    Base::Handle<StoreMono> m_OutStore;
};

// A factory's production: it owns the model of the star level and its machines, and while the inputs allow it each
// machine takes one unit of every input per batch and, after the conveyor animation, puts the products into the output
// store. The speed follows the building's machine effects.
class GOCFactoryRender final : public GOComponentBase {
public:
    // `root` is the building's active root, under which the model is placed.
    void SetInfo(std::unique_ptr<FactoryRuntimeData> runtimeData, Engine::Node* root);
    // Reloads the model when the star level names another; otherwise only the speed.
    void Refresh();
    void RefreshMachineSpeed();
    // Ends the flights on the conveyor, finishing them when `complete`, and destroys the model.
    void ClearCurModel(bool complete);

    void Reset2Cache() override;

    float prodDuration() const { return m_ProdDuration; }
    Engine::Node* curModel() const { return m_CurModel.get(); }
    int flyingCount() const { return static_cast<int>(m_TmpObjs.size()); }
    const std::vector<Base::Handle<FactoryMachineController>>& machines() const { return m_MachineCtrller; }

protected:
    void OnAwake() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnModelLoaded();
    void OnStarLevelChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                            const DruneEngine::IVarList& args);
    void OnEffectsChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void RunBatch(FactoryMachineController& machine);
    void ConveyIn(FactoryMachineController& machine, const FactoryRuntimeData::RunItemData& item, float offset);
    void ConveyOut(FactoryMachineController& machine, const std::string& product, int k, Engine::Vec3 target);
    Engine::Node* SpawnFlying(const std::string& itemID, Engine::Vec3 position, Engine::Vec3 planeNormal,
                              Engine::Vec3 planePos);
    void DespawnFlying(Engine::Node* model);

    std::unique_ptr<FactoryRuntimeData> m_FactoryRuntimeData;
    std::vector<Base::Handle<FactoryMachineController>> m_MachineCtrller;
    // Kept for its capacity: what a frame's walk over the machines copies them into.
    std::vector<Base::Handle<FactoryMachineController>> m_MachineWalkSpare;
    std::vector<FactoryRuntimeData::RunItemData> m_RunItemList;
    std::vector<Base::Handle<Engine::Node>> m_TmpObjs;
    float m_CheckTimer = 0.5f;
    BuildingModule* m_BuildingModule = nullptr;
    Base::Handle<Engine::Node> m_FactoryRoot;
    float m_ProdDuration = 0;
    bool m_IsInit = false;
    std::unique_ptr<ResLoader> m_ResLoader;
    Base::Handle<Engine::Node> m_CurModel;
    std::string m_CurPrefabName;
};

} // namespace Brell
