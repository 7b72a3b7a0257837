/*
 * Starts the real building, bag and currency modules together with those for roles, engineers,
 * pub, tasks, idle cash and trucks, and checks results that need several of them at once. The
 * tables give a few buildings, effects and one task. Each test creates its buildings, raises
 * effects or pays a cost, and reads the outcome from another module, mostly as a currency balance.
 * Two tests also spawn a player and send the scene-ready command by hand before they expect idle
 * cash or a running task.
 */
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/BuildingModule.h"
#include "logic/CashAutoOutputModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "logic/TaskModule.h"
#include "logic/TruckModule.h"
#include "logic/YardBridgeModule.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDTask.h"
#include "tables/support/LoadRows.h"

using namespace Brell;
using namespace DruneEngine;
using Testing::LoadRows;

namespace {

// The people's modules on the real buildings, bags and currencies, through the bridge.
class BridgeTest : public Testing::LogicWorld {
protected:
    void SetUp() override
    {
        // Building 10 is free and open from the start. Building 11 needs 10 first and then 50
        // ItemCash.
        LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "PreBuildingUID", "UnlockCost", "LvUpgradeID"},
                 {{10, "Factory", 0, "", 1}, {11, "Factory", 10, "ItemCash,50", 0}, {30, "ForkliftFactory", 0, "", 2}});
        LoadRows(TDBuildingUpgradeTable::metaData(), {"UID", "GroupID", "UpgradeType", "UpgradeLevel", "Param"},
                 {{1, 1, 1008, 1, 7.0f}, {2, 2, 1016, 1, 120.0f}, {3, 2, 1014, 1, 2500.0f}});
        LoadRows(TDTaskTable::metaData(), {"ID", "Type", "Target", "Reward", "Text"},
                 {{1, 4, "11", "ItemGems,3", "unlock"}});
        // StartLogic takes plain pointers, so the fixture owns these modules and must build them
        // first. The singletons in the same list are not its own.
        m_Bridge = std::make_unique<YardBridgeModule>();
        m_Roles = std::make_unique<RoleModule>();
        m_Engineers = std::make_unique<EngineerModule>();
        m_Pub = std::make_unique<PubModule>();
        m_Tasks = std::make_unique<TaskModule>();
        m_Cash = std::make_unique<CashAutoOutputModule>();
        m_Trucks = std::make_unique<TruckModule>();
        StartLogic({&DataBaseModule::S(), &BuildingModule::S(), &BagModule::S(), m_Bridge.get(), m_Roles.get(),
                    m_Engineers.get(), m_Pub.get(), m_Tasks.get(), m_Cash.get(), m_Trucks.get()});
    }
    // The test framework destroys the fixture after TearDown, so the modules are still alive while
    // the world shuts down.
    void TearDown() override { LogicWorld::TearDown(); }

    std::int64_t balance(std::string_view currency) { return DataBaseModule::S().GetCurrencyCount(currency); }

    std::unique_ptr<YardBridgeModule> m_Bridge;
    std::unique_ptr<RoleModule> m_Roles;
    std::unique_ptr<EngineerModule> m_Engineers;
    std::unique_ptr<PubModule> m_Pub;
    std::unique_ptr<TaskModule> m_Tasks;
    std::unique_ptr<CashAutoOutputModule> m_Cash;
    std::unique_ptr<TruckModule> m_Trucks;
};

TEST_F(BridgeTest, AnUpgradedBuildingPaysIdleCashIntoTheRealBalance)
{
    const ObjectID factory = CreateBuilding(10, "Factory");
    ASSERT_TRUE(m_Bridge->IsActivated(factory));
    // Level 1 of this effect is worth 7 in upgrade group 1, which building 10 uses.
    BuildingModule::S().AddUpgradeTypeLevel(factory, PropType::MoneyOutputCount, 1);
    Spawn(ObjectID(1, 1), Engine::Vec3(0), "MainPlayer");
    KernelExtend::CommandDynamic(kernel(), CommandID::OnSceneReady);

    EXPECT_EQ(m_Cash->GetEachStageOutputCash(), 7);
    RunSeconds(5.1);
    // One payment falls within 5.1 seconds; a second would make the balance 14.
    EXPECT_EQ(balance("ItemCash"), 7);
}

TEST_F(BridgeTest, AnUnlockTaskCompletesOnTheRealUnlockAndPaysItsReward)
{
    CreateBuilding(10, "Factory");
    CreateBuilding(11, "Factory");
    Spawn(ObjectID(1, 1), Engine::Vec3(0), "MainPlayer");
    KernelExtend::CommandDynamic(kernel(), CommandID::OnSceneReady);
    EXPECT_EQ(m_Tasks->GetTaskState(), static_cast<int>(TaskState::Executing));

    // The whole cost is paid in one call, so building 11 has nothing left to pay when its unlock
    // is announced.
    BuildingModule::S().AddUnlockNeedValue(11, "ItemCash", 50);
    // The unlock area announces it, as the world does once the payment is complete.
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, VarList{BuildingObjectOf(11)});
    EXPECT_EQ(m_Tasks->GetTaskState(), static_cast<int>(TaskState::Completed));
    // Completing the task is a separate step from collecting: the three ItemGems are checked after
    // this call.
    m_Tasks->ReceiveReward();
    EXPECT_EQ(balance("ItemGems"), 3);
}

TEST_F(BridgeTest, TheCoinExchangeIsWorthOneTruckOrder)
{
    const ObjectID tradeCenter = CreateBuilding(30, "ForkliftFactory");
    BuildingModule::S().AddUpgradeTypeLevel(tradeCenter, PropType::TruckCoinOrderPrice, 1);
    BuildingModule::S().AddUpgradeTypeLevel(tradeCenter, PropType::TruckCoinOrderPriceBouns, 1);
    // Both effects count: 120 plus 2500 ten-thousandths of it is 120 + 30 = 150. The currency
    // module must give the same value for its exchange, so the two cannot drift apart.
    EXPECT_EQ(m_Trucks->GetTruckOrderPrice(), 150);
    EXPECT_EQ(DataBaseModule::S().GetExchangeCoinBaseValue(), 150);
}

} // namespace
