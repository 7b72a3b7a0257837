/*
 * Checks the platform layer against real files, archives and sockets: replacing files,
 * preferences, downloads, the shipped package and device facts. The tests share a fixture with a
 * temporary folder and a captured log, and restart the engine where a value has to come back from
 * disk. LoopbackServer answers HTTP requests on its own thread, so downloads can be tested without
 * a network. Several tests count the entries of a folder, which reveals a temporary file left
 * behind under whatever name.
 */
#include <atomic>
#include <cstring>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include "base/Statics.h"
#include "base/Text.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Download.h"
#include "engine/platform/Files.h"
#include "engine/platform/Package.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerFiles.h"
#include "engine/platform/Preferences.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

using PlatformTest = Testing::EngineTest;

// A web server on the loopback address that answers each request from a table of paths, and holds the connection
// without an answer for a path it does not know.
class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, std::string> answers) : m_Answers(std::move(answers))
    {
        m_Socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the system choose a free port, so runs side by side do not collide. The
        // getsockname call below reads which one it was.
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        if (bind(m_Socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_Socket, 8) != 0 ||
            getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback socket");
        m_Port = ntohs(address.sin_port);
        // Started last, when the socket listens and the port is known, because Serve uses the
        // members at once.
        m_Thread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer()
    {
        m_Stop = true;
        // Joined before the sockets are closed: Serve adds to `m_Held` and polls `m_Socket`
        // without a lock. The wait is normally one poll at most, 100 ms.
        m_Thread.join();
        for (const int client : m_Held)
            close(client);
        close(m_Socket);
    }

    std::string Url(std::string_view path) const { return Base::Format("http://127.0.0.1:{0}{1}", m_Port, path); }

private:
    void Serve()
    {
        // Never longer than a minute, whatever the test does.
        for (int round = 0; round < 600 && !m_Stop; ++round) {
            pollfd waiting{.fd = m_Socket, .events = POLLIN};
            // The timeout lets the loop look at `m_Stop` ten times a second even when nobody
            // connects.
            if (poll(&waiting, 1, 100) <= 0)
                continue;
            const int client = accept4(m_Socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::string request(4096, '\0');
            const ssize_t count = recv(client, request.data(), request.size(), 0);
            request.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
            // Takes the path between the first two spaces: in "GET /body HTTP/1.1" it starts at 4
            // and is 5 long. With an empty request find gives npos, which plus 1 wraps to 0, so
            // the path is empty and the connection is held.
            const std::size_t start = request.find(' ') + 1;
            const auto answer = m_Answers.find(request.substr(start, request.find(' ', start) - start));
            if (answer == m_Answers.end()) {
                // Kept open so that the client goes on waiting; the destructor closes it.
                m_Held.push_back(client);
                continue;
            }
            // Without MSG_NOSIGNAL, a client that has already gone would raise SIGPIPE and end the
            // whole test program.
            send(client, answer->second.data(), answer->second.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    std::map<std::string, std::string> m_Answers;
    std::vector<int> m_Held;
    int m_Socket = -1;
    int m_Port = 0;
    // Written by the destructor and read by the server's thread, hence atomic.
    std::atomic<bool> m_Stop = false;
    std::thread m_Thread;
};

TEST_F(PlatformTest, ReplacingAFileLeavesNoTemporaryEvenWhenItFails)
{
    // The old text is longer than the new, so writing over it in place would leave a tail that the
    // check below sees.
    const std::filesystem::path file = m_Folder.Write("saves/slot", "old and long");
    // A folder with something in it cannot be replaced by a file, which makes the write fail at
    // its last stage.
    m_Folder.Write("saves/folder/inside", "");

    EXPECT_TRUE(Files::Replace(file, "new"));
    const std::string folder = file.parent_path() / "folder";
    EXPECT_FALSE(Files::Replace(folder, "new"));
    EXPECT_EQ(m_Folder.Read("saves/slot"), "new");
    // Only the file and the folder remain; a temporary from either attempt would be a third entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2);

    // The reason is logged, or handed to the caller who asks for it.
    const std::string why = "The file '" + folder + "' cannot be written: Is a directory";
    EXPECT_EQ(m_Log.errors(), std::vector{why});
    std::string whyNot;
    EXPECT_FALSE(Files::Replace(folder, std::vector<std::uint8_t>{1, 2}, whyNot));
    EXPECT_EQ(whyNot, why);
    // Still the one error from before: the overload that hands over the reason does not log it as
    // well.
    EXPECT_EQ(m_Log.errors().size(), 1);
}

TEST_F(PlatformTest, TheLeftoversOfAKilledReplaceAreDeletedAndNothingElse)
{
    const std::filesystem::path file = m_Folder.Write("saves/slot", "whole");
    // Near misses: no suffix, seven characters instead of six, another ending, another file's
    // temporary, and a longer name.
    for (const std::string_view kept : {"slot.tmp", "slot.tmpABCDEFG", "slot.old-1", "other.tmpABCDEF", "slot2"})
        m_Folder.Write("saves/" + std::string(kept), "kept");
    m_Folder.Write("saves/slot.tmpA1b2C3", "cut short");
    m_Folder.Write("saves/slot.tmpzzzzzz", "");

    EXPECT_EQ(PlayerFiles::RemoveLeftovers(file), 2);
    EXPECT_EQ(m_Folder.Read("saves/slot"), "whole");
    // The file itself and the five near misses.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 6);
    // A folder that does not exist counts as nothing to remove, not as a failure.
    EXPECT_EQ(PlayerFiles::RemoveLeftovers(file.parent_path() / "missing" / "slot"), 0);
}

TEST_F(PlatformTest, PreferencesAreSavedInTheBackgroundAndDamageReadsAsEmpty)
{
    Preferences::SetInt("volume", 7);
    // Pausing is what saves the first value. The second is set afterwards, and the restart drops
    // it unsaved.
    Runtime::SetPaused(true);
    Preferences::SetString("unsaved", "lost");
    RestartEngine();
    EXPECT_EQ(Preferences::GetInt("volume"), 7);
    // A key that holds another type gives the caller's default, not a converted number.
    EXPECT_EQ(Preferences::GetString("volume", "other type"), "other type");
    EXPECT_FALSE(Preferences::Has("unsaved"));

    m_Folder.Write("data/preferences", "rubbish");
    RestartEngine();
    EXPECT_FALSE(Preferences::Has("volume"));
}

// Each open, write, flush and rename of the player's files is one counted call, whether or not it succeeds.
TEST_F(PlatformTest, ThePlayersFilesAreReplacedWholeInCountedCalls)
{
    const std::filesystem::path file = m_Folder.Write("saves/slot", "old");
    std::string whyNot;
    // Only differences are compared, so calls counted earlier do not matter.
    std::uint64_t before = PlayerFiles::callCount();
    EXPECT_TRUE(PlayerFiles::Replace(file, Bytes{'n', 'e', 'w'}, whyNot));
    EXPECT_EQ(PlayerFiles::callCount() - before, 6u);
    EXPECT_EQ(m_Folder.Read("saves/slot"), "new");

    m_Folder.Write("saves/folder/inside", "");
    before = PlayerFiles::callCount();
    EXPECT_FALSE(PlayerFiles::Replace(file.parent_path() / "folder", Bytes{'x'}, whyNot));
    EXPECT_THAT(whyNot, testing::HasSubstr("folder"));
    // The removal of the temporary file after the failed rename is a call too.
    EXPECT_EQ(PlayerFiles::callCount() - before, 5u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2);
}

TEST_F(PlatformTest, TheLeftoversOfCutPreferenceWritesAreDeletedAtTheNextStart)
{
    Preferences::SetInt("volume", 7);
    ASSERT_TRUE(Preferences::Save());
    // Looks like a temporary of the preferences file from a write that was cut off. The next start
    // must remove it and still read the whole file beside it.
    m_Folder.Write("data/preferences.tmpA1b2C3", "cut short");
    RestartEngine();
    EXPECT_EQ(Preferences::GetInt("volume"), 7);
    EXPECT_FALSE(std::filesystem::exists(m_Folder.path() / "data" / "preferences.tmpA1b2C3"));
}

// When the system gives no data folder (it cannot be made), nothing is written anywhere: not in the folder the game
// was started from either.
TEST_F(PlatformTest, WithoutADataFolderThePreferencesAreWrittenNowhere)
{
    const std::filesystem::path started = std::filesystem::current_path();
    // An empty folder as the working directory: a write to a relative path would land here and be
    // counted.
    const std::filesystem::path here = m_Folder.path() / "started-here";
    std::filesystem::create_directories(here);
    std::filesystem::current_path(here);
    const char* home = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may no longer be valid after setenv.
    const std::string kept = home ? home : "";
    // /dev/null is no folder, so nothing can be created below it, whatever rights the tests run
    // with.
    setenv("XDG_DATA_HOME", "/dev/null/no-folder", 1);
    // Forgets what was worked out under the old environment, so that the data folder is looked up
    // again.
    Base::ResetStatics();

    EXPECT_EQ(Paths::dataFolder(), "");
    Preferences::SetInt("volume", 7);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(here), {}), 0);

    // The directory and the variable belong to the whole process and must be put back for later
    // tests. The checks above are EXPECTs, so a failed one still gets here.
    std::filesystem::current_path(started);
    if (home)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    RestartEngine();
}

TEST_F(PlatformTest, DownloadGivesTheBodyOrAnError)
{
    const std::string url = "file://" + m_Folder.Write("body", "ab").string();
    Download found(url);
    Download missing(url + "-missing");
    // Both run at once, and the frames go on until each has ended, with a body or with an error.
    ASSERT_TRUE(RunUntil([&] { return found.isDone() && missing.isDone(); }));
    EXPECT_EQ(found.bytes(), (Bytes{'a', 'b'}));
    EXPECT_EQ(found.error(), "");
    EXPECT_NE(missing.error(), "");
}

TEST_F(PlatformTest, DownloadSpeaksHttpOnLoopbackAndNeverFollowsIntoFiles)
{
    std::string body(100'000, ' ');
    // A repeating alphabet shows lost or swapped pieces, which a body of one letter would hide.
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i % 26);
    // The target of the /sly redirect. A file address is fine when the caller asks for it, but a
    // server must not be able to lead a download there.
    const std::string secret = m_Folder.Write("secret", "private").string();
    const LoopbackServer server({
        {"/body",
         Base::Format("HTTP/1.1 200 OK\r\nContent-Length: {0}\r\nConnection: close\r\n\r\n{1}", body.size(), body)},
        {"/gone", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"/moved", "HTTP/1.1 302 Found\r\nLocation: /body\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"/sly", Base::Format("HTTP/1.1 302 Found\r\nLocation: file://{0}\r\nContent-Length: 0\r\n\r\n", secret)},
    });

    Download found(server.Url("/body"));
    Download moved(server.Url("/moved"));
    Download gone(server.Url("/gone"));
    Download sly(server.Url("/sly"));
    // The server lives in real time, which the manual clock of the frames does not see.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(found.isDone() && moved.isDone() && gone.isDone() && sly.isDone())) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(std::string(found.bytes().begin(), found.bytes().end()), body);
    EXPECT_EQ(found.progress(), 1);
    EXPECT_EQ(moved.bytes(), found.bytes());
    EXPECT_NE(gone.error(), "");
    EXPECT_NE(sly.error(), "");
    EXPECT_TRUE(sly.bytes().empty());

    // A request that gets no answer is dropped without waiting for one.
    const auto before = std::chrono::steady_clock::now();
    {
        // The server does not know this path, so it accepts the request and stays silent.
        Download held(server.Url("/held"));
        for (int poll = 0; poll < 100; ++poll) {
            held.isDone();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(held.isDone());
        EXPECT_EQ(held.progress(), 0);
    }
    // Measured after the block, so it includes the destructor of the unfinished download, which
    // must not wait for the server.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

// The size the package records only sizes the buffer: an entry is read to its end whatever it claims.
TEST_F(PlatformTest, PackageEntriesAreReadWholeWhateverSizeTheyRecord)
{
    // Empty, tiny, on and just past a power of two, and large.
    const std::size_t sizes[] = {0, 1, 256, 257, 65'536, 300'001};
    // The archive reads the contents when it is closed, so they must not move before.
    std::vector<std::string> contents;
    // The shortest strings keep their characters inside the object, so a growing vector would move
    // them away from the pointers the archive holds.
    contents.reserve(std::size(sizes));
    zip_t* zip = zip_open(Paths::packageFile().c_str(), ZIP_CREATE, nullptr);
    for (std::size_t index = 0; index < std::size(sizes); ++index) {
        std::string& content = contents.emplace_back(sizes[index], 'x');
        // Every seventh byte is a letter that depends on its place, so bytes read into the wrong
        // place do not compare equal.
        for (std::size_t at = 0; at < content.size(); at += 7)
            content[at] = static_cast<char>('a' + at % 26);
        const std::string name = Base::Format("assets/entry{0}", index);
        zip_file_add(zip, name.c_str(), zip_source_buffer(zip, content.data(), content.size(), 0), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);

    // The central directory's record of each entry's size (little-endian, 24 bytes into the record), made to lie:
    // entry 4 claims a tenth of its size, entry 5 ten times it.
    std::optional<Bytes> file = Files::ReadFromDisk(Paths::packageFile());
    ASSERT_TRUE(file);
    int entry = 0;
    // 46 is the fixed length of a directory record, so the field at 24 lies within the file for
    // each match.
    for (std::size_t at = 0; at + 46 <= file->size(); ++at) {
        if (std::memcmp(&(*file)[at], "PK\x01\x02", 4) != 0)
            continue;
        std::uint32_t recorded = 0;
        // Copied rather than cast, since the field may start at an odd address.
        std::memcpy(&recorded, &(*file)[at + 24], sizeof recorded);
        // Entry 4 now claims 6,553 bytes instead of 65,536, and entry 5 claims 3,000,010 instead
        // of 300,001.
        if (entry == 4)
            recorded /= 10;
        else if (entry == 5)
            recorded *= 10;
        std::memcpy(&(*file)[at + 24], &recorded, sizeof recorded);
        ++entry;
    }
    // Fails if a record was missed or if compressed data happened to look like one, as the wrong
    // entries would then have been changed.
    ASSERT_EQ(entry, 6);
    ASSERT_TRUE(Files::Replace(Paths::packageFile(), *file));

    const std::shared_ptr<Package> package = Package::Shipped();
    ASSERT_TRUE(package);
    for (std::size_t index = 0; index < std::size(sizes); ++index) {
        const std::optional<Bytes> bytes = package->Read(Base::Format("assets/entry{0}", index));
        ASSERT_TRUE(bytes) << index;
        EXPECT_TRUE(std::ranges::equal(*bytes, contents[index])) << index;
    }
}

TEST_F(PlatformTest, PackageServesTwoThreadsAtOnceIgnoringCase)
{
    std::vector<std::string> contents;
    zip_t* zip = zip_open(Paths::packageFile().c_str(), ZIP_CREATE, nullptr);
    for (int index = 0; index < 20; ++index) {
        // No reserve is needed here: strings of 1000 characters and more live on the heap, so a
        // growing vector moves the strings but not their characters.
        std::string& content = contents.emplace_back(static_cast<std::size_t>(1000 + index * 997), 'a' + index);
        const std::string name = Base::Format("assets/Config/Table{0}.dat", index);
        zip_file_add(zip, name.c_str(), zip_source_buffer(zip, content.data(), content.size(), 0), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
    const std::shared_ptr<Package> package = Package::Shipped();
    ASSERT_TRUE(package);

    // Counts matches instead of checking each one, so the results of both threads are compared
    // after the join. 20 rounds of 20 entries give 400.
    const auto readAll = [&](bool upper) {
        int matches = 0;
        for (int round = 0; round < 20; ++round) {
            for (int index = 0; index < 20; ++index) {
                std::string name = Base::Format("assets/config/table{0}.dat", index);
                // One thread asks in upper case and the other in lower case, while the entries are
                // stored in mixed case.
                if (upper)
                    name = Base::ToUpper(name);
                const auto bytes = package->Read(name);
                matches += bytes && std::ranges::equal(*bytes, contents[static_cast<std::size_t>(index)]);
            }
        }
        return matches;
    };
    int fromOther = 0;
    std::thread other([&] { fromOther = readAll(true); });
    const int fromHere = readAll(false);
    other.join();
    EXPECT_EQ(fromHere, 400);
    EXPECT_EQ(fromOther, 400);
    // The entries end at 19; a name that is not there gives an empty optional.
    EXPECT_FALSE(package->Read("assets/config/table20.dat"));
}

TEST_F(PlatformTest, DeviceKnowsLanguagesAndOpensOnlyWebAddresses)
{
    EXPECT_EQ(Device::LanguageOf("zh", "TW"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Device::LanguageOf("vi"), SystemLanguage::Vietnamese);
    EXPECT_EQ(Device::LanguageOf("xx"), SystemLanguage::Unknown);

    // Stands in for the real opener, so no browser starts. It would accept anything, so the
    // refusal below comes from OpenUrl itself.
    Device::SetUrlOpener([](const std::string&) { return true; });
    EXPECT_TRUE(Device::OpenUrl("https://example.org"));
    EXPECT_FALSE(Device::OpenUrl("file:///bin/sh"));
}

TEST_F(PlatformTest, PhonesAndTabletsAreHandheldAndTheRestDesktops)
{
    for (const auto& [platform, type] : {std::pair{"Android", DeviceType::Handheld},
                                         {"iOS", DeviceType::Handheld},
                                         {"Linux", DeviceType::Desktop},
                                         {"Windows", DeviceType::Desktop},
                                         {"Mac OS X", DeviceType::Desktop}})
        EXPECT_EQ(Device::TypeOf(platform), type) << platform;
    // The machine that runs the tests must itself count as a desktop.
    EXPECT_EQ(Device::type(), DeviceType::Desktop);
}

} // namespace
} // namespace Engine
