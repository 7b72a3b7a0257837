#pragma once

#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"

#include <cstdint>
#include <string>

namespace DruneEngine {
class IVarList;
}

namespace Brell {

// The cash box, a timed bonus: after a random cool-down a money bag lies next to the player and the main screen shows
// its button; the bag stays for a fixed time, or until the cash box screen closes, and then a new cool-down starts.
class RaffleModule final : public DruneEngine::ILogicModule {
public:
    bool isShowBaffleEntrance() const { return m_IsShowBaffleEntrance; }
    // Broadcasts OnRaffleRewardShowStateChanged on every write.
    void isShowBaffleEntrance(bool show);

    // The automatic cash of CashBoxTimes pay periods.
    std::int64_t GetRaffleBaseReward() const;
    // Ends the turn: the button off, the bag gone, a new cool-down.
    void CloseRafflePanel();

protected:
    void OnInit() override;

private:
    void OnSceneCreate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnSceneDestroy(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnCashBoxTimerHeartBeat(DruneEngine::ObjectID self, float time);
    void OnCashBoxDurationTimer(DruneEngine::ObjectID self, float time);
    void AddCashBoxRefreshHeartBeat();
    void OnMoneyBoxLoad(bool loaded);
    void ClearBoxCash();

    bool m_IsShowBaffleEntrance = false;
    std::string m_CashBoxTimerHeartBeat = "RaffleModule::OnCashBoxTimerHeartBeat";
    std::string m_CashBoxDurationTimer = "RaffleModule::OnCashBoxDurationTimer";
    std::string m_BoxResName = "Pre_MoneyBag001";
    bool m_IsBoxOut = false;
};

} // namespace Brell
