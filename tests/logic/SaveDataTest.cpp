#include "foundation/files/EncryptUtil.h"
#include "foundation/files/SerializeHelper.h"
#include "foundation/net/Digests.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/SaveDataModule.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "support/Command.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Brell {
namespace {

using namespace DruneEngine;
using testing::HasSubstr;
using Testing::RunCommand;

constexpr int FactoryUID = 12;
const ObjectID Factory(3, FactoryUID);

class SaveDataTest : public Testing::LogicWorld {
protected:
    void SetUp() override { Launch(); }

    // What the scene switch does: load, create the buildings with their texts, then clear the texts.
    void Launch(bool withFactory = true)
    {
        StartLogic({&DataBaseModule::S(), &SaveDataModule::S(), &BuildingModule::S()});
        saves().Load();
        if (withFactory)
            CreateBuilding(FactoryUID, "Factory", saves().GetSerializeInfo(Factory));
        saves().ClearLoadInfo();
    }

    void CloseAndLaunch()
    {
        Relaunch();
        m_Log.Clear();
        Launch();
    }

    SaveDataModule& saves() { return SaveDataModule::S(); }
    DataBaseModule& currencies() { return DataBaseModule::S(); }
    ObjectID world() { return kernel().GetWorld(); }

    std::string ReadFile(std::string_view name) const { return m_Folder.Read("data/cache/" + std::string(name)); }
    std::string Decrypt(std::string_view name)
    {
        return SerializeHelper::DeserializeString((saveFolder() / name).string(), true);
    }
    // The files of the save folder and their bytes.
    std::map<std::string, std::string> SaveFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(saveFolder()))
            files[entry.path().filename().string()] = m_Folder.Read("data/cache/" + entry.path().filename().string());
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

    if (!RunCommand("openssl version"))
        GTEST_SKIP() << "there is no openssl command";
    // The cipher settings that the game ships.
    const std::string key = "pworetyhumixq";
    const std::string iv = "vobnitrasoleqmuza";
    const std::string command = "openssl enc -d -aes-128-cbc -a -A -K " +
                                Helper::ConvertMD5String(EncryptUtil::FormatByte(key)) + " -iv " +
                                Helper::ConvertMD5String(EncryptUtil::FormatByte(iv)) + " -in ";
    const std::string saveTime = std::to_string(kernel().GetInt64(world(), "SaveTimeStamp"));
    EXPECT_EQ(RunCommand(command + (saveFolder() / "main_data.save").string()),
              "SaveTimeStamp,3," + saveTime + "|@Currency_Rec,6^3,ItemCash^1000000^ItemCoins^100000^ItemGems^1000|");
    EXPECT_EQ(RunCommand(command + (saveFolder() / "object_data.save").string()),
              std::to_string(KernelExtend::GetClientTimeStamp()) + "\n" + std::to_string(Factory.value()) + "\n\n");
}

TEST_F(SaveDataTest, EverySavedNameSurvivesCloseAndLaunch)
{
    // The world and a building carry every saved name; each gets a value of its own.
    const auto write = [&](ObjectID target, int salt) {
        int value = salt;
        for (const std::string_view prop : SaveDataDefine::NEED_SAVE_PROP_NAMES)
            kernel().SetInt64(target, prop, ++value);
        for (const std::string_view record : SaveDataDefine::NEED_SAVE_RECORD_NAMES) {
            if (record != DataBaseDefine::CURRENCY_REC)
                kernel().AddRecord(target, record, {VarType::String, VarType::Int32})->AddRow(VarList{record, ++value});
        }
    };
    write(world(), 100);
    write(Factory, 200);
    kernel().SetFloat(world(), "MainPlayerPosX", 2.5f);
    currencies().SetCurrency("ItemGems", 7);
    const std::int64_t closed = KernelExtend::GetClientTimeStamp();

    CloseAndLaunch();

    const auto check = [&](ObjectID target, int salt) {
        int value = salt;
        for (const std::string_view prop : SaveDataDefine::NEED_SAVE_PROP_NAMES) {
            ++value;
            if (target == world() && (prop == "SaveTimeStamp" || prop == "MainPlayerPosX"))
                continue;
            EXPECT_EQ(kernel().GetInt64(target, prop), value) << prop;
        }
        for (const std::string_view record : SaveDataDefine::NEED_SAVE_RECORD_NAMES) {
            if (record == DataBaseDefine::CURRENCY_REC)
                continue;
            const RecordPtr found = kernel().FindRecord(target, record);
            ASSERT_NE(found, nullptr) << record;
            EXPECT_EQ(found->GetString(0, 0), record);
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
    saves().Background();
    EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("ItemGems^1001"));
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("@bag_rec,6^3,Log^1"));
}

