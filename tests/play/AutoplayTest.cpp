#include "play/support/Autoplay.h"
#include "play/support/Guided.h"

#include "app/GameLauncher.h"
#include "engine/canvas/Joystick.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "logic/TaskModule.h"
#include "support/Paths.h"
#include "support/TempFolder.h"
#include "tables/game/TDTask.h"
#include "world/buildings/BuildingController.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>

namespace {

using testing::HasSubstr;

class AutoplayTest : public testing::Test {
protected:
    // A new game on that seed.
    void Start(int seed = 0)
    {
        Play::Options options;
        options.dataFolder = m_Folder.path();
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.seed = seed;
        m_Game.emplace(options);
        std::string why;
        ASSERT_TRUE(m_Game->Launch(why)) << why;
        ASSERT_GE(Engine::Scenes::FindComponents<Brell::BuildingController>(Engine::Inactive::Include).size(), 2u)
            << "the yard was loaded without its buildings";
    }

    static int TaskId()
    {
        return Brell::GameLauncher::gameWorld()->kernel().GetModule<Brell::TaskModule>()->GetTaskId();
    }

    static bool ChainEnded()
    {
        const Brell::TaskModule* tasks = Brell::GameLauncher::gameWorld()->kernel().GetModule<Brell::TaskModule>();
        const std::vector<const Brell::TDTask*> chain = Brell::TDTaskTable::dataList();
        return !chain.empty() && tasks->GetTaskId() == chain.back()->iD() &&
               tasks->GetTaskState() == static_cast<int>(Brell::TaskState::Received);
    }

    // The UIDs of the buildings still locked or hidden.
    static std::vector<int> ClosedBuildings()
    {
        std::vector<int> closed;
        Brell::BuildingModule& buildings = Brell::BuildingModule::S();
        for (const DruneEngine::ObjectID building : buildings.allBuildingList()) {
            const int uid = Brell::BuildingModule::GetBuildingId(building);
            if (buildings.GetBuildingState(uid) != Brell::BuildingStateEnum::Activated)
                closed.push_back(uid);
        }
        return closed;
    }

    // The position of the task in the chain.
    static long Position(int taskId)
    {
        const std::vector<const Brell::TDTask*> chain = Brell::TDTaskTable::dataList();
        return std::ranges::find_if(chain, [&](const Brell::TDTask* task) { return task->iD() == taskId; }) -
               chain.begin();
    }

    Testing::TempFolder m_Folder;
    std::optional<Play::PlayGame> m_Game;
};

TEST_F(AutoplayTest, FromANewGameItGetsThroughTheFirstTasksAndLogsEachMilestone)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    std::ostringstream milestones;
    std::string why;

    EXPECT_TRUE(Play::Autoplay(*m_Game, 240, why, {.milestones = &milestones})) << why << '\n' << milestones.str();

    EXPECT_GE(Position(TaskId()), 3) << milestones.str();
    const int first = Brell::TDTaskTable::dataList().front()->iD();
    EXPECT_THAT(milestones.str(), HasSubstr(fmt::format("] task {} finished", first)));
    EXPECT_THAT(milestones.str(), HasSubstr("unlocked"));
    EXPECT_TRUE(m_Game->Screens().empty());
}

TEST_F(AutoplayTest, APlayerWhoCannotMoveIsReportedStuckAtTheTaskNamed)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Without the joystick nobody gets to a tree.
    m_Game->Wait(1);
    Engine::Joystick* joystick = Engine::Joystick::Find(Engine::Joystick::MovementName);
    ASSERT_NE(joystick, nullptr);
    joystick->node().SetActive(false);
    const int task = TaskId();
    std::string why;

    EXPECT_FALSE(Play::Autoplay(*m_Game, 600, why, {.stuckSeconds = 60}));

    EXPECT_THAT(why, HasSubstr(fmt::format("stuck at task {} (chop", task)));
    EXPECT_EQ(TaskId(), task);
}

