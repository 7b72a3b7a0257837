/*
 * Checks how the game's progress is written to and read from two encrypted files, one for the
 * world object and one for the scene objects, with a digest that ties them together and a backup
 * of the pair before. Launch starts the modules and loads, and the tests then change properties,
 * records or currencies and let frames, Background, Close or a scene change write them. Later
 * tests stop the world, damage or remove files on the disk, launch again, and look at the log, the
 * loaded values and the files set aside. The modules are shared instances reached through S(), so
 * a new run within a test has to go through Relaunch before Launch.
 */
#include "foundation/files/EncryptUtil.h"
#include "foundation/files/SerializeHelper.h"
#include "foundation/net/Digests.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/SaveDataModule.h"
#include "logic/SaveNotice.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "support/Command.h"
#include "tables/game/TDLanguage.h"
#include "tables/support/LoadRows.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Brell {
namespace {

using namespace DruneEngine;
using testing::HasSubstr;
using Testing::RunCommand;

constexpr int FactoryUID = 12;
// CreateBuilding has to give the building this same id, because the tests reach it by this
// constant and its saved text is looked up under it.
const ObjectID Factory(3, FactoryUID);

class SaveDataTest : public Testing::LogicWorld {
protected:
    void SetUp() override { Launch(); }

    // What the scene switch does: load, create the buildings with their texts, then clear the texts.
    void Launch(bool withFactory = true)
    {
        // The order matters: Load fills the texts that GetSerializeInfo hands to the new building,
        // and ClearLoadInfo drops them, so a building created later would get an empty text and
        // lose its saved state.
        StartLogic({&DataBaseModule::S(), &SaveDataModule::S(), &BuildingModule::S()});
        saves().Load();
        if (withFactory)
            CreateBuilding(FactoryUID, "Factory", saves().GetSerializeInfo(Factory));
        saves().ClearLoadInfo();
    }

    void CloseAndLaunch()
    {
        // Callers do not save first, so closing the old run has to write what is pending. The log
        // is cleared in between so that later checks see only messages of the new launch.
        Relaunch();
        m_Log.Clear();
        Launch();
    }

    SaveDataModule& saves() { return SaveDataModule::S(); }
    DataBaseModule& currencies() { return DataBaseModule::S(); }
    ObjectID world() { return kernel().GetWorld(); }

    // Gives the bytes as they lie on the disk, still encrypted, which suits comparing files and
    // hashing them; Decrypt gives the readable text.
    std::string ReadFile(std::string_view name) const { return m_Folder.Read("data/cache/" + std::string(name)); }
    std::string Decrypt(std::string_view name)
    {
        return SerializeHelper::DeserializeString((saveFolder() / name).string(), true);
    }
    // The files of the save folder and their bytes, by their paths inside it.
    std::map<std::string, std::string> SaveFiles() const
    {
        std::map<std::string, std::string> files;
        // The walk is recursive so that files set aside show up too, under names such as
        // kept-1/main_data.save.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(saveFolder())) {
            const std::string name = std::filesystem::relative(entry.path(), saveFolder()).string();
            if (entry.is_regular_file())
                files[name] = m_Folder.Read("data/cache/" + name);
        }
        return files;
    }
};

