/*
 * Checks that a game run on a damaged package leaves the player's saves alone. One fully raised
 * yard is built for the whole suite and copied for the test, which then goes through the table of
 * damages: it launches on a damaged package, compares the save folder byte for byte, and launches
 * again on the sound package to find the same buildings. All these runs share one data folder, so
 * harm done in one round would show in the next.
 */
#include "engine/platform/Package.h"
#include "pack/Archive.h"
#include "play/support/PlayGame.h"
#include "play/support/Yard.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <random>

namespace {

using Entries = std::map<std::string, Engine::Bytes>;
using testing::Contains;
using testing::HasSubstr;

// Each file of the folder, by its name, and its bytes.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(file), {});
    }
    return files;
}

// Gives a reference into the map, so callers edit the entry in place. A missing name throws;
// otherwise a renamed asset would leave the package undamaged and the test would check nothing.
Engine::Bytes& EntryOf(Entries& entries, std::string_view name)
{
    const auto found = entries.find("assets/" + std::string(name));
    if (found == entries.end())
        throw std::runtime_error("the package has no " + std::string(name));
    return found->second;
}

void Remove(Entries& entries, std::string_view name)
{
    // Called for its exception alone: erase says nothing when the key is absent.
    EntryOf(entries, name);
    entries.erase("assets/" + std::string(name));
}

// The header of a table file: seven numbers, the row count third, the size of the rows last.
constexpr std::size_t TableHeader = 28;

// Big-endian: the bytes 00 00 01 2C give 300. Each of the upper bytes is widened before its shift,
// since a plain byte would be promoted to a signed int and could overflow at << 24.
std::uint32_t ReadNumber(const Engine::Bytes& bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// The inverse of ReadNumber; the shifts run 24, 16, 8, 0, so 3 is stored as 00 00 00 03.
void WriteNumber(Engine::Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int index = 0; index < 4; ++index)
        bytes[at + static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value >> (24 - 8 * index));
}

struct Damage {
    std::string_view name;
    std::function<void(Entries&)> apply;
    // True where the damage shows up only after loading has already written the save; the first
    // comparison of the save folder is then left out.
    bool foundWithTheYard = false;
};

const Damage Damages[] = {
    {"a table partly overwritten",
     [](Entries& entries) {
         Engine::Bytes& table = EntryOf(entries, "config/building.xc");
         // Overwrites 64 bytes starting at six tenths of the file: in a table of 1000 bytes, 600
         // to 663. The table must have at least 160 bytes for the run to fit.
         std::fill_n(table.begin() + static_cast<std::ptrdiff_t>(table.size() * 6 / 10), 64, std::uint8_t{0xff});
     }},
    {"a table scrambled",
     [](Entries& entries) {
         Engine::Bytes& table = EntryOf(entries, "config/task.xc");
         // The first 200 bytes, the header among them, stay as they are. The fixed seed repeats
         // the same shuffle from run to run.
         std::shuffle(table.begin() + 200, table.end(), std::mt19937(27));
     }},
    {"a table without rows",
     [](Entries& entries) {
         Engine::Bytes& table = EntryOf(entries, "config/building_upgrade.xc");
         // Sums the sizes of the three leading blocks, so the cut falls right behind them. With
         // sizes 40, 30 and 50 the file shrinks to 28 + 120 = 148 bytes.
         const std::size_t heads = ReadNumber(table, 12) + ReadNumber(table, 16) + ReadNumber(table, 20);
         table.resize(TableHeader + heads);
         // The comment, type and name blocks count as rows.
         WriteNumber(table, 8, 3);
         // The size of the rows has to agree with the shortened file, so that the table is well
         // formed and merely empty.
         WriteNumber(table, 24, 0);
     }},
    {"the logic classes missing", [](Entries& entries) { Remove(entries, "struct/logic_class.xml"); }},
    {"the record structures missing", [](Entries& entries) { Remove(entries, "struct/TruckNpc.xml"); }},
    {"the buildings' models missing", [](Entries& entries) { Remove(entries, "prefab/buildings"); }, true},
};