// A whole game, the way the pacing is measured: from a new game to the end of the chain, at the pace the economy is
// tuned for. The first truckload sells within three minutes, no stretch of the first twenty goes 90 s without a step
// of the chain, none later goes ten minutes, and the chain takes two to four game hours.
TEST_F(AutoplayTest, FromANewGameItPlaysTheWholeChainAndOpensEveryBuilding)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    std::ostringstream milestones;
    Play::AutoplayFigures figures;
    std::string why;

    EXPECT_TRUE(Play::Autoplay(*m_Game, 4 * 3600, why, {.milestones = &milestones, .figures = &figures}))
        << why << '\n'
        << milestones.str();

    std::cout << milestones.str();
    EXPECT_TRUE(ChainEnded()) << "at task " << TaskId() << '\n' << milestones.str();
    EXPECT_THAT(milestones.str(), HasSubstr("the chain is finished"));
    EXPECT_THAT(ClosedBuildings(), testing::IsEmpty());
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());

    EXPECT_GE(figures.firstTruckSold, 0) << milestones.str();
    EXPECT_LE(figures.firstTruckSold, 3 * 60);
    EXPECT_LE(figures.longestOpeningStretch, 90);
    EXPECT_LE(figures.longestStretch, 10 * 60);
    EXPECT_GE(figures.chainFinished, 2 * 3600);
    EXPECT_LE(figures.chainFinished, 4 * 3600);
}

// A game on another seed, whose first truck is a big one, closed every twenty minutes and opened again a minute later:
// the progress carries over, and the chain still ends.
TEST_F(AutoplayTest, AcrossRestartsItStillEndsTheChain)
{
    ASSERT_NO_FATAL_FAILURE(Start(5));
    constexpr double Stretch = 20 * 60;
    constexpr int MaxStretches = 15;
    std::ostringstream milestones;
    int stretches = 0;
    for (; stretches < MaxStretches && !ChainEnded(); ++stretches) {
        std::string why;
        if (stretches > 0) {
            const int before = TaskId();
            m_Game->Close();
            Engine::Time::Skip(std::chrono::minutes(1));
            ASSERT_TRUE(m_Game->Launch(why)) << why;
            ASSERT_EQ(TaskId(), before) << "the restart lost the task reached";
        }
        milestones << "-- launch " << stretches + 1 << '\n';
        ASSERT_TRUE(Play::Autoplay(*m_Game, Stretch, why, {.milestones = &milestones})) << why << '\n'
                                                                                        << milestones.str();
    }

    std::cout << milestones.str();
    EXPECT_TRUE(ChainEnded()) << "at task " << TaskId() << " after " << stretches << " launches\n" << milestones.str();
    EXPECT_GT(stretches, 1);
    EXPECT_THAT(ClosedBuildings(), testing::IsEmpty());
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

// A new player who does only what the screen says (taps the task card, walks where its arrow points, taps the bubble
// and the buttons of the screen that opens) keeps moving on the seed the first hand plays stalled on: thirty tasks or
// more in the first twenty minutes, and no step of the chain that waits a minute.
TEST_F(AutoplayTest, AGuidedPlayerKeepsMovingThroughTheFirstTwentyMinutes)
{
    ASSERT_NO_FATAL_FAILURE(Start(7));
    std::ostringstream milestones;
    Play::GuidedFigures figures;
    std::string why;

    EXPECT_TRUE(Play::GuidedPlay(*m_Game, 20 * 60, why, {.stuckSeconds = 300, .milestones = &milestones}, &figures))
        << why << '\n'
        << milestones.str();

    std::cout << milestones.str();
    EXPECT_GE(figures.openingTasks, 30) << milestones.str();
    EXPECT_LE(figures.longestOpeningWait, 60) << "at task " << figures.longestWaitTask << '\n' << milestones.str();
    EXPECT_THAT(m_Game->errors(), testing::IsEmpty());
}

} // namespace