TEST_F(SaveDataTest, ANewGameGetsTheStartCurrenciesAndTheOpensslCommandReadsItsFiles)
{
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCash"), 1000000);
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCoins"), 100000);
    EXPECT_EQ(currencies().GetCurrencyCount("ItemGems"), 1000);
    EXPECT_TRUE(m_Log.Contains("Init game data."));
    EXPECT_TRUE(saves().isLoaded());

    // The checks above still count when the command is absent; only the comparison with its output
    // is skipped.
    if (!RunCommand("openssl version"))
        GTEST_SKIP() << "there is no openssl command";
    // The cipher settings that the game ships.
    const std::string key = "pworetyhumixq";
    const std::string iv = "vobnitrasoleqmuza";
    // The command wants key and iv as hex digits, so the formatted bytes are written out as hex.
    // The options -a -A say that the file is Base64 on a single line.
    const std::string command = "openssl enc -d -aes-128-cbc -a -A -K " +
                                Helper::ConvertMD5String(EncryptUtil::FormatByte(key)) + " -iv " +
                                Helper::ConvertMD5String(EncryptUtil::FormatByte(iv)) + " -in ";
    const std::string saveTime = std::to_string(kernel().GetInt64(world(), "SaveTimeStamp"));
    // A property is its name, type and value, closed by a bar. A record starts with @, then its
    // column types, then its cells row after row: 6^3 is a text and a 64-bit number, so
    // ItemCash^1000000 is the first row.
    EXPECT_EQ(RunCommand(command + (saveFolder() / "main_data.save").string()),
              "SaveTimeStamp,3," + saveTime + "|@Currency_Rec,6^3,ItemCash^1000000^ItemCoins^100000^ItemGems^1000|");
    // The objects' file starts with the stamp, followed by two lines for an object: its id and its
    // text. The untouched factory has an empty text, hence the two line ends at the close.
    EXPECT_EQ(RunCommand(command + (saveFolder() / "object_data.save").string()),
              std::to_string(KernelExtend::GetClientTimeStamp()) + "\n" + std::to_string(Factory.value()) + "\n\n");
}

TEST_F(SaveDataTest, EverySavedNameSurvivesCloseAndLaunch)
{
    // The world and a building carry every saved name; each gets a value of its own.
    const auto write = [&](ObjectID target, int salt) {
        // The numbers run on through properties and then records, so the first property of the
        // world gets 101 and that of the factory 201. A value loaded into the wrong name or the
        // wrong object therefore shows up.
        int value = salt;
        for (const std::string_view prop : SaveDataDefine::NEED_SAVE_PROP_NAMES)
            kernel().SetInt64(target, prop, ++value);
        for (const std::string_view record : SaveDataDefine::NEED_SAVE_RECORD_NAMES) {
            // The currency record already exists with its own rows and is checked through
            // GetCurrencyCount instead.
            if (record != DataBaseDefine::CURRENCY_REC)
                kernel().AddRecord(target, record, {VarType::String, VarType::Int32})->AddRow(VarList{record, ++value});
        }
    };
    write(world(), 100);
    write(Factory, 200);
    // Replaces the whole number written by the loop, to show that a fraction survives as well.
    kernel().SetFloat(world(), "MainPlayerPosX", 2.5f);
    currencies().SetCurrency("ItemGems", 7);
    // No frames run between this and the close, so this is the time the next run must find as its
    // last offline time.
    const std::int64_t closed = KernelExtend::GetClientTimeStamp();

    CloseAndLaunch();

    const auto check = [&](ObjectID target, int salt) {
        int value = salt;
        for (const std::string_view prop : SaveDataDefine::NEED_SAVE_PROP_NAMES) {
            // Counted before the skip, so that the names after a skipped one keep the numbers that
            // write gave them. The two skipped names hold other values by now: saving sets the
            // stamp, and the position was overwritten with 2.5.
            ++value;
            if (target == world() && (prop == "SaveTimeStamp" || prop == "MainPlayerPosX"))
                continue;
            EXPECT_EQ(kernel().GetInt64(target, prop), value) << prop;
        }
        for (const std::string_view record : SaveDataDefine::NEED_SAVE_RECORD_NAMES) {
            if (record == DataBaseDefine::CURRENCY_REC)
                continue;
            const RecordPtr found = kernel().FindRecord(target, record);
            // A failure here leaves only this lambda; the checks after the call still run.
            ASSERT_NE(found, nullptr) << record;
            EXPECT_EQ(found->GetString(0, 0), record);
            // The count rises only for records that were really written, just as in write, where
            // the currency record takes no number.
            EXPECT_EQ(found->GetInt(0, 1), ++value);
        }
    };
    check(world(), 100);
    check(Factory, 200);
    EXPECT_EQ(kernel().GetFloat(world(), "MainPlayerPosX"), 2.5f);
    EXPECT_EQ(currencies().GetCurrencyCount("ItemGems"), 7);
    EXPECT_EQ(currencies().GetCurrencyCount("ItemCash"), 1000000);
    EXPECT_EQ(kernel().GetInt64(world(), "LastOfflineTimestamp"), closed);
    EXPECT_EQ(kernel().GetInt64(world(), "OnlineTimestamp"), KernelExtend::GetClientTimeStamp());
    EXPECT_FALSE(m_Log.Contains("Init game data."));
    // The texts are gone once the launch is over, even for an object that had one.
    EXPECT_EQ(saves().GetSerializeInfo(Factory), "");
}

