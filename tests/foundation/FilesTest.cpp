/*
 * Tests saving and loading, the data class handler and FileMgr's lookups on real files in a
 * temporary folder. The fixture gives each test its own folder and log capture, and the tests
 * check both what is on the disk and what was logged. Wallet is a small data class that goes
 * through the object forms, and its handler is reached through static functions. Auto-save runs on
 * Runtime::Step, so minutes pass without waiting.
 */
#include "engine/core/Runtime.h"
#include "engine/platform/Paths.h"
#include "foundation/files/DataClassHandler.h"
#include "foundation/files/FileMgr.h"
#include "foundation/support/GameFolder.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <zip.h>

#include <csignal>

namespace Brell {
namespace {

using namespace SerializeHelper;
using Engine::Data;

// The recorder set in the constructor is what the dirty flag is kept in. ToData and FromData must
// agree on the name "coins", or a saved value would not come back.
struct Wallet : IDataClass {
    Wallet() { SetDirtyRecorder(std::make_shared<DataDirtyRecorder>()); }
    Data ToData() const override { return Data::Map{{"coins", coins}}; }
    void FromData(const Data& data) override { coins = data["coins"].As<std::int64_t>(); }

    std::int64_t coins = 0;
};

class FilesTest : public testing::Test {
protected:
    // Runs after each test body, while the log still exists, so every test in this fixture also
    // checks that these settings stay out of the log.
    ~FilesTest() override
    {
        for (const char* secret : {"pworetyhumixq", "vobnitrasoleqmuza"})
            EXPECT_FALSE(log.Contains(secret)) << "the save cipher's settings were logged";
    }

    Testing::GameFolder folder;
    Testing::LogCapture log;
    // Built from folder, so it must be declared after it: members are initialised in the order of
    // their declaration.
    const std::string save = folder.path() / "save";
};

// The expected text comes from the openssl command. If it changes, players lose their saves.
TEST_F(FilesTest, TheEncryptedFormIsFixed)
{
    // The text is 9 bytes, which padding brings to one 16-byte block, or 24 characters of Base64.
    ASSERT_TRUE(SerializeString(save, "木材 42", true));
    EXPECT_EQ(folder.Read("save"), "qNhRhlNr4y2thJyFYLJXsQ==");
    EXPECT_EQ(DeserializeString(save, true), "木材 42");
}

TEST_F(FilesTest, AMissingSaveIsEmptyButADamagedOneThrows)
{
    // A first start has no save yet, so this is a normal case: empty text and not a single log
    // line.
    EXPECT_EQ(DeserializeString(save, true), "");
    EXPECT_TRUE(log.lines().empty());
    folder.Write("save", "not Base64!");
    EXPECT_ANY_THROW(DeserializeString(save, true));
    EXPECT_TRUE(log.Contains("[SerializeHelper:DeserializeString]DeserializeString Failed!"));
    // Read as plain JSON the same file gives a null result, not an exception.
    EXPECT_FALSE(DeserializeJson<Wallet>(save, false));
}

TEST_F(FilesTest, AWriteThatFailsPartWayLeavesTheOldFile)
{
    SerializeString(save, "old", false);
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Files can't grow beyond 16 bytes now. Only the soft limit is lowered: the hard one stays as
    // it was, because an ordinary process could not raise it again.
    const rlimit nearlyFull{16, usual.rlim_max};
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &nearlyFull);
    // These checks must not be ASSERTs: leaving the test here would keep the limit and the ignored
    // signal for all later tests.
    EXPECT_ANY_THROW(SerializeString(save, std::string(100, 'x'), false));
    EXPECT_ANY_THROW(SerializeXML(save, Wallet().ToData()));
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);
    // The old text can survive only if the new one is never written over it in place.
    EXPECT_EQ(folder.Read("save"), "old");
}