TEST_F(SaveDataTest, LeavingTheSceneSavesItsObjectsAndNothingIsWrittenUntilTheNextLoad)
{
    kernel().SetInt(Factory, "StarLevel", 3);
    kernel().CreateScene(1, 2);
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("StarLevel,2,3"));

    // Between scenes nothing replaces the save.
    saves().Background();
    saves().Close();
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("StarLevel,2,3"));

    saves().Load();
    CreateBuilding(FactoryUID, "Factory", saves().GetSerializeInfo(Factory));
    saves().ClearLoadInfo();
    EXPECT_EQ(kernel().GetInt(Factory, "StarLevel"), 3);
}

TEST_F(SaveDataTest, AfterStopSavingNothingIsWrittenForTheRestOfTheRun)
{
    currencies().AddCurrency("ItemGems", 1, "Normal");
    saves().Background();
    const std::string world = ReadFile("main_data.save");
    const std::string objects = ReadFile("object_data.save");

    saves().StopSaving("the package is damaged");
    EXPECT_TRUE(m_Log.Contains("nothing is saved for the rest of this run: the package is damaged."));
    EXPECT_FALSE(saves().canSave());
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

    saves().StopSaving("a second reason");
    EXPECT_TRUE(m_Log.Contains("saving is already off, and also: a second reason."));
}

struct Damage {
    std::string_view name;
    std::string_view file;
    // Gets the file's bytes, gives the damaged ones; nothing removes the file.
    std::function<std::optional<std::string>(const std::string&)> damage;
    std::string_view logged;
};

TEST_F(SaveDataTest, ADamagedOrIncompleteSaveIsKeptAsideAndANewGameStarts)
{
    const auto encrypt = [](std::string_view text) {
        return EncryptUtil::AesStr(text, "pworetyhumixq", "vobnitrasoleqmuza");
    };
    const Damage cases[] = {
        {"cut", "main_data.save", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); },
         "load main data error!"},
        {"empty", "object_data.save", [](const std::string&) { return std::string(); }, "missing or empty"},
        {"corrupt", "object_data.save", [](const std::string&) { return std::string("not a save at all"); },
         "load objects data error!"},
        {"missing", "object_data.save", [](const std::string&) { return std::nullopt; }, "missing or empty"},
        // Whole cipher blocks lost at the end: the padding check of the decryption refuses what is left.
        {"cut on a block", "object_data.save",
         [](const std::string& bytes) {
             const std::string cipher = EncryptUtil::UnBase64(bytes);
             return EncryptUtil::Base64(cipher.substr(0, cipher.size() - 16));
         },
         "load objects data error!"},
        {"bad id", "object_data.save", [&](const std::string&) { return encrypt("1\nforty\nStarLevel,2,3\n"); },
         "is no object id"},
    };
    kernel().SetInt(Factory, "StarLevel", 4);
    currencies().SetCurrency("ItemGems", 5);
    saves().Close();
    const std::map<std::string, std::string> good = SaveFiles();

    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        StopWorld();
        for (const auto& entry : std::filesystem::directory_iterator(saveFolder()))
            std::filesystem::remove(entry.path());
        for (const auto& [name, bytes] : good) {
            const auto damaged = name == damage.file ? damage.damage(bytes) : std::optional(bytes);
            if (damaged)
                m_Folder.Write("data/cache/" + name, *damaged);
        }
        const std::map<std::string, std::string> before = SaveFiles();
        m_Log.Clear();
        Relaunch();
        Launch();

        EXPECT_TRUE(m_Log.Contains(damage.logged));
        EXPECT_TRUE(m_Log.Contains("Init game data."));
        EXPECT_EQ(currencies().GetCurrencyCount("ItemGems"), 1000);
        EXPECT_EQ(kernel().GetInt(Factory, "StarLevel"), 0);
        // Every file that was there and held something is still there, under another name.
        const std::map<std::string, std::string> after = SaveFiles();
        for (const auto& saved : before) {
            const std::string& name = saved.first;
            const std::string& bytes = saved.second;
            if (bytes.empty())
                continue;
            EXPECT_TRUE(std::ranges::any_of(after, [&](const auto& file) {
                return file.first.starts_with(name + ".old-") && file.second == bytes;
            })) << name;
        }
        EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("ItemGems^1000"));
    }
}