TEST_F(SaveDataTest, ASetIsWrittenOnTheFirstFrameMoreThanAMinuteAfterItsFirstChange)
{
    // The start-up currencies reach the world's record hooks in its first frame step.
    RunSeconds(61);
    const std::string written = ReadFile("main_data.save");
    // Writing the save time itself marks nothing.
    kernel().SetInt64(world(), "SaveTimeStamp", 5);
    RunSeconds(61);
    EXPECT_EQ(ReadFile("main_data.save"), written);

    // The delay starts here. The second change at 59 s does not restart it: at 59.9 s nothing is
    // written yet, at 60.1 s the file is, and it holds the later value 2.
    kernel().SetInt(world(), "IsNoAdsMode", 1);
    RunSeconds(59);
    kernel().SetInt(world(), "IsNoAdsMode", 2);
    RunSeconds(0.9);
    EXPECT_EQ(ReadFile("main_data.save"), written);
    RunSeconds(0.2);
    EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("IsNoAdsMode,2,2"));

    // The same name on a scene object marks the objects.
    kernel().SetInt64(Factory, "SaveTimeStamp", 9);
    RunSeconds(60.2);
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("SaveTimeStamp,3,9"));
}

TEST_F(SaveDataTest, AResetOfTheWorldKeepsTheSceneObjectsInTheSave)
{
    kernel().SetInt(Factory, "StarLevel", 5);
    currencies().AddCurrency("ItemGems", 2, "Normal");
    // No frame runs after the changes, so the reset itself has to collect them and write the
    // factory's state before the objects are gone: StarLevel 5, and 1000 + 2 = 1002 gems.
    kernel().Reset();
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr(std::to_string(Factory.value()) + "\nStarLevel,2,5"));
    EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("ItemGems^1002"));
    // Nothing is written for the new, empty world until it has loaded.
    saves().Close();
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("StarLevel,2,5"));
}

TEST_F(SaveDataTest, GoingToTheBackgroundKeepsARecordChangeOfTheSameFrame)
{
    // Record changes mark their set only in the owner's next frame step.
    currencies().AddCurrency("ItemGems", 1, "Normal");
    kernel().AddRecord(Factory, "bag_rec", {VarType::String, VarType::Int64})->AddRow(VarList{"Log", std::int64_t{1}});
    // With no frame in between, the two records are not marked yet. Background has to pick them up
    // itself, or 1001 gems and the new row would be missing from the files.
    saves().Background();
    EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("ItemGems^1001"));
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("@bag_rec,6^3,Log^1"));
}

TEST_F(SaveDataTest, LeavingTheSceneSavesItsObjectsAndNothingIsWrittenUntilTheNextLoad)
{
    kernel().SetInt(Factory, "StarLevel", 3);
    // The old scene's objects must be written before the new scene removes them.
    kernel().CreateScene(1, 2);
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("StarLevel,2,3"));

    // Between scenes nothing replaces the save.
    saves().Background();
    saves().Close();
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("StarLevel,2,3"));

    // The same steps as in Launch, without starting the modules again: the load brings writing
    // back, and the building gets its state from the kept file.
    saves().Load();
    CreateBuilding(FactoryUID, "Factory", saves().GetSerializeInfo(Factory));
    saves().ClearLoadInfo();
    EXPECT_EQ(kernel().GetInt(Factory, "StarLevel"), 3);
}

