#include "play/support/Autoplay.h"

#include "app/GameLauncher.h"
#include "engine/canvas/Joystick.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/TaskModule.h"
#include "support/Paths.h"
#include "support/TempFolder.h"
#include "tables/game/TDTask.h"
#include "world/buildings/BuildingController.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

namespace {

using testing::HasSubstr;

class AutoplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        Play::Options options;
        options.dataFolder = m_Folder.path();
        options.packageFile = Testing::ProgramPath("assets.zip");
        m_Game.emplace(options);
        std::string why;
        ASSERT_TRUE(m_Game->Launch(why)) << why;
        if (Engine::Scenes::FindComponents<Brell::BuildingController>(Engine::Inactive::Include).size() < 2)
            GTEST_SKIP() << "the yard has no buildings yet, so the chain cannot be played";
    }

    static int TaskId()
    {
        return Brell::GameLauncher::gameWorld()->kernel().GetModule<Brell::TaskModule>()->GetTaskId();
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

} // namespace