TEST_F(SaveDataTest, AFailedWriteIsLoggedKeepsTheFileAndIsTriedAgainAMinuteLater)
{
    currencies().SetCurrency("ItemGems", 5);
    saves().Close();
    const std::string world = ReadFile("main_data.save");
    const std::string objects = ReadFile("object_data.save");
    // A folder where the world's file should go makes its write fail.
    std::filesystem::remove(saveFolder() / "main_data.save");
    std::filesystem::create_directory(saveFolder() / "main_data.save");

    currencies().SetCurrency("ItemGems", 6);
    kernel().SetInt(Factory, "StarLevel", 2);
    saves().Background();
    EXPECT_TRUE(m_Log.Contains("main_data.save was not written"));
    // The other set is written all the same.
    EXPECT_THAT(Decrypt("object_data.save"), HasSubstr("StarLevel,2,2"));

    std::filesystem::remove(saveFolder() / "main_data.save");
    m_Folder.Write("data/cache/main_data.save", world);
    RunSeconds(59);
    EXPECT_EQ(ReadFile("main_data.save"), world);
    RunSeconds(1.2);
    EXPECT_THAT(Decrypt("main_data.save"), HasSubstr("ItemGems^6"));
}

TEST_F(SaveDataTest, WhenTheSaveFolderCannotBeMadeNothingIsLost)
{
    StopWorld();
    std::filesystem::remove_all(saveFolder());
    m_Folder.Write("data/cache", "a file where the folder should be");
    Relaunch();
    Launch();
    EXPECT_TRUE(m_Log.Contains("was not written"));
    EXPECT_EQ(m_Folder.Read("data/cache"), "a file where the folder should be");
    EXPECT_EQ(currencies().GetCurrencyCount("ItemGems"), 1000);
}

TEST_F(SaveDataTest, ASaveThatCannotBeMovedAsideIsNeverOverwritten)
{
    saves().Close();
    StopWorld();
    std::filesystem::remove(saveFolder() / "object_data.save");
    const std::string world = ReadFile("main_data.save");

    // A folder that may not be written to lets no file be moved out of it, unless this user may write anyway.
    std::filesystem::permissions(saveFolder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Relaunch();
    Launch();
    std::filesystem::permissions(saveFolder(), std::filesystem::perms::owner_all);
    if (m_Log.Contains("cannot move")) {
        EXPECT_FALSE(saves().canSave());
        EXPECT_EQ(ReadFile("main_data.save"), world);
    }

    // A name aside that cannot even be looked at stops the move for any user.
    StopWorld();
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder()))
        std::filesystem::remove(entry.path());
    m_Folder.Write("data/cache/main_data.save", world);
    std::filesystem::create_symlink("main_data.save.old-1", saveFolder() / "main_data.save.old-1");
    m_Log.Clear();
    Relaunch();
    Launch();
    EXPECT_TRUE(m_Log.Contains("cannot move"));
    EXPECT_FALSE(saves().canSave());
    saves().Background();
    saves().Close();
    EXPECT_EQ(ReadFile("main_data.save"), world);
    EXPECT_FALSE(std::filesystem::exists(saveFolder() / "object_data.save"));

    // Nor is a save file replaced when it cannot be told whether it holds something.
    StopWorld();
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder()))
        std::filesystem::remove(entry.path());
    m_Folder.Write("data/cache/object_data.save", world);
    std::filesystem::create_symlink("main_data.save", saveFolder() / "main_data.save");
    m_Log.Clear();
    Relaunch();
    Launch();
    EXPECT_TRUE(m_Log.Contains("load main data error!"));
    EXPECT_TRUE(m_Log.Contains("it cannot be looked at"));
    EXPECT_FALSE(saves().canSave());
    EXPECT_TRUE(std::filesystem::is_symlink(saveFolder() / "main_data.save"));
    EXPECT_EQ(ReadFile("object_data.save.old-1"), world);
}

} // namespace
} // namespace Brell