TEST_F(SaveDataTest, AfterStopSavingNothingIsWrittenForTheRestOfTheRun)
{
    currencies().AddCurrency("ItemGems", 1, "Normal");
    // Writes everything pending, so the two files read next are the state that must stay until the
    // end of the test.
    saves().Background();
    const std::string world = ReadFile("main_data.save");
    const std::string objects = ReadFile("object_data.save");

    saves().StopSaving("the package is damaged");
    EXPECT_TRUE(m_Log.Contains("nothing is saved for the rest of this run: the package is damaged."));
    EXPECT_FALSE(saves().canSave());
    // Changes of both sets, followed by the three usual ways to a write: the delay, the background
    // and the close.
    currencies().AddCurrency("ItemGems", 1, "Normal");
    kernel().SetInt(Factory, "StarLevel", 4);
    RunSeconds(61);
    saves().Background();
    // Neither a reset nor the next load of the run turns writing back on.
    kernel().Reset();
    saves().Load();
    saves().ClearLoadInfo();
    saves().Close();
    EXPECT_EQ(ReadFile("main_data.save"), world);
    EXPECT_EQ(ReadFile("object_data.save"), objects);

    // A further reason is logged but changes nothing. Stopping shows no notice by itself; that is
    // left to SaveNotice.
    saves().StopSaving("a second reason");
    EXPECT_TRUE(m_Log.Contains("saving is already off, and also: a second reason."));
    EXPECT_TRUE(m_Outlets.notices.empty());

    // The player is told once, in English when the language table lacks the texts or its row does not read.
    Testing::LoadRows(TDLanguageTable::metaData(), {"Id", "Content"}, {{"MSG_SaveStopped_Title", 1.5f}});
    EXPECT_ANY_THROW(TDLanguageTable::Exists("MSG_SaveStopped_Title"));
    SaveNotice::TellProgressIsNotSaved();
    SaveNotice::TellProgressIsNotSaved();
    ASSERT_EQ(m_Outlets.notices.size(), 1u);
    EXPECT_EQ(m_Outlets.notices[0].first, "Progress is not saved");
    EXPECT_THAT(m_Outlets.notices[0].second, HasSubstr("what you play now will not be saved"));
}

// The stamp that the world's file and the objects' file of the pair on the disk carry.
std::pair<std::string, std::string> Stamps(const std::string& main, const std::string& objects)
{
    // The searched text is 16 characters long, so the stamp starts at + 16 and runs to the next
    // bar. In "SaveTimeStamp,3,5|" the bar is at 17, which gives a length of 17 - 0 - 16 = 1 and
    // the stamp "5". Without the name the result is empty. The objects' stamp is simply the first
    // line.
    const std::size_t at = main.find("SaveTimeStamp,3,");
    const std::string world = at == std::string::npos ? "" : main.substr(at + 16, main.find('|', at) - at - 16);
    return {world, objects.substr(0, objects.find('\n'))};
}

TEST_F(SaveDataTest, BothFilesAreWrittenTogetherWithOneStampAndThePairBeforeIsKeptAsTheBackup)
{
    // Lets the write caused by the start currencies happen first, so that the snapshot is a
    // settled pair with no delay running.
    RunSeconds(61);
    const std::map<std::string, std::string> first = SaveFiles();
    kernel().SetInt(world(), "IsNoAdsMode", 1);
    RunSeconds(30);
    // Changed 30 s after the world. A delay of its own would end at 90 s, yet the file must hold
    // it at 60.1 s.
    kernel().SetInt(Factory, "StarLevel", 2);
    RunSeconds(29.9);
    EXPECT_EQ(SaveFiles(), first);
    // The first change of either file starts the one delay, and both files are written.
    RunSeconds(0.2);
    EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("IsNoAdsMode,2,1"));
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("StarLevel,2,2"));
    const auto [worldStamp, objectsStamp] = Stamps(Decrypt("main_data.save"), Decrypt("object_data.save"));
    EXPECT_EQ(worldStamp, objectsStamp);
    // The digest has one line with the shared stamp and a line for a file with its name and
    // SHA-256. The hash is taken over the encrypted bytes on the disk, so a file can be checked
    // without decrypting it.
    EXPECT_THAT(ReadFile("save.digest"), HasSubstr("stamp " + worldStamp + "\n"));
    EXPECT_THAT(ReadFile("save.digest"),
                HasSubstr("main_data.save " + EncryptUtil::Sha256(ReadFile("main_data.save"))));
    // The pair before is the backup pair, with its own digest.
    for (const std::string_view name : {"main_data.save", "object_data.save", "save.digest"})
        EXPECT_EQ(ReadFile(std::string(name) + ".backup"), first.at(std::string(name))) << name;
}

