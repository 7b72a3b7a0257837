#pragma once

#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"

#include <vector>

namespace DruneEngine {
class IVarList;
}

namespace Brell {

class IBuildingQueries;
class ISavedObjects;

// The forklifts of the parking spaces: one per activated space, restored from the save or made new at the space's
// start point, driving and carrying as the forklift factory's effects allow.
class XTruckModule final : public DruneEngine::ILogicModule {
public:
    // The forklifts in the scene, in order of entry.
    const std::vector<DruneEngine::ObjectID>& xTruckList() const { return m_XTruckList; }

    // Makes sure the space's forklift exists.
    void RefreshXTruckNpc(DruneEngine::ObjectID parkingSpace);
    DruneEngine::ObjectID CreateNewXTruckNpc(DruneEngine::ObjectID parkingSpace);
    // Does nothing while the space has no controller.
    void PlaceToScene(DruneEngine::ObjectID forklift);
    // Nothing while the forklift factory is missing or not activated.
    void UpdateXTruckNpcProps();
    bool IsBuildingActive(DruneEngine::ObjectID building) const;

protected:
    void OnInit() override;
    void OnReset() override { m_XTruckList.clear(); }

private:
    void OnForkliftEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnForkliftLeave(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnAvatarGenerate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnParkingSpaceChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                               const DruneEngine::IVarList& args);
    void OnForkliftFactoryChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                                  const DruneEngine::IVarList& args);

    IBuildingQueries* m_BuildingModule = nullptr;
    ISavedObjects* m_SaveDataModule = nullptr;
    std::vector<DruneEngine::ObjectID> m_XTruckList;
};

} // namespace Brell
