#pragma once

#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"

#include <string_view>
#include <vector>

namespace DruneEngine {
class IVarList;
class Var;
} // namespace DruneEngine

namespace Brell {

class IBuildingQueries;

// The coins factories: on each beat of its interval a factory adds its output to its pile, up to its limit, and the
// time away from the game is turned into beats when it is opened again. Output, limit and interval are the factory's
// effects. Collecting the pile is the pile's own work.
class CoinsFactoryModule final : public DruneEngine::ILogicModule {
protected:
    void OnInit() override;

private:
    void OnFactoryEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnFactoryLeave(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnFactoryChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnAllStaticObjectsCreated(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                                   const DruneEngine::IVarList& args);
    void OnSceneReady(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OutputCoinsHeartBeat(DruneEngine::ObjectID self, float time);
    void OnCoinsFactoryPropChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);

    void Refresh(DruneEngine::ObjectID factory);
    void RefreshNumbers(DruneEngine::ObjectID factory);
    void RefreshBeat(DruneEngine::ObjectID factory);
    void AddOfflineOutput(DruneEngine::ObjectID factory);
    // The pile after adding `coins`, at most the limit.
    void AddToPile(DruneEngine::ObjectID factory, float coins);

    IBuildingQueries* m_BuildingModule = nullptr;
    std::vector<DruneEngine::ObjectID> m_TempList;
};

} // namespace Brell