struct Damage {
    // Shown by the trace when a check of this case fails.
    std::string_view name;
    // Gets the files of the folder by name, changes them; an empty text removes a file.
    std::function<void(std::map<std::string, std::string>&)> damage;
    // A part of the message that the launch has to log for this damage.
    std::string_view logged;
};

std::string FlipBit(const std::string& file, std::size_t bit)
{
    // The bit is flipped in the cipher bytes and not in the Base64 text, so the file stays valid
    // Base64. Bit 40 is the lowest bit of byte 5, bit 77 is bit 5 of byte 9. The byte wraps round
    // at the end of a short file; an empty file is not allowed, as it would divide by zero.
    std::string cipher = EncryptUtil::UnBase64(file);
    cipher[bit / 8 % cipher.size()] = static_cast<char>(cipher[bit / 8 % cipher.size()] ^ (1 << bit % 8));
    return EncryptUtil::Base64(cipher);
}

std::string Encrypt(std::string_view text)
{
    // Uses the same settings as the game, so the result decrypts and any rejection has to come
    // from a later check.
    return EncryptUtil::AesStr(text, "pworetyhumixq", "vobnitrasoleqmuza");
}

// Any damage to the pair, even one that still decrypts and parses, is caught: the backup pair is loaded, and the
// damaged files are kept aside, never written over.
TEST_F(SaveDataTest, ADamagedPairIsSetAsideAndTheBackupPairIsLoaded)
{
    // A well-formed text for the same building. If it were accepted, StarLevel would be 9 and not
    // the 4 of the backup.
    const std::string other = Encrypt("1\n" + std::to_string(Factory.value()) + "\nStarLevel,2,9\n");
    const Damage cases[] = {
        {"a bit of the world's file",
         [](auto& files) { files["main_data.save"] = FlipBit(files["main_data.save"], 40); },
         "main_data.save of the save is not the file its digest names"},
        {"a bit of the objects' file",
         [](auto& files) { files["object_data.save"] = FlipBit(files["object_data.save"], 200); },
         "object_data.save of the save is not the file its digest names"},
        {"cut", [](auto& files) { files["object_data.save"].resize(files["object_data.save"].size() / 2); },
         "is not the file its digest names"},
        {"swapped", [](auto& files) { std::swap(files["main_data.save"], files["object_data.save"]); },
         "is not the file its digest names"},
        {"another game's objects", [&](auto& files) { files["object_data.save"] = other; },
         "is not the file its digest names"},
        {"missing objects", [](auto& files) { files["object_data.save"].clear(); },
         "object_data.save of the save is missing"},
        {"damaged digest", [](auto& files) { files["save.digest"] = "stamp twelve\n"; },
         "save.digest of the save is damaged"},
        // A digest that names the files, but a world saved at another moment than the objects.
        {"torn",
         [](auto& files) {
             // Stamp 5 differs from the one in the objects' file. The digest is given the hash of
             // this new file, so the hashes agree and only the comparison of stamps can find the
             // fault.
             const std::string main = Encrypt("SaveTimeStamp,3,5|@Currency_Rec,6^3,ItemGems^1");
             files["main_data.save"] = main;
             std::string digest = files["save.digest"];
             // The file name and the space after it are 15 characters, and a SHA-256 in hex is 64,
             // so exactly the hash of the world's file is replaced.
             const std::size_t hash = digest.find("main_data.save ") + 15;
             files["save.digest"] = digest.replace(hash, 64, EncryptUtil::Sha256(main));
         },
         "the pair is torn"},
        // Written with other cipher settings: it matches its digest but does not decrypt.
        {"another key",
         [](auto& files) {
             const std::string main = EncryptUtil::AesStr("SaveTimeStamp,3,5|", "anotherkeyvalue", "anotherivvalue!");
             files["main_data.save"] = main;
             std::string digest = files["save.digest"];
             const std::size_t hash = digest.find("main_data.save ") + 15;
             files["save.digest"] = digest.replace(hash, 64, EncryptUtil::Sha256(main));
         },
         "load main data error!"},
    };
    // Two writes make two pairs that can be told apart: the backup with 5 gems and StarLevel 4,
    // the current pair with 6 and 7.
    currencies().SetCurrency("ItemGems", 5);
    kernel().SetInt(Factory, "StarLevel", 4);
    saves().Close();
    currencies().SetCurrency("ItemGems", 6);
    kernel().SetInt(Factory, "StarLevel", 7);
    saves().Background();
    const std::map<std::string, std::string> good = SaveFiles();

    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        // The world is stopped before the files are exchanged, so that the closing run cannot
        // write over them. The folder is emptied each round, which is why the files set aside are
        // always found in kept-1.
        StopWorld();
        std::filesystem::remove_all(saveFolder());
        std::map<std::string, std::string> files = good;
        damage.damage(files);
        for (const auto& [name, bytes] : files) {
            // An empty text stands for a missing file, so none is created.
            if (!bytes.empty())
                m_Folder.Write("data/cache/" + name, bytes);
        }
        // Taken from the disk after the damage and before the launch, as the measure for what must
        // be kept unchanged.
        const std::map<std::string, std::string> damaged = SaveFiles();
        m_Log.Clear();
        Relaunch();
        Launch();

        EXPECT_TRUE(m_Log.Contains(damage.logged));
        EXPECT_TRUE(m_Log.Contains("the save before the last one is loaded instead"));
        EXPECT_FALSE(m_Log.Contains("Init game data."));
        // The backup's values, 5 and 4, and not the 6 and 7 of the damaged pair.
        EXPECT_EQ(currencies().GetCurrencyCount("ItemGems"), 5);
        EXPECT_EQ(kernel().GetInt(Factory, "StarLevel"), 4);
        // Every file of the damaged pair is kept, as it was, in a folder of its own.
        for (const std::string_view name : {"main_data.save", "object_data.save", "save.digest"}) {
            // A file that the case removed has no copy to look for.
            const auto found = damaged.find(std::string(name));
            if (found != damaged.end()) {
                EXPECT_EQ(ReadFile("kept-1/" + found->first), found->second) << name;
            }
        }
        // Falling back does not turn saving off, and the loaded state is already on the disk again
        // as the current pair.
        EXPECT_TRUE(saves().canSave());
        EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("ItemGems^5"));
    }
}

