#include "play/support/Monkey.h"
#include "base/Log.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

class MonkeyTest : public testing::Test {
protected:
    Play::Options Options(int seed) const
    {
        Play::Options options;
        options.dataFolder = m_Folder.path();
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.seed = seed;
        return options;
    }

    Testing::TempFolder m_Folder;
};

TEST_F(MonkeyTest, AMinuteOfRandomPlayBreaksNothing)
{
    for (const int seed : {1, 2}) {
        Play::PlayGame game(Options(seed));
        std::string why;
        ASSERT_TRUE(game.Launch(why)) << why;
        EXPECT_TRUE(Play::Monkey(game, 60, static_cast<unsigned>(seed), why)) << "seed " << seed << ": " << why;
    }
}

TEST_F(MonkeyTest, AnErrorInTheLogStopsIt)
{
    Play::PlayGame game(Options(1));
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    Base::Log::Error("[MonkeyTest]a fault on purpose");
    EXPECT_FALSE(Play::Monkey(game, 5, 1, why));
    EXPECT_THAT(why, testing::HasSubstr("a fault on purpose"));
}

} // namespace
