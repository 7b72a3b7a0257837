/*
 * Drives the chain of tasks from start to end through the broadcasts that play would raise. Start
 * loads the task rows, starts the yard with the role, engineer, pub and task modules, and adds the
 * main player, whose TaskID, TaskState and TaskProgress properties hold the saved place in the
 * chain. OnSceneReady then begins or continues the chain, actions move a task from Executing to
 * Completed, and ReceiveReward pays it and starts the next, or ends the chain after the last.
 * Tests of saved places must therefore set the player's properties before they broadcast
 * OnSceneReady.
 */
#include "logic/support/YardWorld.h"

#include "foundation/files/PackageFaults.h"
#include "kernel/IKernel.h"
#include "logic/EngineerModule.h"
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "logic/TaskModule.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/game/TDTask.h"
#include "tables/support/LoadRows.h"

using namespace Brell;
using namespace DruneEngine;
using testing::ElementsAre;
using Testing::LoadRows;

namespace {

class TaskTest : public Testing::YardWorld {
protected:
    void SetUp() override
    {
        LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type", "UpgradeGroupId"},
                 {{"MainPlayer_001", 1, 1}, {"Eng_A", 7, 2}});
        // Two steps of group 1 share level 1 and step 3 is the first of level 2, so a task for
        // level 2 needs step 3 while a strength task can complete at step 2.
        LoadRows(TDRoleUpgradeTable::metaData(), {"UID", "GroupID", "Step", "Level"},
                 {{1, 1, 1, 1}, {2, 1, 2, 1}, {3, 1, 3, 2}, {4, 2, 1, 1}, {5, 2, 2, 2}});
        LoadRows(TDBuildingPubTable::metaData(), {"UID", "PubLv", "RecruitTimes"}, {{1, 1, 10}, {2, 2, 30}});
    }

    void Start(const std::vector<std::vector<Brell::FieldData>>& tasks)
    {
        LoadRows(TDTaskTable::metaData(), {"ID", "Type", "Target", "Reward", "Text"}, tasks);
        m_Roles = Make<RoleModule>();
        m_Engineers = Make<EngineerModule>();
        m_Pub = Make<PubModule>();
        m_Tasks = Make<TaskModule>();
        StartYard({m_Roles, m_Engineers, m_Pub, m_Tasks});
        m_Player = AddMainPlayer();
    }

    int state() const { return m_Tasks->GetTaskState(); }

    RoleModule* m_Roles = nullptr;
    EngineerModule* m_Engineers = nullptr;
    PubModule* m_Pub = nullptr;
    TaskModule* m_Tasks = nullptr;
    ObjectID m_Player;
};

constexpr int Executing = static_cast<int>(TaskState::Executing);
constexpr int Completed = static_cast<int>(TaskState::Completed);
constexpr int Received = static_cast<int>(TaskState::Received);