TEST_F(SaveDataTest, WhenBothPairsAreDamagedANewGameStartsAndBothAreKept)
{
    // Close and Background each write, so there is a whole current pair and a whole backup before
    // the damage.
    saves().Close();
    currencies().SetCurrency("ItemGems", 6);
    saves().Background();
    StopWorld();
    // Only the world's file is damaged in either pair. The objects' files are intact, but a pair
    // counts only as a whole, so neither can be used.
    for (const std::string name : {"main_data.save", "main_data.save.backup"})
        m_Folder.Write("data/cache/" + name, FlipBit(ReadFile(name), 77));
    const std::map<std::string, std::string> damaged = SaveFiles();
    m_Log.Clear();
    Relaunch();
    Launch();

    EXPECT_TRUE(m_Log.Contains("no whole save could be read: a new game starts"));
    EXPECT_TRUE(m_Log.Contains("Init game data."));
    // The snapshot includes the backup files, so both pairs have to be in the folder under their
    // own names.
    for (const auto& [name, bytes] : damaged)
        EXPECT_EQ(ReadFile("kept-1/" + name), bytes) << name;
}

// A save of an older version has no digest: it loads as it did, and what cannot be read starts a new game with the
// files kept aside.
TEST_F(SaveDataTest, ASaveWithoutADigestLoadsAsBeforeAndBecomesTheBackupPair)
{
    kernel().SetInt(Factory, "StarLevel", 3);
    saves().Close();
    StopWorld();
    for (const std::string name :
         {"save.digest", "main_data.save.backup", "object_data.save.backup", "save.digest.backup"})
        std::filesystem::remove(saveFolder() / name);
    // An older version wrote the two files apart.
    const std::string main = ReadFile("main_data.save");
    // The stamp 7 is not the one in the world's file. With a digest this would be a torn pair;
    // without one it has to load.
    m_Folder.Write("data/cache/object_data.save",
                   Encrypt("7\n" + std::to_string(Factory.value()) + "\nStarLevel,2,3\n"));
    const std::string objects = ReadFile("object_data.save");
    m_Log.Clear();
    Relaunch();
    Launch();
    EXPECT_EQ(kernel().GetInt(Factory, "StarLevel"), 3);
    EXPECT_FALSE(m_Log.Contains("Init game data."));
    EXPECT_EQ(ReadFile("main_data.save.backup"), main);
    EXPECT_EQ(ReadFile("object_data.save.backup"), objects);
    // The two files carry different stamps, so the digest made for them names none.
    EXPECT_THAT(ReadFile("save.digest.backup"), testing::Not(HasSubstr("stamp")));

    const Damage cases[] = {
        {"cut", [](auto& files) { files["main_data.save"].resize(files["main_data.save"].size() / 2); },
         "load main data error!"},
        {"missing", [](auto& files) { files["object_data.save"].clear(); }, "object_data.save is missing or empty"},
        {"bad id", [](auto& files) { files["object_data.save"] = Encrypt("1\nforty\nStarLevel,2,3\n"); },
         "is no object id"},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        StopWorld();
        std::filesystem::remove_all(saveFolder());
        // Neither a digest nor a backup is put back, so there is nothing to fall back on and each
        // damage has to end in a new game.
        std::map<std::string, std::string> files{{"main_data.save", main}, {"object_data.save", objects}};
        damage.damage(files);
        for (const auto& [name, bytes] : files) {
            if (!bytes.empty())
                m_Folder.Write("data/cache/" + name, bytes);
        }
        const std::map<std::string, std::string> damaged = SaveFiles();
        m_Log.Clear();
        Relaunch();
        Launch();
        EXPECT_TRUE(m_Log.Contains(damage.logged));
        EXPECT_TRUE(m_Log.Contains("Init game data."));
        // A new factory starts at 0; a 3 would mean that part of the unreadable save was used.
        EXPECT_EQ(kernel().GetInt(Factory, "StarLevel"), 0);
        for (const auto& [name, bytes] : damaged)
            EXPECT_EQ(ReadFile("kept-1/" + name), bytes) << name;
    }
}

