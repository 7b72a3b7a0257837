#include "base/Text.h"
#include "engine/platform/Paths.h"
#include "foundation/files/SerializeHelper.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/SaveDataModule.h"
#include "logic/support/LogicWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <random>

extern char** environ;

namespace Brell {
namespace {

using namespace DruneEngine;
using Clock = std::chrono::steady_clock;

// The writing launch is this test program again, told by these variables where the save lies and where to report.
constexpr const char* FolderVariable = "SAVE_KILL_FOLDER";
constexpr const char* ReportVariable = "SAVE_KILL_REPORT";
constexpr int ReportDescriptor = 3;
constexpr const char* WritingLaunch = "SaveKillTest.WritingLaunch";

constexpr int FactoryUID = 12;
const ObjectID Factory(3, FactoryUID);
// A saved name that no module reacts to; each write of a set raises it by one.
constexpr std::string_view Counter = "AccumulateCoinsCount";

class SaveKillTest : public Testing::LogicWorld {
protected:
    SaveDataModule& saves() { return SaveDataModule::S(); }
    ObjectID world() { return kernel().GetWorld(); }

    // What the scene switch does: load, create the building with its text, then clear the texts.
    void Launch()
    {
        StartLogic({&DataBaseModule::S(), &SaveDataModule::S(), &BuildingModule::S()});
        saves().Load();
        CreateBuilding(FactoryUID, "Factory", saves().GetSerializeInfo(Factory));
    }
};

// One line to the parent, in a single write so that a kill never cuts it.
void Report(std::string_view line)
{
    const std::string text = fmt::format("{}\n", line);
    static_cast<void>(write(ReportDescriptor, text.data(), text.size()));
}

// Run by the test below in a process of its own: loads the save, reports whether it resumed it, the counters it found
// and the temporary files left beside the save, then raises the counters and writes both files as fast as it can,
// reporting each write that succeeded, until it is killed.
TEST_F(SaveKillTest, WritingLaunch)
{
    const char* folderName = std::getenv(FolderVariable);
    if (!folderName || !std::getenv(ReportVariable))
        GTEST_SKIP() << "only run by ResumesTheSavedGameAfterEveryKill";
    const std::filesystem::path folder(folderName);
    // The save's folder, with the cipher settings that the fixture put in its own.
    const std::filesystem::path settings = std::filesystem::path("Res") / SerializeHelper::CipherSettingsPath;
    std::filesystem::create_directories((folder / settings).parent_path());
    std::filesystem::copy_file(m_Folder.path() / "data" / settings, folder / settings,
                               std::filesystem::copy_options::overwrite_existing);
    Engine::Paths::SetDataFolder(folder);
    Launch();
    const bool newGame = m_Log.Contains("Init game data.");
    const std::int64_t worldCount = kernel().GetInt64(world(), Counter);
    const std::int64_t objectsCount = kernel().GetInt64(Factory, Counter);
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "cache"))
        leftovers += entry.path().filename().string().find(".save.tmp") != std::string::npos;
    Report(Base::Format("loaded {0} {1} {2} {3}", newGame ? "new" : "resumed", worldCount, objectsCount, leftovers));

    saves().ClearLoadInfo();
    const auto until = Clock::now() + std::chrono::seconds(30);
    for (std::int64_t next = std::max(worldCount, objectsCount) + 1; Clock::now() < until; ++next) {
        kernel().SetInt64(world(), Counter, next);
        kernel().SetInt64(Factory, Counter, next);
        if (saves().SavePair()) {
            Report(Base::Format("world {0}", next));
            Report(Base::Format("objects {0}", next));
        }
    }
}

// The writing launch as a child process, whose reports come through a pipe.
class Child {
public:
    explicit Child(const std::filesystem::path& folder)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
        m_Reports = ends[0];

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], ReportDescriptor);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable)
            environment.emplace_back(*variable);
        environment.push_back(fmt::format("{}={}", FolderVariable, folder.string()));
        environment.push_back(fmt::format("{}={}", ReportVariable, ReportDescriptor));
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = fmt::format("--gtest_filter={}", WritingLaunch);
        char* argv[] = {program.data(), filter.data(), nullptr};
        const int error = posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (error != 0)
            throw std::system_error(error, std::generic_category(), "posix_spawn");
    }
    ~Child()
    {
        Kill();
        close(m_Reports);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next whole line, or nothing once `until` has passed or the child has closed the pipe.
    std::optional<std::string> NextLine(Clock::time_point until)
    {
        while (true) {
            if (const std::size_t end = m_Pending.find('\n'); end != std::string::npos) {
                std::string line = m_Pending.substr(0, end);
                m_Pending.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            pollfd ready{m_Reports, POLLIN, 0};
            if (left < 0 || poll(&ready, 1, static_cast<int>(left)) <= 0)
                return std::nullopt;
            char buffer[4096];
            const ssize_t got = read(m_Reports, buffer, sizeof buffer);
            if (got <= 0)
                return std::nullopt;
            m_Pending.append(buffer, static_cast<std::size_t>(got));
        }
    }

    void Kill()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

private:
    pid_t m_Pid = -1;
    int m_Reports = -1;
    std::string m_Pending;
};

struct Line {
    std::string kind;
    std::vector<std::string> words;

    static Line Of(std::string_view text)
    {
        Line line;
        for (const std::string_view word : Base::Split(text, ' '))
            (line.kind.empty() ? line.kind : line.words.emplace_back()) = word;
        return line;
    }
    std::int64_t Number(std::size_t index) const
    {
        std::int64_t value = -1;
        const std::string& word = words.at(index);
        std::from_chars(word.data(), word.data() + word.size(), value);
        return value;
    }
};

// The save files that a launch moved aside because it found them damaged.
int KeptAside(const std::filesystem::path& folder)
{
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "cache"))
        kept += entry.path().filename().string().find(".old-") != std::string::npos;
    return kept;
}