TEST_F(TaskTest, EveryKindOfTaskCompletesByItsOwnActionAndPaysItsReward)
{
    // A target lists its parts by kind: item, amount and building for carrying; building, property
    // and level for an upgrade; building and stars; number and level for engineers. Tasks 1 and 11
    // carry a reward.
    Start({{1, 1, "2", "ItemCash,100", "T_Chop"},
           {2, 2, "ItemLog,10,5", "", "T_Carry"},
           {3, 3, "1", "", "T_Trash"},
           {4, 4, "7", "", "T_Unlock"},
           {5, 5, "5,1004,2", "", "T_Upgrade"},
           {6, 6, "5,3", "", "T_Star"},
           {7, 7, "1", "", "T_Strength"},
           {8, 8, "2", "", "T_LevelUp"},
           {9, 9, "3", "", "T_Recruit"},
           {10, 10, "1,1", "", "T_Engineer"},
           {11, 11, "2", "ItemGems,5", "T_PubLevel"}});
    const ObjectID store = AddBuilding(5, "Store");
    // Added inactive, since task 4 waits for it to open.
    AddBuilding(7, "Factory", false);
    const ObjectID pub = AddBuilding(20, "Deliciousness");
    Heard& started = Listen(CommandID::OnTaskStart);
    Heard& ended = Listen(CommandID::OnTaskEnd);
    Broadcast(CommandID::OnSceneReady);
    ASSERT_EQ(m_Tasks->GetTaskId(), 1);
    EXPECT_EQ(started.last.GetInt32(0), 1);

    // Plays one task: it must be the current one and open, act has to complete it, and taking the
    // reward moves the chain on. The ASSERT leaves only this lambda, so later tasks still run and
    // report their own id.
    const auto finishWith = [&](int id, const std::function<void()>& act) {
        SCOPED_TRACE(id);
        ASSERT_EQ(m_Tasks->GetTaskId(), id);
        EXPECT_EQ(state(), Executing);
        act();
        EXPECT_EQ(state(), Completed);
        m_Tasks->ReceiveReward();
    };
    finishWith(1, [&] {
        Broadcast(CommandID::OnPlayerChoppedTree);
        EXPECT_EQ(state(), Executing);
        Broadcast(CommandID::OnPlayerChoppedTree);
    });
    EXPECT_EQ(m_Yard->balances["ItemCash"], 100);
    finishWith(2, [&] {
        // Wood to the right building and logs to the wrong one count nothing.
        Broadcast(CommandID::OnPlayerCarry, VarList{"ItemWood", 3, store});
        Broadcast(CommandID::OnPlayerCarry, VarList{"ItemLog", 3, BuildingObjectOf(6)});
        EXPECT_EQ(m_Tasks->GetTaskProgress(), 0);
        Broadcast(CommandID::OnPlayerCarry, VarList{"ItemLog", 4, store});
        EXPECT_EQ(m_Tasks->GetTaskProgress(), 4);
        // A full store completes the task, although only 4 of the 10 logs were carried.
        Broadcast(CommandID::OnPlayerCarryFullStore, VarList{store});
    });
    finishWith(3, [&] { Broadcast(CommandID::OnPlayerTrash); });
    finishWith(4, [&] {
        // The news alone does not count: the task asks whether building 7 is active, so it
        // completes at the second broadcast.
        Broadcast(CommandID::OnBuildingUnlock);
        EXPECT_EQ(state(), Executing);
        m_Yard->activated.insert(BuildingObjectOf(7));
        Broadcast(CommandID::OnBuildingUnlock);
    });
    finishWith(5, [&] {
        m_Yard->upgradeLevels[{store, 1004}] = 2;
        Broadcast(CommandID::OnBuildingUpgradeInfoRecChanged);
    });
    finishWith(6, [&] {
        // Set before the broadcast, which names just the building; the star count has to be in its
        // property by then.
        kernel().SetInt(store, ObjectPropName::StarLevel, 3);
        Broadcast(CommandID::OnBuildingStarLevelChanged, VarList{store});
    });
    finishWith(7, [&] { m_Roles->SetStep("MainPlayer_001", 2); });
    finishWith(8, [&] { m_Roles->SetStep("MainPlayer_001", 3); });
    finishWith(9, [&] {
        // Each recruitment now counts double: 2 after the first, and the second passes the goal of
        // 3.
        m_Pub->SetMultiple(2);
        m_Pub->AddRecruitCount();
        EXPECT_EQ(m_Tasks->GetTaskProgress(), 2);
        m_Pub->AddRecruitCount();
    });
    finishWith(10, [&] { m_Roles->AddChipNum("Eng_A", 5); });
    finishWith(11, [&] {
        m_Pub->AddLv();
        Broadcast(CommandID::OnBuildingStarLevelChanged, VarList{pub});
    });

    EXPECT_EQ(ended.count, 1);
    EXPECT_EQ(state(), Received);
    EXPECT_EQ(m_Yard->balances["ItemGems"], 5);
    // One message each for the rewards of tasks 1 and 11.
    EXPECT_EQ(m_Outlets.messages.size(), 2u);
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(TaskTest, ATaskWhoseTargetIsAlreadyMetCompletesAsItStarts)
{
    // The player starts at level 1 with strength 0, so neither of the first two needs an action;
    // each still waits for ReceiveReward.
    Start({{1, 8, "1", "", "T_LevelUp"}, {2, 7, "0", "", "T_Strength"}, {3, 1, "5", "", "T_Chop"}});
    Heard& completed = Listen(CommandID::OnTaskComplete);
    Broadcast(CommandID::OnSceneReady);

    EXPECT_EQ(state(), Completed);
    EXPECT_GE(completed.count, 1);
    m_Tasks->ReceiveReward();
    EXPECT_EQ(m_Tasks->GetTaskId(), 2);
    EXPECT_EQ(state(), Completed);
}

TEST_F(TaskTest, ProgressStopsAtTheMaximumAndTheTextNeverShowsMore)
{
    Start({{1, 9, "3", "", "Recruited {0}/{1}"}});
    Broadcast(CommandID::OnSceneReady);

    // A total of 7 is cut to the goal of 3, in the stored progress as well as in the text.
    Broadcast(CommandID::OnPubTotalRecruitCountChanged, VarList{7});

    EXPECT_EQ(m_Tasks->GetTaskProgress(), 3);
    EXPECT_EQ(m_Tasks->GetText(), "Recruited 3/3");
}

// A task whose target names things shows their names after the progress and the goal, in the target's order.
struct TaskText {
    int type;
    std::string target;
    std::string text;
    std::string shown;
};

class TaskTextTest : public TaskTest, public testing::WithParamInterface<TaskText> {};

TEST_P(TaskTextTest, TheTextNamesTheTargetAfterTheProgressAndTheGoal)
{
    LoadRows(TDBuildingTable::metaData(), {"UID", "BuildingName"}, {{5, "Sawmill"}});
    LoadRows(TDItemTable::metaData(), {"ConfigID", "Name"}, {{"ItemLog", "Log"}});
    LoadRows(TDPropTable::metaData(), {"ID", "PropName"}, {{1004, "Speed"}});
    Start({{1, GetParam().type, GetParam().target, "", GetParam().text}});
    AddBuilding(5, "Store");
    Broadcast(CommandID::OnSceneReady);

    EXPECT_EQ(m_Tasks->GetText(), GetParam().shown);
}

// Numbers come first only where the kind shows them: an unlock has no progress, so its building is
// {0}, while an upgrade has its building at {2}.
INSTANTIATE_TEST_SUITE_P(EveryKindWithNames, TaskTextTest,
                         testing::Values(TaskText{2, "ItemLog,10,5", "{0}/{1} {2} to the {3}",
                                                  "0/10 Log to the Sawmill"},
                                         TaskText{4, "5", "Open the {0}", "Open the Sawmill"},
                                         TaskText{5, "5,1004,2", "{0}/{1} {3} of the {2}", "0/2 Speed of the Sawmill"},
                                         TaskText{6, "5,3", "{0}/{1} stars for the {2}", "0/3 stars for the Sawmill"},
                                         TaskText{10, "2,3", "{0}/{1} at level {2}", "0/2 at level 3"}));

TEST_F(TaskTest, OnlyTheFirstTwoTasksShowTheGuideFinger)
{
    Start({{1, 1, "1", "", "a"}, {2, 1, "1", "", "b"}, {3, 1, "1", "", "c"}});
    Broadcast(CommandID::OnSceneReady);
    for (const bool expected : {true, true, false}) {
        EXPECT_EQ(m_Tasks->IsShowFinger(), expected) << m_Tasks->GetTaskId();
        m_Tasks->CloseFinger();
        Broadcast(CommandID::OnPlayerChoppedTree);
        // Closing the finger lasts no longer than the executing stage: on completion it shows
        // again for the first two tasks.
        EXPECT_EQ(m_Tasks->IsShowFinger(), expected);
        m_Tasks->ReceiveReward();
    }
}

TEST_F(TaskTest, AStartOfPlayContinuesACompletedTaskAndAfterTheLastTaskOnlyEndsTheChain)
{
    Start({{1, 3, "2", "", "a"}, {2, 3, "1", "", "b"}});
    kernel().SetInt(m_Player, "TaskID", 1);
    kernel().SetInt(m_Player, "TaskState", Completed);
    kernel().SetInt(m_Player, "TaskProgress", 2);
    Broadcast(CommandID::OnSceneReady);
    EXPECT_EQ(state(), Completed);
    EXPECT_EQ(m_Tasks->GetTaskProgress(), 2);
    // A completed task takes no more progress, so this stays at 2 of 2.
    Broadcast(CommandID::OnPlayerTrash);
    EXPECT_EQ(m_Tasks->GetTaskProgress(), 2);

    m_Tasks->ReceiveReward();
    Broadcast(CommandID::OnPlayerTrash);
    Heard& ended = Listen(CommandID::OnTaskEnd);
    m_Tasks->ReceiveReward();
    EXPECT_EQ(ended.count, 1);

    // The last task stays current as Received; a new start finds nothing after it and only raises
    // OnTaskEnd once more.
    Broadcast(CommandID::OnSceneReady);
    EXPECT_EQ(ended.count, 2);
    EXPECT_EQ(m_Tasks->GetTaskId(), 2);
    EXPECT_EQ(state(), Received);
}

TEST_F(TaskTest, ASavedTaskThatNoPlayGivesGoesOnFromTheNearestOne)
{
    struct Case {
        int id;
        int state;
        int progress;
        int nearestID;
        int nearestState;
    };
    // The chain is 1, 5, 7; a tie goes to the lower id, and a task that was received starts the next one.
    Start({{1, 3, "2", "", "a"}, {5, 3, "2", "", "b"}, {7, 3, "2", "", "c"}});
    // State 9 counts as received and -1 as executing. Task 6 lies as far from 5 as from 7: 5 is
    // taken and, being received, leads to 7. Task 3 likewise goes to 1 and on to 5. The negative
    // id begins at task 1 even though it is marked received.
    for (const Case& saved :
         {Case{1000000000, Executing, 1, 7, Executing}, Case{6, Received, 0, 7, Executing},
          Case{3, 9, -4, 5, Executing}, Case{7, -1, 1, 7, Executing}, Case{-3, Received, 2, 1, Executing}}) {
        m_Log.Clear();
        kernel().SetInt(m_Player, "TaskID", saved.id);
        kernel().SetInt(m_Player, "TaskState", saved.state);
        kernel().SetInt(m_Player, "TaskProgress", saved.progress);
        Broadcast(CommandID::OnSceneReady);

        EXPECT_EQ(m_Tasks->GetTaskId(), saved.nearestID) << saved.id;
        EXPECT_EQ(state(), saved.nearestState) << saved.id;
        EXPECT_GE(m_Tasks->GetTaskProgress(), 0) << saved.id;
        EXPECT_GT(m_Log.Count("[TaskModule:Load]"), 0) << saved.id;
        // Two actions reach the goal of 2 whatever progress was kept, since a surplus is ignored.
        Broadcast(CommandID::OnPlayerTrash);
        Broadcast(CommandID::OnPlayerTrash);
        EXPECT_EQ(state(), Completed) << "the chain goes on from " << saved.id;
    }
}

TEST_F(TaskTest, ASavedTaskThatTheTableCannotHoldIsDamageToThePackage)
{
    Start({{1, 3, "2", "", "a"}});
    // A task table that did not read answers no rows.
    TDTaskTable::PreParse();
    // Leaves the table without rows after Start had loaded one, so the saved id 12 has no nearest
    // task to move to and must stay as it is.
    EXPECT_ANY_THROW(TDTaskTable::Parse(std::vector<std::uint8_t>{1, 2, 3}, "config/task.xc"));
    kernel().SetInt(m_Player, "TaskID", 12);
    Broadcast(CommandID::OnSceneReady);
    EXPECT_THAT(PackageFaults::reports(), ElementsAre("the task table has no rows, and the save is at task 12"));
    EXPECT_EQ(m_Tasks->GetTaskId(), 12);
}

TEST_F(TaskTest, NavigationLeadsToTheBuildingOrNowhere)
{
    Start({{1, 2, "ItemLog,10,5", "", "a"}, {2, 1, "1", "", "b"}});
    const ObjectID store = AddBuilding(5, "Store", true, {4, 0, 6});
    // The way leads to this carry-in point, raised by 0.2, and not to the building's own position
    // one unit away.
    m_Outlets.carryInPos[store] = {4, 0, 7};
    Broadcast(CommandID::OnSceneReady);
    Engine::Vec3 position;
    Engine::Vec3 offset;

    ASSERT_TRUE(m_Tasks->GetNavigatePos(position, offset));
    EXPECT_TRUE(Testing::IsNear(position, {4, 0.2f, 7}));

    Broadcast(CommandID::OnPlayerCarryFullStore, VarList{store});
    m_Tasks->ReceiveReward();
    EXPECT_FALSE(m_Tasks->GetNavigatePos(position, offset));
    // The point is looked up at each call, so the chopping task can be navigated as soon as the
    // scene has it.
    m_Outlets.scenePoints["GuideTree"] = {1, 2, 3};
    EXPECT_TRUE(m_Tasks->GetNavigatePos(position, offset));
    EXPECT_TRUE(Testing::IsNear(position, {1, 2, 3}));
}

} // namespace