// A built yard with every upgrade and star at the top, and copies of the package damaged in one way each.
class DamagedPackageTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Yard = new Testing::TempFolder;
        Play::PlayGame game(Options(s_Yard->path(), Sound()));
        std::string why;
        // Stops at the first step that fails, whose reason is kept in s_Fault for SetUp to report.
        if (!game.Launch(why) || !Play::BuildWholeYard(game, why) || !Play::RaiseWholeYard(game, why))
            s_Fault = why;
        game.Close();
    }
    static void TearDownTestSuite() { delete std::exchange(s_Yard, nullptr); }

    static std::filesystem::path Sound() { return Testing::ProgramPath("assets.zip"); }
    static Play::Options Options(const std::filesystem::path& data, const std::filesystem::path& package)
    {
        Play::Options options;
        options.dataFolder = data;
        options.packageFile = package;
        options.launchTimeout = 60;
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_Fault.empty()) << s_Fault;
        // The test plays on a copy, so the suite's yard stays as it was built.
        std::filesystem::copy(s_Yard->path(), m_Data.path(), std::filesystem::copy_options::recursive);
    }

    std::filesystem::path Package(const Damage& damage)
    {
        const std::shared_ptr<Engine::Package> sound = Engine::Package::Open(Sound().string());
        Entries entries;
        for (const std::string& name : sound->entries())
            entries[name] = *sound->Read(name);
        damage.apply(entries);
        const std::filesystem::path file = m_Package.path() / "damaged.zip";
        // The function returns a value, so a fatal assertion, which returns void, cannot be used
        // here.
        EXPECT_EQ(Pack::WriteArchive(file, entries), "");
        return file;
    }

    std::filesystem::path saves() const { return m_Data.path() / "cache"; }

    static inline Testing::TempFolder* s_Yard = nullptr;
    static inline std::string s_Fault;
    Testing::TempFolder m_Data;
    Testing::TempFolder m_Package;
};

TEST_F(DamagedPackageTest, ARunOnADamagedPackageWritesNoSaveAndSaysSoAndTheSoundPackageFindsTheYardWhole)
{
    std::vector<int> buildings;
    {
        Play::PlayGame game(Options(m_Data.path(), Sound()));
        std::string why;
        ASSERT_TRUE(game.Launch(why)) << why;
        buildings = Play::OpenBuildings();
        EXPECT_THAT(game.errors(), testing::IsEmpty()) << "the raised yard loads as it was saved";
    }
    ASSERT_GT(buildings.size(), 20u);

    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        // Taken anew in each round, because the sound run that ends a round may write saves of its
        // own.
        const std::map<std::string, std::string> saved = FilesOf(saves());
        {
            Play::Options options = Options(m_Data.path(), Package(damage));
            // Without its logic classes the game cannot make its yard at all.
            options.untilPlayable = false;
            Play::PlayGame game(options);
            std::string why;
            // The result is left unchecked: with some of the damages the launch may fail, and what
            // counts is what happens to the saves.
            game.Launch(why);
            game.Wait(3);
            // A missing model is found once the yard shows, after the write of the save as it loaded.
            if (!damage.foundWithTheYard) {
                // Compared inside EXPECT_TRUE so that a failure does not print whole save files.
                EXPECT_TRUE(FilesOf(saves()) == saved) << "the save was written";
            }
            const std::map<std::string, std::string> shown = FilesOf(saves());
            // Past the delay of a save, through a background and a close.
            game.Wait(70);
            game.Background(1);
            EXPECT_THAT(game.errors(), Contains(HasSubstr("nothing is saved for the rest of this run")));
            EXPECT_THAT(game.OpenPanels(), Contains("MsgBoxPanel"));
            game.Close();
            EXPECT_TRUE(FilesOf(saves()) == shown) << "the save was written";
        }

        Play::PlayGame game(Options(m_Data.path(), Sound()));
        std::string why;
        ASSERT_TRUE(game.Launch(why)) << why;
        EXPECT_EQ(Play::OpenBuildings(), buildings);
        EXPECT_THAT(game.errors(), testing::IsEmpty());
    }
}

} // namespace
