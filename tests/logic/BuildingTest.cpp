/*
 * Checks the building module against small tables and a fake that answers for engineers and roles.
 * The tests create building objects in the scene, pay costs, fill stores, raise levels or send
 * commands, and then read states, lists, effect sums, opened panels and announced changes. Home,
 * Wood and Saw form a chain of pre-buildings, so activating one can open the next; the other
 * buildings stand alone. The last test feeds in saved data and tells values that are brought into
 * range from those reported as damage.
 */
#include "foundation/files/PackageFaults.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/ModuleLinks.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "tables/support/LoadRows.h"

#include <gmock/gmock.h>

#include <map>

namespace Brell {
namespace {

using namespace DruneEngine;
using testing::ElementsAre;

// Engineers by building, and the roles' effect values.
class FakePeople final : public ILogicModule, public IEngineerInfo, public IRoleInfo {
public:
    // Keyed by building UID. Tests change these maps between calls, and the module sees the new
    // answer on its next query.
    std::map<int, std::string> engineers;
    std::map<std::string, int, std::less<>> levels;
    bool full = false;

    // The contains check keeps the lookup from inserting an empty entry for a building without an
    // engineer.
    std::string GetBuildingWorkEngineer(int uid) override { return engineers.contains(uid) ? engineers[uid] : ""; }
    // Searches the same map backwards; 0 means the role works nowhere.
    int GetEngineerWorkingBuilding(std::string_view role) override
    {
        for (const auto& [uid, engineer] : engineers) {
            if (engineer == role)
                return uid;
        }
        return 0;
    }
    bool IsAllEngineerFull(bool) override { return full; }
    // The two values differ so that a sum shows which was used: 30 with the special effect, 10
    // without. Other effects get 0 and add nothing.
    float GetPropInfo(std::string_view, PropType type, bool special) override
    {
        return type == PropType::WorkerNum ? (special ? 30.0f : 10.0f) : 0.0f;
    }
    // A role that is not listed has level 1. The map's transparent comparison lets a string_view
    // be looked up directly.
    int GetLevel(std::string_view role) override
    {
        const auto found = levels.find(role);
        return found == levels.end() ? 1 : found->second;
    }
};

// These numbers are the table UIDs and also the serials of the building objects, as in ObjectID(3,
// Wood).
constexpr int Home = 4;
constexpr int Wood = 5;
constexpr int Saw = 6;
constexpr int Parking = 7;
constexpr int Pub = 8;
constexpr int Coins = 9;
constexpr int Plain = 10;

class BuildingTest : public Testing::LogicWorld {
protected:
    void SetUp() override
    {
        // Wood is the one building with a cost, a star group and several icons. Saw shares its
        // level group but has no stars, and Plain has no upgrade group at all.
        Testing::LoadRows(TDBuildingTable::metaData(),
                          {"UID", "Script", "PreBuildingUID", "UnlockCost", "StoreCapacity", "MaterialStoreCapacity",
                           "OutStoreItem", "LvUpgradeID", "StarUpgradeID", "WorkerMoveSpd", "BuildingIcon"},
                          {{Home, "Home", 0, "", 0, 0, "", 0, 0, 0, "icon_home"},
                           {Wood, "Factory", Home, "ItemCash,100", 3, 2, "Log", 1, 2, 3, "w0;w1;w2"},
                           {Saw, "Factory", Wood, "", 4, 4, "Board", 1, 0, 0, ""},
                           {Parking, "ParkingSpace", 0, "", 0, 0, "", 0, 0, 0, ""},
                           {Pub, "Deliciousness", 0, "", 0, 0, "", 0, 0, 0, ""},
                           {Coins, "CoinsFactory", 0, "", 0, 0, "", 0, 0, 0, ""},
                           {Plain, "Factory", 0, "", 0, 0, "", 0, 0, 0, ""}});
        // Group 1 gives levels 1 to 3 the values 1, 2 and 4. Group 2 has a value just for level 2,
        // which Wood uses for its stars.
        Testing::LoadRows(TDBuildingUpgradeTable::metaData(),
                          {"UID", "GroupID", "UpgradeType", "UpgradeLevel", "Param"},
                          {{1, 1, 1003, 1, 1.0f}, {2, 1, 1003, 2, 2.0f}, {3, 1, 1003, 3, 4.0f}, {4, 2, 1003, 2, 0.5f}});
        StartLogic({&m_People, &DataBaseModule::S(), &BuildingModule::S()});
    }

    BuildingModule& buildings() { return BuildingModule::S(); }

