#pragma once

#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"

namespace DruneEngine {
class IVarList;
}

namespace Brell {

class IBuildingQueries;
class ISavedObjects;

// The porters of every activated factory: as many as its worker-count effect allows, with its bag size and speed.
// A lower count leaves the surplus at work.
class PorterModule final : public DruneEngine::ILogicModule {
protected:
    void OnInit() override;

private:
    void OnFactoryChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void RefreshFactoryPorters(DruneEngine::ObjectID factory);
    void OnWorkerEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnAvatarGenerate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);

    IBuildingQueries* m_BuildingModule = nullptr;
    ISavedObjects* m_SaveDataModule = nullptr;
};

} // namespace Brell