TEST_F(SaveDataTest, AFailedWriteIsLoggedKeepsThePairAndIsTriedAgainAMinuteLater)
{
    currencies().SetCurrency("ItemGems", 5);
    saves().Close();
    const std::map<std::string, std::string> saved = SaveFiles();
    // A folder where the backup digest should go makes the write fail before it changes anything.
    std::filesystem::remove(saveFolder() / "save.digest.backup");
    // The file inside keeps the folder from being empty, so it cannot simply be replaced by a
    // file.
    m_Folder.Write("data/cache/save.digest.backup/inside", "");

    currencies().SetCurrency("ItemGems", 6);
    saves().Background();
    EXPECT_TRUE(m_Log.Contains("the save was not written"));
    std::map<std::string, std::string> now = SaveFiles();
    // The obstacle and the backup digest it displaced are the test's own doing, so both are left
    // out before the folders are compared.
    now.erase("save.digest.backup/inside");
    std::map<std::string, std::string> expected = saved;
    expected.erase("save.digest.backup");
    EXPECT_EQ(now, expected);

    std::filesystem::remove_all(saveFolder() / "save.digest.backup");
    // With the obstacle gone, no new change is made: the failed write has to stay pending. At 59 s
    // the file still has 5 gems, at 60.2 s it has 6.
    RunSeconds(59);
    EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("ItemGems^5"));
    RunSeconds(1.2);
    EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("ItemGems^6"));
}