    FakePeople m_People;
};

TEST_F(BuildingTest, ABuildingIsActivatedOnceItsPreBuildingIsAndItsCostIsPaid)
{
    const ObjectID home = CreateBuilding(Home, "Home");
    // Home is already active, yet Wood is hidden because no object of it is in the scene.
    EXPECT_EQ(buildings().GetBuildingState(Wood), BuildingStateEnum::Hidden);
    const ObjectID wood = CreateBuilding(Wood, "Factory");
    CreateBuilding(Saw, "Factory");

    EXPECT_EQ(buildings().GetBuildingState(Home), BuildingStateEnum::Activated);
    EXPECT_TRUE(kernel().GetBool(home, "IsUnlock"));
    // With its object present and Home active, Wood waits just for its cost. Saw stays hidden
    // because Wood is not active yet.
    EXPECT_EQ(buildings().GetBuildingState(Wood), BuildingStateEnum::Locked);
    EXPECT_EQ(buildings().GetBuildingState(Saw), BuildingStateEnum::Hidden);
    EXPECT_TRUE(buildings().ExistUnlockCondition(Wood));
    EXPECT_TRUE(buildings().IsPreBuilding(Saw, Wood));

    EXPECT_TRUE(buildings().AddUnlockNeedValue(Wood, "ItemCash", 40));
    EXPECT_EQ(buildings().GetBuildingState(Wood), BuildingStateEnum::Locked);
    EXPECT_FALSE(buildings().PreBuildingIsMeet(Saw));
    // 40 + 60 reaches the cost of 100. Saw has no cost of its own, so it becomes active in the
    // same step.
    buildings().AddUnlockNeedValue(Wood, "ItemCash", 60);
    EXPECT_EQ(buildings().GetUnlockNeedCurrentValue(Wood, "ItemCash"), 100);
    EXPECT_EQ(buildings().GetBuildingState(Wood), BuildingStateEnum::Activated);
    EXPECT_EQ(buildings().GetBuildingState(Saw), BuildingStateEnum::Activated);
    EXPECT_TRUE(kernel().GetBool(wood, "IsUnlock"));
    // Pub has no object in this scene, so it cannot take a payment.
    EXPECT_FALSE(buildings().AddUnlockNeedValue(Pub, "ItemCash", 1));
}

TEST_F(BuildingTest, PreBuildingsInACycleStayHiddenAndSaySo)
{
    // 1, 2 and 3 wait for each other in a ring, and 4 waits for itself. Following the
    // pre-buildings has to end in both cases.
    Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "PreBuildingUID"}, {{1, 2}, {2, 3}, {3, 1}, {4, 4}});
    for (const int uid : {1, 2, 3, 4})
        CreateBuilding(uid, "Factory");
    EXPECT_EQ(buildings().GetBuildingState(1), BuildingStateEnum::Hidden);
    EXPECT_EQ(buildings().GetBuildingState(4), BuildingStateEnum::Hidden);
    EXPECT_TRUE(m_Log.Contains("form a cycle"));
}

TEST_F(BuildingTest, TheListsFollowTheSceneAndTheUnlocks)
{
    // The player stands at x = 10, which puts Plain 2 units away and Wood 9, so Plain is the
    // nearest factory.
    Spawn(ObjectID(1, 1), Engine::Vec3(10, 0, 0), "MainPlayer");
    const ObjectID wood = CreateBuilding(Wood, "Factory", {}, Engine::Vec3(1, 0, 0));
    const ObjectID home = CreateBuilding(Home, "Home", {}, Engine::Vec3(3, 0, 0));
    const ObjectID plain = CreateBuilding(Plain, "Factory", {}, Engine::Vec3(8, 0, 0));
    const ObjectID parking = CreateBuilding(Parking, "ParkingSpace");
    EXPECT_THAT(buildings().allBuildingList(), ElementsAre(wood, home, plain, parking));
    // The wood store entered before its pre-building.
    EXPECT_THAT(buildings().activeBuildingList(), ElementsAre(home, plain, parking));

    buildings().AddUnlockNeedValue(Wood, "ItemCash", 100);
    // The command is sent by hand after the payment. Wood then takes its place by order of
    // creation, ahead of Home, and is not appended at the end.
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, VarList{wood});
    EXPECT_THAT(buildings().activeBuildingList(), ElementsAre(wood, home, plain, parking));
    // The vector starts with a wrong entry to show that the call replaces the contents instead of
    // adding to them.
    std::vector<ObjectID> factories{parking};
    buildings().GetBuildingIDList("Factory", factories);
    EXPECT_THAT(factories, ElementsAre(wood, plain));
    EXPECT_EQ(buildings().GetParkingSpaceCount(), 1);
    EXPECT_EQ(buildings().FindNearestBuilding("Factory"), plain);
    EXPECT_EQ(buildings().GetBuildingObject(BuildingType::Home), home);
    // A type without a building in the scene gives the zero id.
    EXPECT_EQ(buildings().GetBuildingObject(BuildingType::TrashCan), ObjectID::zero);
    EXPECT_EQ(buildings().GetObjByUID(Plain), plain);

    // Destroying an object takes it out of the list, and a new scene empties both lists.
    kernel().Destroy(plain);
    EXPECT_THAT(buildings().allBuildingList(), ElementsAre(wood, home, parking));
    kernel().CreateScene(1, 2);
    EXPECT_TRUE(buildings().allBuildingList().empty());
    EXPECT_TRUE(buildings().activeBuildingList().empty());
}

