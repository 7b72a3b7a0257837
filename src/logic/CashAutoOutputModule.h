#pragma once

#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"

#include <cstdint>
#include <string_view>

namespace DruneEngine {
class IVarList;
class Var;
} // namespace DruneEngine

namespace Brell {

class EngineerModule;
class IBuildingQueries;
class ICurrencyAccount;

// The idle cash income: every building with a money output pays cash on its own beat, and the time away from a
// saved game is paid as the offline reward, at once for a short absence, through its screen for a long one.
class CashAutoOutputModule final : public DruneEngine::ILogicModule {
public:
    // The cash of one pay period over all activated buildings.
    std::int64_t GetEachStageOutputCash() const;
    // The reward for the time away; true when it is large enough for its screen.
    bool GetOfflineRewardValue(std::int64_t& reward) const;
    // Pays the offline reward, doubled if asked; only the first call of a run pays.
    void GetReward(bool doubled);
    void TryOpenOfflineRewardPanel();

protected:
    void OnInit() override;
    void OnReset() override { m_IsReceiveReward = false; }

private:
    void OnSceneReady(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnBuildingEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnBuildingLeave(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnBuildingChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnAllChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnAutoOutputCashHeartBeat(DruneEngine::ObjectID self, float time);
    void OnEachStageOutputCashPropChanged(DruneEngine::ObjectID self, std::string_view prop,
                                          const DruneEngine::Var& old);

    void RefreshCashInfo(DruneEngine::ObjectID building);
    void RefreshCashInfoAll();
    void RefreshEachStageOutputCash();

    IBuildingQueries* m_BuildingModule = nullptr;
    ICurrencyAccount* m_DataBaseModule = nullptr;
    EngineerModule* m_EngineerModule = nullptr;
    bool m_IsReceiveReward = false;
};

} // namespace Brell