TEST_F(SaveDataTest, WhenTheSaveFolderCannotBeMadeNothingIsLost)
{
    StopWorld();
    std::filesystem::remove_all(saveFolder());
    // A plain file of the folder's name makes creating the folder fail. The launch must still go
    // through with the start currencies and leave that file alone.
    m_Folder.Write("data/cache", "a file where the folder should be");
    Relaunch();
    Launch();
    EXPECT_TRUE(m_Log.Contains("was not written"));
    EXPECT_EQ(m_Folder.Read("data/cache"), "a file where the folder should be");
    EXPECT_EQ(currencies().GetCurrencyCount("ItemGems"), 1000);
}

TEST_F(SaveDataTest, WithoutItsCipherSettingsTheSaveIsLeftAsItIs)
{
    currencies().SetCurrency("ItemGems", 5);
    saves().Close();
    StopWorld();
    const std::map<std::string, std::string> saved = SaveFiles();
    Relaunch();
    // Removed after Relaunch and before Launch, so the settings are absent when the load first
    // needs them.
    std::filesystem::remove(m_Folder.path() / "data" / "Res" / SerializeHelper::CipherSettingsPath);
    Launch();
    EXPECT_TRUE(m_Log.Contains("without its cipher settings"));
    EXPECT_FALSE(saves().canSave());
    // The settings are a file of the package: the player is told that progress is not saved.
    ASSERT_EQ(m_Outlets.notices.size(), 1u);
    EXPECT_EQ(m_Outlets.notices[0].first, "Progress is not saved");
    // Both ways of writing are tried with saving off; the folder must stay identical, down to the
    // set of its files.
    saves().Background();
    saves().Close();
    EXPECT_EQ(SaveFiles(), saved);
}

// The first write of a game has nothing to keep: cut short, it leaves its digest and the files it names so far.
TEST_F(SaveDataTest, AFirstSaveCutShortStartsANewGameWithoutAFault)
{
    // What remains is the world's file and the digest. With no backup at all this is taken for an
    // unfinished first write and not for damage, so nothing is set aside.
    StopWorld();
    for (const std::string name :
         {"object_data.save", "main_data.save.backup", "object_data.save.backup", "save.digest.backup"})
        std::filesystem::remove(saveFolder() / name);
    m_Log.Clear();
    Relaunch();
    Launch();
    EXPECT_TRUE(m_Log.Contains("the first save of the last game was cut short"));
    EXPECT_TRUE(m_Log.Contains("Init game data."));
    EXPECT_FALSE(std::filesystem::exists(saveFolder() / "kept-1"));
    // The new game has written its own objects' file by the end of the launch.
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr(std::to_string(Factory.value())));
}

TEST_F(SaveDataTest, TheLeftoversOfCutWritesAreDeletedAtTheNextLoad)
{
    saves().Close();
    StopWorld();
    const std::map<std::string, std::string> saved = SaveFiles();
    // Leftovers carry the name of the file they were meant for, then .tmp and six characters; one
    // of each file is laid out, including a backup.
    for (const std::string_view name :
         {"main_data.save.tmpA1b2C3", "save.digest.backup.tmpzzzzzz", "object_data.save.tmp123456"})
        m_Folder.Write("data/cache/" + std::string(name), "cut short");
    Relaunch();
    Launch();
    // Only the number of files is compared, since the launch may write new contents: the three
    // leftovers must be gone, and nothing else added or lost.
    EXPECT_EQ(SaveFiles().size(), saved.size());
    EXPECT_FALSE(m_Log.Contains("set aside"));
}

} // namespace
} // namespace Brell
