/*
 * Runs TableMgr on a real package file, frame by frame, while its worker reads in the background.
 * The fixture records the table commands in the order they arrive, and the tests check that order
 * together with the log, the progress and the loaded rows. PreRead and DelayRead start the regular
 * loads, Reload runs both, and PreReadCoroutine handles a given list of tables, which is how the
 * fixture switches languages. Since the reads take real time, tests wait on a condition and not on
 * a number of frames.
 */
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"
#include "foundation/CommandID.h"
#include "foundation/files/PackageFaults.h"
#include "kernel/support/TestWorld.h"
#include "pack/tables/TableExport.h"
#include "support/Paths.h"
#include "tables/I18nModule.h"
#include "tables/core/TableMgr.h"
#include "tables/format/TableWriter.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDTask.h"
#include "tables/support/Package.h"

#include <gmock/gmock.h>

#include <set>
#include <thread>

namespace Brell {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Contains;
using testing::ElementsAre;

// A table of keys and texts in the shape of a language file.
Bytes Texts(const std::vector<std::pair<std::string, std::string>>& rows)
{
    TableWriter writer({{"Id", "string"}, {"Content", "string"}});
    for (const auto& [key, text] : rows)
        writer.AddRow(std::vector<FieldData>{key, text});
    return writer.bytes();
}

// One building with UID 1 and two columns; the table class has to cope with the columns that are
// absent.
Bytes Building(std::string_view script)
{
    TableWriter writer({{"UID", "int"}, {"Script", "string"}});
    writer.AddRow(std::vector<FieldData>{1, std::string(script)});
    return writer.bytes();
}

Bytes Item(std::string_view icon)
{
    TableWriter writer({{"ConfigID", "string"}, {"Icon", "string"}});
    writer.AddRow(std::vector<FieldData>{"ItemCash", std::string(icon)});
    return writer.bytes();
}

// Drives the shared TableMgr inside a test world. The loader gets two services: one that starts
// routines on m_Host, so that they advance with the frames, and one that answers with the current
// language prefix.
class LoaderTest : public Testing::EngineTest {
protected:
    LoaderTest()
    {
        m_World.Start(
            [this] {
                for (const CommandID command :
                     {CommandID::OnKeyTableStartRead, CommandID::OnKeyTableReady, CommandID::OnTableReady}) {
                    m_World.kernel.AddDynamicCommand(
                        static_cast<int>(command),
                        [this, command](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&) {
                            // The order of arrival is what the tests compare, so each command is
                            // appended and repeats are kept.
                            m_Commands.push_back(command);
                        });
                }
            },
            {&loader});
        // The prefix is read from m_Prefix at the time of the call, so a change made by Switch
        // also reaches a load that asks later.
        loader.SetServices({[this](Engine::Routine routine) { return m_Host.StartRoutine(std::move(routine)); },
                            [this] { return m_Prefix; }});
    }

    void Ship(const std::map<std::string, Bytes>& files)
    {
        Testing::WritePackage(m_Folder.path() / "assets.zip", files);
    }

    // Frames take no time here, while the worker's reads do.
    static bool RunUntil(const std::function<bool()>& condition)
    {
        // The limit is in real time, since the worker does not depend on frames. A load that hangs
        // makes the test fail after 20 seconds instead of blocking it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
            // Gives the worker time to read between two frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    bool RunUntilLoaded()
    {
        return RunUntil([this] { return !loader.isLoading(); });
    }

    // Reads the language table alone, for the new prefix, and counts the finished switch in
    // m_Switches. The routine goes on when the returned handle is dropped; callers keep it to
    // learn when the read is over.
    Engine::RoutineHandle Switch(std::string prefix)
    {
        m_Prefix = std::move(prefix);
        return m_Host.StartRoutine(
            loader.PreReadCoroutine({TDLanguageTable::GetMetaData(m_Prefix)}, [this] { ++m_Switches; }));
    }

    TableMgr& loader = TableMgr::S();
    Engine::Node& m_Host = Engine::Node::Create("Tables");
    Testing::TestWorld m_World;
    std::string m_Prefix = "de";
    std::vector<CommandID> m_Commands;
    int m_Switches = 0;
};

TEST_F(LoaderTest, AllTheShippedTablesLoadFromThePackage)
{
    std::map<std::string, Bytes> files;
    for (Pack::PackedFile& file : Pack::ExportTables(Testing::SourcePath("content/tables")).files)
        files.emplace(file.path, std::move(file.bytes));
    Ship(files);
    loader.PreRead();
    loader.DelayRead();
    std::set<float> progress;
    ASSERT_TRUE(RunUntil([&] {
        // Noted before the check, so the value at the moment the load ends is in the set too. The
        // set is sorted, which makes its last element the highest progress seen.
        progress.insert(loader.tableReadProgress());
        return !loader.isLoading();
    }));
    EXPECT_EQ(*progress.rbegin(), 1.0f);
    EXPECT_THAT(m_Log.errors(), testing::IsEmpty());
    // Both loads together must read each of the 16 tables once.
    EXPECT_EQ(m_Log.Count("Parse Success"), 16);

    // The fixture's prefix is "de", hence the German texts.
    EXPECT_EQ(TDLanguageTable::Get("Name_ItemCash"), "Bargeld");
    EXPECT_EQ(TDItemTable::GetItemName("ItemWoodBoard_01"), "Eichenbrett");
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::TreeMaxHP, 0), 400);
    const TDBuilding* pineStore = TDBuildingTable::GetData(21);
    ASSERT_NE(pineStore, nullptr);
    ASSERT_FALSE(pineStore->costItemList().empty());
    EXPECT_EQ(pineStore->costItemList().front(), (ItemGroup{"ItemCash", 750}));
    ASSERT_FALSE(TDTaskTable::dataList().empty());
    EXPECT_EQ(TDTaskTable::dataList().front()->rewardItem(), (ItemGroup{"ItemCash", 50}));
}