TEST_F(BuildingTest, StoresHoldUpToTheirCapacityAndHiddenUnitsWaitForTheirFlight)
{
    const ObjectID wood = CreateBuilding(Wood, "Factory");
    // The output store uses StoreCapacity, and each input store has the full MaterialStoreCapacity
    // for itself.
    EXPECT_EQ(buildings().GetStoreCapacity(wood, "Out_Store_Rec"), 3);
    EXPECT_EQ(buildings().GetStoreCapacity(wood, "In_Store_Rec_1"), 2);
    EXPECT_EQ(buildings().GetStoreCapacity(wood, "In_Store_Rec_2"), 2);
    EXPECT_EQ(buildings().GetOutputItemId(wood), "Log");

    // This unit is hidden but takes up room: with two shown units the store is full at 3, and the
    // fourth is refused.
    EXPECT_TRUE(buildings().AddItem(wood, "Out_Store_Rec", "Log", false));
    EXPECT_TRUE(buildings().AddItem(wood, "Out_Store_Rec", "Log", true));
    EXPECT_TRUE(buildings().AddItem(wood, "Out_Store_Rec", "Log", true));
    EXPECT_FALSE(buildings().AddItem(wood, "Out_Store_Rec", "Log", true));
    int current = 0;
    int maximum = 0;
    buildings().GetSpaceInfo(wood, "Out_Store_Rec", current, maximum);
    EXPECT_EQ(std::pair(current, maximum), std::pair(3, 3));

    // The oldest unit is still in flight.
    EXPECT_FALSE(buildings().RemoveLastItem(wood, "Out_Store_Rec", true));
    RunSeconds(10.1);
    const std::optional<VarList> oldest = buildings().RemoveLastItem(wood, "Out_Store_Rec", true);
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->GetString(0), "Log");
    EXPECT_EQ(buildings().GetOutputItemNum(wood), 2);

    buildings().AddItem(wood, "In_Store_Rec_1", "Log", false);
    // Showing works once per hidden unit. A second call finds none, and the shown unit can be
    // taken without waiting.
    EXPECT_TRUE(buildings().ShowItem(wood, "In_Store_Rec_1", "Log"));
    EXPECT_FALSE(buildings().ShowItem(wood, "In_Store_Rec_1", "Log"));
    EXPECT_TRUE(buildings().RemoveLastItem(wood, "In_Store_Rec_1", true));
}

TEST_F(BuildingTest, TheUpgradeButtonOpensTheScreenOfItsBuilding)
{
    for (const auto& [uid, script] : {std::pair{Home, "Home"},
                                      {Pub, "Deliciousness"},
                                      {Coins, "CoinsFactory"},
                                      {Wood, "Factory"},
                                      {Plain, "Factory"}})
        CreateBuilding(uid, script);
    // Looks the object up at the moment of the click, so an unknown UID such as 99 can be tried as
    // well.
    const auto click = [&](int uid) {
        KernelExtend::CommandDynamic(kernel(), CommandID::OnClickUpgradeBtn,
                                     VarList{BuildingModule::GetBuildingObject(uid)});
    };
    // Five clicks open four panels: Plain has no upgrade group, so there is nothing to show for
    // it.
    for (const int uid : {Home, Pub, Coins, Wood, Plain})
        click(uid);
    // With no room for another engineer, the pub opens no recruit panel.
    m_People.full = true;
    click(Pub);
    click(99);

    std::vector<std::pair<GamePanel, ObjectID>> opened;
    for (const auto& panel : m_Outlets.panels)
        opened.emplace_back(panel.panel, panel.argument);
    // The upgrade panel needs to know its building and gets the object id; the other three get
    // zero.
    EXPECT_THAT(opened, ElementsAre(std::pair(GamePanel::RolePanel, ObjectID::zero),
                                    std::pair(GamePanel::RecruitPanel, ObjectID::zero),
                                    std::pair(GamePanel::GoldFactoryPanel, ObjectID::zero),
                                    std::pair(GamePanel::BuildingUpgradePanel, ObjectID(3, Wood))));
}