TEST_F(SaveKillTest, ResumesTheSavedGameAfterEveryKill)
{
    constexpr int Kills = 200;
    const std::filesystem::path folder = m_Folder.path() / "killed";
    std::filesystem::create_directories(folder);
    std::mt19937 random(20261229);
    // Up to a few writes of each file after the first one begins.
    // Kills fall at random within this window after the load; a slow machine (a sanitizer build under load) writes
    // more slowly, so a launch killed before it wrote anything widens the window for the next ones.
    int windowMicroseconds = 25000;

    // The counters of the last writes that the child saw succeed, and whether any launch has written yet.
    std::int64_t savedWorld = 0;
    std::int64_t savedObjects = 0;
    bool everSaved = false;
    int keptAsideBefore = 0;
    int writesBetweenKills = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        Child child(folder);
        const std::optional<std::string> loadedText = child.NextLine(Clock::now() + std::chrono::seconds(60));
        ASSERT_TRUE(loadedText) << "launch " << kill << " reported nothing";
        const Line loaded = Line::Of(*loadedText);
        ASSERT_EQ(loaded.kind, "loaded") << *loadedText;
        EXPECT_EQ(loaded.Number(3), 0) << "launch " << kill << " kept the leftovers of cut writes";
        if (everSaved) {
            ASSERT_EQ(loaded.words.at(0), "resumed") << "launch " << kill << " started a new game";
            // A write that was killed after its file was replaced may not have been reported: the next value
            // that either set would have been written with is fine too.
            const std::int64_t next = std::max(savedWorld, savedObjects) + 1;
            EXPECT_GE(loaded.Number(1), savedWorld) << "launch " << kill;
            EXPECT_LE(loaded.Number(1), next) << "launch " << kill;
            EXPECT_GE(loaded.Number(2), savedObjects) << "launch " << kill;
            EXPECT_LE(loaded.Number(2), next) << "launch " << kill;
        }
        savedWorld = std::max(savedWorld, loaded.Number(1));
        savedObjects = std::max(savedObjects, loaded.Number(2));

        const int writesBefore = writesBetweenKills;
        const auto killAt =
            Clock::now() + std::chrono::microseconds(std::uniform_int_distribution<int>(0, windowMicroseconds)(random));
        while (const std::optional<std::string> text = child.NextLine(killAt)) {
            const Line line = Line::Of(*text);
            (line.kind == "world" ? savedWorld : savedObjects) = line.Number(0);
            ++writesBetweenKills;
        }
        child.Kill();
        // What the child reported before it died is still in the pipe.
        while (const std::optional<std::string> text = child.NextLine(Clock::now())) {
            const Line line = Line::Of(*text);
            (line.kind == "world" ? savedWorld : savedObjects) = line.Number(0);
            ++writesBetweenKills;
        }
        if (writesBetweenKills == writesBefore)
            windowMicroseconds = std::min(windowMicroseconds * 2, 2'000'000);
        // A save is both files; a first launch killed before it wrote the second leaves none yet, and the next
        // launch keeps the one it wrote aside.
        if (!everSaved && std::filesystem::exists(folder / "cache" / "main_data.save") &&
            std::filesystem::exists(folder / "cache" / "object_data.save")) {
            everSaved = true;
            keptAsideBefore = KeptAside(folder);
        }
    }
    ASSERT_TRUE(everSaved);
    EXPECT_GT(writesBetweenKills, Kills);
    EXPECT_EQ(KeptAside(folder), keptAsideBefore) << "a launch found a damaged save";
    std::cout << "[          ] " << Kills << " kills, " << writesBetweenKills << " writes reported, counters at "
              << savedWorld << " and " << savedObjects << "\n";
}

} // namespace
} // namespace Brell