TEST_F(LoaderTest, TheMainLoadReadsWhatItFindsAndLogsTheRest)
{
    // Two tables are damaged in different ways: role is cut to its first 40 bytes, and prop is a
    // whole table with one byte changed.
    const Bytes role = Texts({{"Ann", "x"}});
    Bytes prop = Building("Home");
    prop[30] = 0x01;
    Ship({{"config/building.xc", Building("Home")},
          {"config/item.xc", Item("shipped")},
          {"config/language.xc", Texts({{"Hi", "Hello"}})},
          {"config/language_de.xc", Texts({{"Hi", "Hallo"}})},
          {"config/role.xc", Bytes(role.begin(), role.begin() + 40)},
          {"config/prop.xc", prop}});
    // A file under data/Res must win over the one of the same name in the package.
    m_Folder.Write("data/Res/config/item.xc", [] {
        const Bytes newer = Item("newer");
        return std::string(newer.begin(), newer.end());
    }());

    loader.DelayRead();
    EXPECT_TRUE(loader.isLoading());
    float progress = 0;
    ASSERT_TRUE(RunUntil([&] {
        // Progress may stand still between frames but must not fall.
        EXPECT_GE(loader.tableReadProgress(), progress);
        progress = loader.tableReadProgress();
        return !loader.isLoading();
    }));
    EXPECT_EQ(loader.tableReadProgress(), 1.0f);
    // DelayRead alone announces just the end; the two key table commands belong to PreRead.
    EXPECT_THAT(m_Commands, ElementsAre(CommandID::OnTableReady));

    EXPECT_EQ(TDBuildingTable::GetData(1)->script(), "Home");
    EXPECT_EQ(TDItemTable::GetItemIcon("ItemCash"), "newer");
    EXPECT_EQ(TDLanguageTable::Get("Hi"), "Hallo");
    for (const std::string_view table : {"role", "prop", "const", "task"})
        EXPECT_TRUE(m_Log.Contains(Base::Format("Parse table error TD{0}", table))) << table;
    // Of the 16 tables only building, item and language can be read, which leaves 13: the two
    // damaged ones and eleven that are not in the package.
    EXPECT_EQ(m_Log.Count("Parse table error"), 13);
    // A table that does not read is damage to the package, which the save must not outlive.
    EXPECT_EQ(PackageFaults::reports().size(), 13u);
    EXPECT_THAT(PackageFaults::reports(), Contains("the table of TDRole could not be read"));
    EXPECT_TRUE(m_Log.Contains("[Table Read]delay read end"));
}

TEST_F(LoaderTest, TheInterfaceLanguagePicksTheLanguageFileUnlessAPrefixIsGiven)
{
    Ship({{"config/language.xc", Texts({{"Hi", "Hello"}})}, {"config/language_fr.xc", Texts({{"Hi", "Salut"}})}});
    // Replaces the fixture's services with a set that has no prefix function, so "fr_FR" has to
    // lead to language_fr.xc.
    loader.SetServices({[this](Engine::Routine routine) { return m_Host.StartRoutine(std::move(routine)); }, {}});
    I18nModule::S().SetLang("fr_FR");
    loader.DelayRead();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(TDLanguageTable::Get("Hi"), "Salut");
}