TEST_F(FilesTest, EachObjectFormReplacesALongerFile)
{
    // The number is above 2147483647, so a form that narrows it to 32 bits fails.
    const Data data = Data::Map{{"coins", 3'000'000'000}};
    // 500 characters are longer than what follows. A tail left over from them would spoil the next
    // read.
    folder.Write("save", std::string(500, 'x'));
    SerializeXML(save, data);
    EXPECT_EQ(DeserializeXML<Wallet>(save)->coins, 3'000'000'000);
    SerializeJson(save, data, true);
    EXPECT_EQ(DeserializeJson<Wallet>(save, true)->coins, 3'000'000'000);
    SerializeBinary(save, data);
    EXPECT_EQ(DeserializeBinary(save), data);
}

TEST_F(FilesTest, ADataClassStaysDirtyUntilItIsWritten)
{
    using Handler = DataClassHandler<Wallet>;
    const auto settings = folder.path() / "Res" / CipherSettingsPath;
    // Without its settings the cipher can't work. They are parked under the save path, and the
    // package is pointed at a file that doesn't exist, so that they can't be found there either.
    std::filesystem::rename(settings, save);
    Engine::Paths::SetPackageFile(folder.path() / "none.zip");
    Handler::SetEncrypted(true);
    Handler::Load();
    Handler::data()->coins = 5;
    Handler::Save();
    // The write failed, so the flag must stay set. Clearing it would lose the 5 coins, as no later
    // save would see a change.
    EXPECT_TRUE(Handler::data()->GetIsDataDirty());

    std::filesystem::rename(save, settings);
    Handler::Save();
    EXPECT_FALSE(Handler::data()->GetIsDataDirty());
    EXPECT_EQ(DeserializeJson<Wallet>(Handler::dataFilePath(), true)->coins, 5);
}

TEST_F(FilesTest, AutoSaveWritesADirtyObjectEveryThreeMinutes)
{
    using Handler = DataClassHandler<Wallet>;
    // Gives -1 while no file can be read, which tells "never saved" from a saved 0.
    const auto savedCoins = [] {
        const auto saved = DeserializeJson<Wallet>(Handler::dataFilePath(), false);
        return saved ? saved->coins : -1;
    };
    const auto runSeconds = [](int seconds) {
        for (int second = 0; second < seconds; ++second)
            Engine::Runtime::Step(1);
    };
    EXPECT_EQ(Handler::dataFilePath(), FilePath::persistentDataPath() + "/cache/Brell.Wallet");
    Handler::Load();
    Handler::EnableAutoSave();
    Handler::EnableAutoSave();
    // The save comes after more than 180 steps of one second: nothing at 180, the file at 181.
    runSeconds(180);
    EXPECT_EQ(savedCoins(), -1);
    runSeconds(1);
    EXPECT_EQ(savedCoins(), 0);

    Handler::data()->coins = 7;
    Handler::data()->SetDataDirty();
    Handler::DisableAutoSave();
    // 400 seconds cover two whole periods, so a timer that survived would have written the 7.
    runSeconds(400);
    EXPECT_EQ(savedCoins(), 0) << "a second timer was left running";
    Handler::EnableAutoSave();
    runSeconds(181);
    EXPECT_EQ(savedCoins(), 7);
}

TEST_F(FilesTest, TheWritableFolderWinsOverThePackage)
{
    const std::string package = folder.path() / "assets.zip";
    zip_t* const zip = zip_open(package.c_str(), ZIP_CREATE, nullptr);
    // The last 0 tells libzip not to free the buffer, which is a literal. The data is read when
    // zip_close writes the archive, so the package can be used only after that.
    zip_file_add(zip, "assets/config/item.xc", zip_source_buffer(zip, "shipped", 7, 0), 0);
    zip_close(zip);
    Engine::Paths::SetPackageFile(package);

    // Entries lie under "assets/" in the package but are asked for without it, and the capitals in
    // the name don't matter.
    EXPECT_EQ(AsText(FileMgr::S().ReadSync("Config/Item.xc").value()), "shipped");
    folder.Write("Res/config/item.xc", "newer");
    EXPECT_EQ(AsText(FileMgr::S().ReadSync("config/item.xc").value()), "newer");
    EXPECT_FALSE(FileMgr::S().IsFileExist("nowhere"));
    EXPECT_FALSE(FileMgr::S().ReadSync("nowhere"));
    // Two calls asked for the file, but together they log one line.
    EXPECT_EQ(log.Count("Can't Find File nowhere"), 1);
}

// A write or a copy that fails logs what failed, then one error that says why, and writes nothing.
TEST_F(FilesTest, AFailedWriteOrCopyLogsWhatFailedThenWhy)
{
    using testing::AllOf;
    using testing::ElementsAre;
    using testing::HasSubstr;
    const std::string package = folder.path() / "assets.zip";
    zip_t* const zip = zip_open(package.c_str(), ZIP_CREATE, nullptr);
    zip_file_add(zip, "assets/config/item.xc", zip_source_buffer(zip, "shipped", 7, 0), 0);
    zip_close(zip);
    Engine::Paths::SetPackageFile(package);
    const std::string missing = folder.path() / "missing" / "f.txt";
    FileMgr::S().WriteString2File("x", missing);
    EXPECT_THAT(log.errors(), ElementsAre("WriteString2File Failed",
                                          AllOf(HasSubstr(missing), HasSubstr("No such file or directory"))));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));

    // Clears the log first, so that ElementsAre sees the two errors of this copy and no older
    // ones.
    const auto copyFails = [&](const std::filesystem::path& out, std::string_view why) {
        log.Clear();
        FileMgr::S().CopyDataFromAndroidApk("config/item.xc", out);
        EXPECT_THAT(log.errors(), ElementsAre("CopyDataFromAndroidApk Failed",
                                              AllOf(HasSubstr(out.parent_path().string()), HasSubstr(why))));
    };
    // A file where its folder should be, and a folder where the file should be.
    copyFails(folder.Write("plain", "") / "sub" / "item.xc", "Not a directory");
    // Writing "inside" creates item.xc as a folder.
    folder.Write("taken/item.xc/inside", "");
    copyFails(folder.path() / "taken" / "item.xc", "Is a directory");

    log.Clear();
    FileMgr::S().WriteString2File("x", folder.path() / "written");
    // The folder "new" doesn't exist yet. The copy creates it, whereas WriteString2File above left
    // "missing" uncreated.
    FileMgr::S().CopyDataFromAndroidApk("config/item.xc", folder.path() / "new" / "item.xc");
    EXPECT_THAT(log.errors(), testing::IsEmpty());
    EXPECT_EQ(folder.Read("written"), "x");
    EXPECT_EQ(folder.Read("new/item.xc"), "shipped");

    // A path with no folder part goes to the current folder.
    const std::filesystem::path current = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before anything is
    // checked.
    std::filesystem::current_path(folder.path());
    FileMgr::S().CopyDataFromAndroidApk("config/item.xc", "here.xc");
    std::filesystem::current_path(current);
    EXPECT_THAT(log.errors(), testing::IsEmpty());
    EXPECT_EQ(folder.Read("here.xc"), "shipped");
}

} // namespace
} // namespace Brell
