#pragma once

#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"

namespace Brell {

class BuildingModule;

// Shows the name label over the home, the pub and the coins factory once they are activated: when a building is ready
// and when one is unlocked. The world-label screen keeps one label per building, so showing it again only moves it.
class HeadUIModule final : public DruneEngine::TLogicModule<HeadUIModule> {
public:
    using ObjectID = DruneEngine::ObjectID;

    // Whether the building's kind carries a label; false without a table row.
    bool IsShowHeadName(ObjectID building) const;
    void ShowNameUI(ObjectID building);

protected:
    void OnInit() override;

private:
    void OnStaticFactoryReady(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnBuildingUnlock(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);

    BuildingModule* m_BuildingModule = nullptr;
};

} // namespace Brell