TEST_F(LoaderTest, StepsAreSpreadOverFramesAndOneThatThrowsIsLogged)
{
    // Holds each step's name with the frame it ran in. A step is noted before it throws, so failed
    // ones are counted as well.
    std::vector<std::pair<std::string, std::int64_t>> steps;
    const auto step = [&](std::string name, bool throws) {
        return [&steps, name, throws] {
            steps.emplace_back(name, Engine::Time::frameCount());
            if (throws)
                throw std::runtime_error(name + " broke");
        };
    };
    std::vector<TDTableMetaData> tables;
    for (int index = 0; index < 16; ++index) {
        const std::string name = std::to_string(index);
        // One table fails in each phase: 3 before the parse, 4 in it and 5 after it. The others
        // must still go through all their steps. Parses are marked with -1 in place of a frame.
        tables.push_back({step("pre" + name, index == 3),
                          [&steps, name, index](TableBytes, const std::string&) {
                              steps.emplace_back("parse" + name, -1);
                              if (index == 4)
                                  throw std::out_of_range("cut");
                          },
                          step("post" + name, index == 5), "sub/" + name});
    }
    const std::int64_t start = Engine::Time::frameCount();
    const Engine::RoutineHandle read = m_Host.StartRoutine(loader.PreReadCoroutine(tables, [&] { ++m_Switches; }));
    ASSERT_TRUE(RunUntil([&] { return !read.isRunning(); }));

    std::map<std::string, std::vector<int>> framesOf;
    std::int64_t parsesDone = 0;
    // Cuts the number off each name, so "pre12" is filed under "pre", with frames counted from the
    // start of the read.
    for (const auto& [name, frame] : steps) {
        if (frame < 0)
            ++parsesDone;
        else
            framesOf[name.substr(0, name.find_first_of("0123456789"))].push_back(static_cast<int>(frame - start));
    }
    EXPECT_EQ(parsesDone, 16);
    const auto& pre = framesOf["pre"];
    // The first frame runs one step and later ones six: step 0 in frame 0, steps 1 to 6 in frame
    // 1, 7 to 12 in frame 2, and 13 to 15 in frame 3.
    EXPECT_THAT(std::vector(pre.begin(), pre.begin() + 8), ElementsAre(0, 1, 1, 1, 1, 1, 1, 2));
    EXPECT_EQ(pre.back(), 3);
    const auto& post = framesOf["post"];
    ASSERT_EQ(post.size(), 16u);
    // After the parses, the first step again has a frame to itself and then three share one: 1 to
    // 3, 4 to 6 and so on, which puts step 15 five frames after step 0. The frames are compared
    // with post[0] because the time the worker takes is not fixed.
    EXPECT_EQ(post[1], post[0] + 1);
    EXPECT_EQ(post[3], post[1]);
    EXPECT_EQ(post[4], post[1] + 1);
    EXPECT_EQ(post[15], post[0] + 5);
    EXPECT_EQ(m_Switches, 1);
    EXPECT_TRUE(m_Log.Contains("PreParse of sub/3 failed: pre3 broke"));
    EXPECT_TRUE(m_Log.Contains("Parse table error TDsub/4"));
    EXPECT_TRUE(m_Log.Contains("PostParse of sub/5 failed: post5 broke"));
    // A read of a given list sends none of the table commands.
    EXPECT_TRUE(m_Commands.empty());
}

TEST_F(LoaderTest, ALoadStartedTwiceInAFrameReadsOnceAndAStopLetsTheNextOneRun)
{
    Ship({{"config/building.xc", Building("Home")}});
    loader.StopRead();
    loader.PreRead();
    loader.DelayRead();
    ASSERT_TRUE(RunUntilLoaded());
    // DelayRead replaces the PreRead begun in the same frame. That load had announced its start,
    // but its OnKeyTableReady must not come any more.
    EXPECT_THAT(m_Commands, ElementsAre(CommandID::OnKeyTableStartRead, CommandID::OnTableReady));
    EXPECT_EQ(m_Log.Count("[Table Read]stop all start"), 1);
    EXPECT_EQ(TDBuildingTable::GetData(1)->script(), "Home");

    // Emptied so that the counts below start with the reload.
    m_Commands.clear();
    loader.Reload();
    ASSERT_TRUE(RunUntil([&] { return m_Log.Contains("[Table Read]reload end"); }));
    EXPECT_THAT(m_Commands,
                ElementsAre(CommandID::OnKeyTableStartRead, CommandID::OnKeyTableReady, CommandID::OnTableReady));

    // Stopped while its worker reads.
    loader.DelayRead();
    // One frame lets the load get under way, so the next call stops it in the middle.
    RunFrames(1);
    loader.DelayRead();
    ASSERT_TRUE(RunUntilLoaded());
    // One comes from the reload and one from the last load; the stopped one must not report itself
    // ready.
    EXPECT_EQ(std::ranges::count(m_Commands, CommandID::OnTableReady), 2);
    EXPECT_FALSE(loader.isLoading());
    EXPECT_EQ(TDBuildingTable::GetData(1)->script(), "Home");
}