TEST_F(BuildingTest, AnEffectAddsLevelStarsAndEngineerAndALockedBuildingOnlyItsEngineer)
{
    CreateBuilding(Home, "Home");
    const ObjectID wood = CreateBuilding(Wood, "Factory");
    // Both effects name building 5, which is Wood. Ann's holds from level 1 and Bob's from level
    // 2.
    Testing::LoadRows(TDRoleTable::metaData(), {"ConfigID", "EffectGroupID"}, {{"Ann", 3}, {"Bob", 4}});
    Testing::LoadRows(TDRoleSpecialEffectTable::metaData(), {"SID", "GroupID", "Level", "BuildingId"},
                      {{1, 3, 1, "5"}, {2, 4, 2, "5"}});
    m_People.engineers[Wood] = "Ann";

    // Wood is still unpaid, so its own level adds nothing and the 30 comes from Ann alone.
    EXPECT_EQ(buildings().GetAdditiveInfo(wood, PropType::WorkerNum), 30.0f);

    buildings().AddUnlockNeedValue(Wood, "ItemCash", 100);
    // An active building counts as level 1 without any saved row.
    EXPECT_EQ(buildings().GetUpgradeTypeLevel(wood, PropType::WorkerNum), 1);
    EXPECT_EQ(buildings().GetUpgradeLevelParam(wood, PropType::WorkerNum), 1.0f);
    // Group 1 ends at level 3, so 4 is refused, and the refusal must not leave an empty record
    // behind.
    EXPECT_FALSE(buildings().AddUpgradeTypeLevel(wood, PropType::WorkerNum, 4));
    EXPECT_EQ(kernel().FindRecord(wood, "Upgrade_Info_Rec"), nullptr);
    // The number is the level to reach, not an amount to add: going from 1 to 3 makes the value 4.
    EXPECT_TRUE(buildings().AddUpgradeTypeLevel(wood, PropType::WorkerNum, 3));
    kernel().SetInt(wood, "StarLevel", 2);
    // Any id with the building's UID as its serial will do.
    EXPECT_EQ(buildings().GetAdditiveInfo(ObjectID(77, Wood), PropType::WorkerNum), 4.0f + 0.5f + 30.0f);

    // Bob's special effect holds from his level 2 on.
    m_People.engineers[Wood] = "Bob";
    // At level 1 Bob adds his ordinary 10, so the sum is 4 + 0.5 + 10 = 14.5.
    EXPECT_EQ(buildings().GetAdditiveInfo(wood, PropType::WorkerNum), 4.5f + 10.0f);
    m_People.levels["Bob"] = 2;
    EXPECT_TRUE(buildings().EffectIsValid(wood, "Bob"));
    // The effect row lists just Wood, so the same role at the same level has no effect on Saw.
    EXPECT_FALSE(buildings().EffectIsValid(Saw, "Bob"));
    EXPECT_FALSE(buildings().EffectIsValid(wood, ""));

    // Wood has a speed of 3 in its row; Saw has 0 there and gets 0.5.
    EXPECT_EQ(buildings().GetFixedMoveSpeed(wood), 3.0f);
    EXPECT_EQ(buildings().GetFixedMoveSpeed(BuildingModule::GetBuildingObject(Saw)), 0.5f);
    // The star level picks from the icon list counted from 0: two stars in "w0;w1;w2" give "w2".
    EXPECT_EQ(buildings().GetIcon(wood), "w2");
}

