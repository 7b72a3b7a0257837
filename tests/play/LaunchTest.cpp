#include "app/GameLauncher.h"
#include "play/support/PlayGame.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class LaunchTest : public testing::Test {
protected:
    Play::Options Options() const
    {
        Play::Options options;
        options.dataFolder = m_Folder.path();
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.launchTimeout = 60;
        return options;
    }

    Testing::TempFolder m_Folder;
};

TEST_F(LaunchTest, TheGameLaunchesClosesAndLaunchesAgainInOneProcess)
{
    Play::PlayGame game(Options());
    std::string why;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(game.Launch(why)) << why;
        EXPECT_NE(Brell::GameLauncher::gameWorld(), nullptr);
        game.Wait(1);
        game.Close();
        EXPECT_EQ(Brell::GameLauncher::gameWorld(), nullptr);
    }
}

} // namespace