TEST_F(LoaderTest, ALoaderThatGoesEndsTheLoadsItStarted)
{
    Ship({{"config/building.xc", Building("Home")}});
    {
        // Goes out of scope with its load still running, while m_Host, which carries the routine,
        // lives on.
        TableMgr other;
        other.SetServices({[this](Engine::Routine routine) { return m_Host.StartRoutine(std::move(routine)); },
                           [this] { return m_Prefix; }});
        other.DelayRead();
        RunFrames(1);
    }
    // Gives a routine that outlived its loader frames and time enough to finish, so that its
    // closing line would show in the log.
    for (int frame = 0; frame < 100; ++frame) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_FALSE(m_Log.Contains("[Table Read]delay read end"));
}

TEST_F(LoaderTest, LanguageReadsWaitForTheRunningBatchAndTheLastOneWins)
{
    Ship({{"config/language.xc", Texts({{"Hi", "Hello"}})},
          {"config/language_de.xc", Texts({{"Hi", "Hallo"}})},
          {"config/language_fr.xc", Texts({{"Hi", "Salut"}})}});
    loader.DelayRead();
    // Both switches are asked for while the main load runs, so they have to wait for it.
    Switch("fr");
    const Engine::RoutineHandle last = Switch("de");
    EXPECT_TRUE(loader.isLoading());
    ASSERT_TRUE(RunUntilLoaded());
    // isLoading speaks of the main load only: it is false by now although the last switch has
    // still to finish.
    EXPECT_TRUE(last.isRunning());
    ASSERT_TRUE(RunUntil([&] {
        EXPECT_FALSE(loader.isLoading());
        return !last.isRunning();
    }));
    // Neither waiting switch is dropped. They finish in the order they were asked for, which
    // leaves German in place.
    EXPECT_EQ(m_Switches, 2);
    EXPECT_EQ(TDLanguageTable::Get("Hi"), "Hallo");

    Switch("en");
    ASSERT_TRUE(RunUntil([&] { return m_Switches == 3; }));
    // English comes from config/language.xc, the file without a prefix.
    EXPECT_EQ(TDLanguageTable::Get("Hi"), "Hello");
}

TEST_F(LoaderTest, LookupsDuringALanguageSwitchSeeOneLanguageOrTheKey)
{
    std::vector<std::pair<std::string, std::string>> english, german;
    // Enough rows that a switch has real work to do while the lookups below go on.
    for (int row = 0; row < 3000; ++row) {
        english.emplace_back(Base::Format("Key{0}", row), "Hello");
        german.emplace_back(Base::Format("Key{0}", row), "Hallo");
    }
    Ship({{"config/language.xc", Texts(english)}, {"config/language_de.xc", Texts(german)}});
    for (int round = 0; round < 6; ++round) {
        const Engine::RoutineHandle read = Switch(round % 2 ? "de" : "en");
        for (int frame = 0; read.isRunning(); ++frame) {
            // Steps of 97 spread 31 lookups over the whole table in each frame. A lookup may
            // answer with the key itself while the rows are being replaced, but not with an empty
            // or broken text.
            for (int key = 0; key < 3000; key += 97) {
                const std::string text = TDLanguageTable::Get(Base::Format("Key{0}", key));
                ASSERT_THAT(text, testing::AnyOf("Hello", "Hallo", Base::Format("Key{0}", key)));
            }
            RunFrames(1);
            // Ends the test if the read does not finish, since this loop has no time limit of its
            // own.
            ASSERT_LT(frame, 1000);
        }
        // Even rounds load English and odd ones German, so each switch has to replace the other
        // language's texts.
        EXPECT_EQ(TDLanguageTable::Get("Key5"), round % 2 ? "Hallo" : "Hello");
    }
}

} // namespace
} // namespace Brell
