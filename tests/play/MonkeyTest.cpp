#include "play/support/Monkey.h"
#include "play/support/Saves.h"

#include "base/Log.h"
#include "engine/core/Time.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

// The early and the late save, each made once for the whole program; every game plays on a copy of one.
class MonkeySaveTest : public testing::Test {
protected:
    static const std::filesystem::path& Save(const std::string& kind)
    {
        std::unique_ptr<Testing::TempFolder>& folder = Saves()[kind];
        if (!folder) {
            folder = std::make_unique<Testing::TempFolder>();
            std::string why;
            if (!Play::MakeSave(kind, folder->path(), Testing::ProgramPath("assets.zip"), why))
                ADD_FAILURE() << "the " << kind << " save: " << why;
        }
        return folder->path();
    }

    Play::Options Options(int seed) const
    {
        Play::Options options;
        options.dataFolder = m_Folder.path();
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.seed = seed;
        return options;
    }

    // A fresh copy of the save in this test's folder.
    void StartFrom(const std::string& kind) const
    {
        std::filesystem::remove_all(m_Folder.path());
        std::filesystem::copy(Save(kind), m_Folder.path(), std::filesystem::copy_options::recursive);
    }

    Testing::TempFolder m_Folder;

private:
    static std::map<std::string, std::unique_ptr<Testing::TempFolder>>& Saves()
    {
        static std::map<std::string, std::unique_ptr<Testing::TempFolder>> saves;
        return saves;
    }
};

class MonkeyTest : public MonkeySaveTest, public testing::WithParamInterface<const char*> {};

TEST_P(MonkeyTest, AMinuteOfRandomPlayBreaksNothing)
{
    for (const int seed : {1, 2}) {
        StartFrom(GetParam());
        Play::PlayGame game(Options(seed));
        std::string why;
        ASSERT_TRUE(game.Launch(why)) << why;
        EXPECT_TRUE(Play::Monkey(game, 60, static_cast<unsigned>(seed), why)) << "seed " << seed << ": " << why;
    }
}

INSTANTIATE_TEST_SUITE_P(FromEachSave, MonkeyTest, testing::Values("early", "late"));

// The welcome-back reward has no close button: it is left by taking the reward.
TEST_F(MonkeySaveTest, TheRewardForTimeAwayCanBeLeft)
{
    StartFrom("early");
    Play::PlayGame game(Options(1));
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Close();
    Engine::Time::Skip(std::chrono::hours(1));
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Wait(1);
    ASSERT_THAT(game.Screens(), testing::Contains("OfflineRewardPanel"));
    EXPECT_TRUE(game.LeaveScreens(why)) << why;
    EXPECT_TRUE(game.errors().empty());
}

// Every file of the folder, by its path within it.
std::map<std::string, std::string> Files(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            files[std::filesystem::relative(entry.path(), folder).string()] =
                std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    return files;
}

// A launch reads the tables in real time; the saves must not depend on how long that took, so that a failing seed
// plays the same again.
TEST(MonkeySavesTest, EachSaveComesOutTheSameEveryTime)
{
    for (const char* kind : {"early", "late"}) {
        Testing::TempFolder first;
        Testing::TempFolder second;
        std::string why;
        ASSERT_TRUE(Play::MakeSave(kind, first.path(), Testing::ProgramPath("assets.zip"), why)) << kind << ": " << why;
        ASSERT_TRUE(Play::MakeSave(kind, second.path(), Testing::ProgramPath("assets.zip"), why))
            << kind << ": " << why;
        const auto files = Files(first.path());
        EXPECT_THAT(files, testing::Contains(testing::Key("cache/main_data.save"))) << kind;
        EXPECT_TRUE(files == Files(second.path())) << "the " << kind << " saves differ";
    }
}

TEST(MonkeyBreachTest, AnErrorInTheLogStopsIt)
{
    Testing::TempFolder folder;
    Play::Options options;
    options.dataFolder = folder.path();
    options.packageFile = Testing::ProgramPath("assets.zip");
    Play::PlayGame game(options);
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    Base::Log::Error("[MonkeyTest]a fault on purpose");
    EXPECT_FALSE(Play::Monkey(game, 5, 1, why));
    EXPECT_THAT(why, testing::HasSubstr("a fault on purpose"));
}

} // namespace
