/*
 * Runs the game's start twice around one save to check that progress survives. The first launch is
 * followed by paying for the store, stocking it and taking a purchase, and SaveDataModule is then
 * closed. After Relaunch, the second launch must show the same balances, building states, stored
 * item and purchase history. The modules are shared singletons, so Relaunch has to come between
 * the two launches.
 */
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/SaveDataModule.h"
#include "logic/ShopModule.h"
#include "logic/StaticObjectModule.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDShopGood.h"
#include "tables/support/LoadRows.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using namespace DruneEngine;

class PlacedBuilding final : public AbstractStaticObject {
public:
    std::string scriptType() const override { return "Factory"; }
    int ident() const override { return 3; }
    // Creation is gated by the building that must come first, so the saw is not created while the
    // store is locked.
    bool IsCreateObject() override { return BuildingModule::S().PreBuildingIsMeet(UID()); }
};

constexpr int Home = 4;
constexpr int Store = 5;
constexpr int Saw = 6;

// A whole start of the game as the scene switch runs it: the save is loaded, the placed buildings are created, and
// the loaded texts are dropped.
class LaunchTest : public Testing::LogicWorld {
protected:
    void SetUp() override { Launch(); }

    void Launch()
    {
        // The buildings form a chain: the store needs the home, and the saw needs the store.
        // Unlocking the store is therefore enough to bring in the saw.
        Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "PreBuildingUID", "UnlockCost", "StoreCapacity"},
                          {{Home, 0, "", 0}, {Store, Home, "ItemCash,500", 10}, {Saw, Store, "", 0}});
        Testing::LoadRows(TDShopGoodTable::metaData(), {"ProductID", "IAPType", "RewardParam"}, {{"gems", 4, 100}});
        StartLogic({&DataBaseModule::S(), &SaveDataModule::S(), &StaticObjectModule::S(), &BuildingModule::S(),
                    &ShopModule::S()});
        // The placed components must exist before CreateAllStaticObject runs, as they are what it
        // creates the buildings from.
        for (const int uid : {Home, Store, Saw})
            Engine::Node::Create("Building").AddComponent<PlacedBuilding>().SetUID(uid);
        // Loading comes before creation so that the buildings can take up their saved state, and
        // the texts may be dropped only after that.
        SaveDataModule::S().Load();
        StaticObjectModule::S().CreateAllStaticObject();
        KernelExtend::CommandDynamic(kernel(), CommandID::OnCreateAllStaticObjectFinish);
        SaveDataModule::S().ClearLoadInfo();
    }

    BuildingModule& buildings() { return BuildingModule::S(); }
};

TEST_F(LaunchTest, ASavedGameComesBackWithItsCurrenciesBuildingsAndPurchases)
{
    EXPECT_EQ(DataBaseModule::S().GetCurrencyCount("ItemCash"), 1000000);
    EXPECT_EQ(buildings().GetBuildingState(Home), BuildingStateEnum::Activated);
    EXPECT_EQ(buildings().GetBuildingState(Store), BuildingStateEnum::Locked);
    EXPECT_FALSE(kernel().Exists(ObjectID(3, Saw)));

    // The player pays for the store, fills it, and buys gems.
    DataBaseModule::S().UseCurrency("ItemCash", 500, "Normal");
    // Paying toward the unlock does not itself take cash: the balance after both calls and the
    // second launch is 1000000 - 500 = 999500.
    buildings().AddUnlockNeedValue(Store, "ItemCash", 500);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, VarList{ObjectID(3, Store)});
    buildings().AddItem(ObjectID(3, Store), "Out_Store_Rec", "Log", true);
    ShopModule::S().GetReward("gems");
    // The saw appears during play, as soon as the store is unlocked, without another launch.
    ASSERT_TRUE(kernel().Exists(ObjectID(3, Saw)));
    // Closing comes before Relaunch, because the second launch knows only what reached the save.
    SaveDataModule::S().Close();

    Relaunch();
    Launch();
    EXPECT_EQ(DataBaseModule::S().GetCurrencyCount("ItemCash"), 999500);
    EXPECT_EQ(DataBaseModule::S().GetCurrencyCount("ItemGems"), 1100);
    EXPECT_EQ(buildings().GetBuildingState(Store), BuildingStateEnum::Activated);
    EXPECT_EQ(buildings().GetOutputItemNum(ObjectID(3, Store)), 1);
    EXPECT_TRUE(kernel().Exists(ObjectID(3, Saw)));
    EXPECT_EQ(buildings().activeBuildingList().size(), 3u);
    EXPECT_FALSE(ShopModule::S().IsFirstRecharge("gems"));
}

} // namespace
} // namespace Brell
