#pragma once

#include "engine/core/Math.h"
#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"

namespace DruneEngine {
class IVarList;
}

namespace Brell {

class IBuildingQueries;
class ISavedObjects;

// The lumberjacks of every wood store: as many as the store's worker-count effect allows, restored from the save or
// made new, with the store's bag size, speed and attack. A lower count leaves the surplus at work.
class LumberjackNpcModule final : public DruneEngine::ILogicModule {
public:
    // Worker `number` of the store, from 1; placed at its start point.
    DruneEngine::ObjectID CreateWorker(DruneEngine::ObjectID store, int number);
    // The zero vector when the store has no controller.
    Engine::Vec3 GetWorkerBornPos(DruneEngine::ObjectID store, int number);

protected:
    void OnInit() override;

private:
    void OnStoreChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void UpdateWoodStoreWorkers(DruneEngine::ObjectID store);
    void OnWorkerEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnAvatarGenerate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);

    IBuildingQueries* m_BuildingModule = nullptr;
    ISavedObjects* m_SaveDataModule = nullptr;
};

} // namespace Brell