TEST_F(BuildingTest, ChangesReachTheListenersAndTheBuildingItself)
{
    CreateBuilding(Home, "Home");
    const ObjectID plain = CreateBuilding(Plain, "Factory");
    const ObjectID saw = CreateBuilding(Saw, "Factory");
    std::vector<std::string> heard;
    // The name is copied into the callback because the parameter is gone when listen returns;
    // heard outlives the calls. A command without a second argument leaves a trailing space in its
    // entry.
    const auto listen = [&](CommandID command, std::string name) {
        KernelExtend::AddDynamicCommand(kernel(), command, [&heard, name](ObjectID, ObjectID, const IVarList& args) {
            heard.push_back(name + " " + args.GetObject(0).ToString() + " " + args.GetString(1));
        });
    };
    listen(CommandID::OnBuildingStarLevelChanged, "star");
    listen(CommandID::OnBuildingUpgradeInfoRecChanged, "upgrade");
    listen(CommandID::OnBuildingStoreRecLateChanged, "store");
    listen(CommandID::OnUnlockNeedRecLateChanged, "unlock");
    listen(CommandID::OnBuildingWorkEngineerChanged, "engineer");

    kernel().SetInt(plain, "StarLevel", 1);
    buildings().AddUpgradeTypeLevel(saw, PropType::WorkerNum, 2);
    // Two units in the same store before a frame runs must give one store entry.
    buildings().AddItem(saw, "In_Store_Rec_2", "Log", true);
    buildings().AddItem(saw, "In_Store_Rec_2", "Log", true);
    buildings().AddUnlockNeedValue(Plain, "ItemCash", 1);
    // The late notices go out with the frames, so these have to run before the list is checked.
    RunFrames(2);
    m_People.engineers[Plain] = "Ann";
    // A role's level matters to the building it works in, so Ann's change is announced for Plain.
    // Nobody works nowhere and causes no entry.
    KernelExtend::CommandDynamic(kernel(), CommandID::OnRoleLevelChanged, VarList{"Ann"});
    KernelExtend::CommandDynamic(kernel(), CommandID::OnRoleLevelChanged, VarList{"Nobody"});
    KernelExtend::CommandDynamic(kernel(), CommandID::EngineerWorkBuildingChanged, VarList{Home});

    // The order is free but the number of entries is not: a repeated notice would fail here.
    EXPECT_THAT(heard, testing::UnorderedElementsAre("star [3-10] ", "upgrade [3-6] Upgrade_Info_Rec",
                                                     "store [3-6] In_Store_Rec_2", "unlock [3-10] ", "engineer [3-10] ",
                                                     "engineer [3-4] "));
}

TEST_F(BuildingTest, ALoadedBuildingThatNoPlayGivesIsBroughtToTheNearestStateAndAMissingRowIsDamage)
{
    // Levels 1 to 3 of 1003, two stars, a cost of 100 cash, three units of product.
    const ObjectID wood = CreateBuilding(Wood, "Factory",
                                         "StarLevel,2,9|@Upgrade_Info_Rec,2^2,1003^7|@Unlock_Need_Rec,6^2,ItemCash^"
                                         "3000000000|@Out_Store_Rec,6^3,Log^1^Log^2^Log^3^Log^4^Log^5");
    // The saved level 7 drops to 3, the highest in the group.
    EXPECT_EQ(buildings().GetUpgradeTypeLevel(wood, PropType::WorkerNum), 3);
    EXPECT_EQ(kernel().GetInt(wood, "StarLevel"), 2);
    // The saved amount does not fit in 32 bits, so it has to be read as a 64-bit number before it
    // is cut to the cost of 100.
    EXPECT_EQ(buildings().GetUnlockNeedCurrentValue(Wood, "ItemCash"), 100);
    const RecordPtr out = kernel().FindRecord(wood, BuildingDefine::OUT_STORE_REC);
    // Of the five saved units the first three stay. The last kept row still has its own show time,
    // 3.
    ASSERT_EQ(out->rowCount(), 3);
    EXPECT_EQ(out->GetInt64(2, BuildingDefine::IsShow), 3);
    // Level, stars, paid cost and store each give one line. None of them counts as damage.
    EXPECT_EQ(m_Log.Count("[BuildingModule:Load]building 5"), 4);
    EXPECT_TRUE(PackageFaults::reports().empty());

    // A saved level 0 is raised to 1, but effect 1004 has no row in group 1, so there is no
    // nearest level and it is reported.
    const ObjectID saw = CreateBuilding(Saw, "Factory", "@Upgrade_Info_Rec,2^2,1003^0^1004^2");
    EXPECT_EQ(buildings().GetUpgradeTypeLevel(saw, PropType::WorkerNum), 1);
    EXPECT_THAT(
        PackageFaults::reports(),
        ElementsAre("the upgrade table has no level of effect 1004 in group 1, which the saved building 6 has"));
    CreateBuilding(77, "Factory", "StarLevel,2,1");
    EXPECT_EQ(PackageFaults::reports().back(), "the building table has no row for the saved building 77");
}

} // namespace
} // namespace Brell
