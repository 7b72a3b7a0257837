// The whole game, as the play harness runs it: the real package at 60 frames a second of game time, on the fully built
// yard (every building open, every worker hired, every engineer assigned), which the bench makes once at its start. A
// save folder given in TIMBERYARD_BENCH_SAVE is used instead (copied first, so that the bench never changes it); an
// empty one measures a new game.
//
// GameFrames steps without drawing (and counts the instructions of its frames where the processor's counter can be
// read, see support/InstructionCounter.h), GameHours watches resident memory over eight game hours, and GameDrawing
// draws each frame off screen at 1280x720 from several places of the yard, with the software renderer on one thread
// (argument 0) or on its own threads, as the shipped game lets it (argument 1). GameLateDrawing draws the late yard
// in the same way: the fully built yard with every upgrade and star at the top, played on for an hour, its money
// piles and then its stores filled as full as they can be shown, from the places where its views hold most.
//
// TIMBERYARD_BENCH_ALLOCATION_SITES=N makes GameFrames also write the N call stacks that allocated most often in its
// frames to standard error (its timings are then worthless). TIMBERYARD_BENCH_SIZE=WxH draws pictures of another size
// than 1280x720, for the views of a wider or a narrower screen.

#include <benchmark/benchmark.h>

#include "base/Parse.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "play/support/PlayGame.h"
#include "play/support/Yard.h"
#include "support/Allocations.h"
#include "support/InstructionCounter.h"
#include "support/Paths.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/StoreMono.h"
#include "world/vehicles/ParkingSpaceController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Fps = 60;
constexpr int WarmUpSeconds = 20;

// Resident memory of this process, in megabytes.
double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// Processor time this thread has used, in seconds: unlike the wall clock, it leaves out the time the thread waited for
// a core that others held.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Processor time the whole process has used, in seconds, the renderer's threads included.
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// The value at that fraction of the sorted list.
double Percentile(const std::vector<double>& sorted, double fraction)
{
    const auto at = static_cast<std::size_t>(static_cast<double>(sorted.size()) * fraction);
    return sorted[std::min(sorted.size() - 1, at)];
}

// The save that every game of the bench starts from; made at the first call.
const std::filesystem::path& StartSave()
{
    static const std::filesystem::path save = [] {
        if (const char* given = std::getenv("TIMBERYARD_BENCH_SAVE"))
            return std::filesystem::path(given);
        std::filesystem::path folder = std::filesystem::temp_directory_path() / "timberyard-bench-whole-yard";
        std::filesystem::remove_all(folder);
        std::string why;
        if (!Play::SaveWholeYard(folder, Testing::ProgramPath("assets.zip"), why))
            throw std::runtime_error("the whole yard cannot be built: " + why);
        return folder;
    }();
    return save;
}

// Game seconds that the late yard plays on after every upgrade and star is raised: time for its piles to fill.
constexpr int LateYardSeconds = 3600;

// The late yard, made at the first call in a folder of its own, and the second of the clock at which it was saved. A
// game that starts from it goes on from there: goods put away show only once the clock has reached their time.
struct LateSave {
    std::filesystem::path folder;
    int clockSeconds = 0;
};

// Records at every truck bay and at the coin mint more payments than their money piles have room to show, as when
// nobody has come to collect for long, so that a game from the save shows every money pile full. They are only
// drawn: the money they are worth stays as it was.
void PileUpUncollectedMoney()
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    if (!kernel)
        return;
    constexpr int Payments = 1000;
    for (const Brell::ParkingSpaceController* bay : Engine::Scenes::FindComponents<Brell::ParkingSpaceController>()) {
        kernel->SetInt(bay->objectID(), "AccumulateCoinsCount", Payments);
        kernel->SetInt(bay->objectID(), "AccumulateGemsCount", Payments);
    }
    for (const Brell::CoinsFactoryController* mint : Engine::Scenes::FindComponents<Brell::CoinsFactoryController>())
        kernel->SetInt(mint->objectID(), "CoinOutNumberTimes", Payments);
}

const LateSave& LateYardSave()
{
    static const LateSave save = [] {
        LateSave made{std::filesystem::temp_directory_path() / "timberyard-bench-late-yard", 0};
        std::filesystem::remove_all(made.folder);
        std::filesystem::create_directories(made.folder);
        Play::Options options;
        options.dataFolder = made.folder;
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.fps = Fps;
        Play::PlayGame game(options);
        const Engine::Time::WallClock::time_point start = Engine::Time::now();
        std::string why;
        if (!game.Launch(why) || !Play::BuildWholeYard(game, why) || !Play::RaiseWholeYard(game, why))
            throw std::runtime_error("the late yard cannot be built: " + why);
        game.Wait(LateYardSeconds);
        PileUpUncollectedMoney();
        game.RunFrames(1);
        game.Close();
        if (!game.errors().empty())
            throw std::runtime_error("the late yard logged an error: " + game.errors().front());
        made.clockSeconds =
            static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Engine::Time::now() - start).count());
        return made;
    }();
    return save;
}

// The picture's size from "WIDTHxHEIGHT"; what is not such a size is refused.
void SetSize(std::string_view size, Play::Options& options)
{
    const std::size_t cross = size.find('x');
    const auto width = Base::Parse<int>(size.substr(0, cross));
    const auto height = cross == size.npos ? std::nullopt : Base::Parse<int>(size.substr(cross + 1));
    if (!width || !height || *width < 1 || *height < 1)
        throw std::runtime_error("TIMBERYARD_BENCH_SIZE takes WIDTHxHEIGHT, not " + std::string(size));
    options.width = *width;
    options.height = *height;
}

// A launched game in a fresh copy of the bench's data folder (or of `save`), removed again at the end. The folder is
// named for the process, so that benches run side by side do not share it.
class BenchGame {
public:
    explicit BenchGame(bool drawingThreads = false, const LateSave* save = nullptr)
        : m_Folder(std::filesystem::temp_directory_path() / ("timberyard-bench-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        const std::filesystem::path& from = save ? save->folder : StartSave();
        if (!from.empty())
            std::filesystem::copy(from, m_Folder, std::filesystem::copy_options::recursive);
        Play::Options options;
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.dataFolder = m_Folder;
        options.fps = Fps;
        options.drawingThreads = drawingThreads;
        if (const char* size = std::getenv("TIMBERYARD_BENCH_SIZE"))
            SetSize(size, options);
        if (save)
            options.seed = save->clockSeconds;
        m_Game = std::make_unique<Play::PlayGame>(options);
    }
    ~BenchGame()
    {
        m_Game.reset();
        std::filesystem::remove_all(m_Folder);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Launches and lets the yard settle; false, with the error on the state, when the game does not start.
    bool Start(benchmark::State& state)
    {
        std::string why;
        if (!m_Game->Launch(why)) {
            state.SkipWithError(why.c_str());
            return false;
        }
        m_Game->Wait(WarmUpSeconds);
        return true;
    }

    Play::PlayGame& operator*() { return *m_Game; }
    Play::PlayGame* operator->() { return m_Game.get(); }

private:
    std::filesystem::path m_Folder;
    std::unique_ptr<Play::PlayGame> m_Game;
};

// One iteration is one game second: 60 frames, each timed alone.
void GameFrames(benchmark::State& state)
{
    BenchGame game;
    if (!game.Start(state))
        return;
    const double startMemory = ResidentMegabytes();
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations) * Fps);
    std::uint64_t allocations = 0;
    const char* sites = std::getenv("TIMBERYARD_BENCH_ALLOCATION_SITES");
    Bench::RecordAllocationSites(sites != nullptr);
    const Bench::InstructionCounter instructions;
    const std::uint64_t startInstructions = instructions.read();
    const double startThreadSeconds = ThreadSeconds();
    for ([[maybe_unused]] const auto iteration : state) {
        for (int frame = 0; frame < Fps; ++frame) {
            const std::uint64_t before = Bench::AllocationCount();
            const auto start = Clock::now();
            game->RunFrames(1);
            frames.push_back(Microseconds(Clock::now() - start));
            allocations += Bench::AllocationCount() - before;
        }
    }
    const double threadSeconds = ThreadSeconds() - startThreadSeconds;
    const std::uint64_t frameInstructions = instructions.read() - startInstructions;
    if (sites != nullptr) {
        Bench::RecordAllocationSites(false);
        Bench::WriteAllocationSites(stderr, std::atoi(sites));
    }
    std::ranges::sort(frames);
    const double median = Percentile(frames, 0.5);
    const double p99 = Percentile(frames, 0.99);
    double total = 0;
    for (const double frame : frames)
        total += frame;
    state.counters["game_s_per_s"] = static_cast<double>(frames.size()) / Fps / (total / 1e6);
    state.counters["game_s_per_cpu_s"] = static_cast<double>(frames.size()) / Fps / threadSeconds;
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["p99_over_median"] = p99 / median;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
    // Counted on this thread alone and in user space, the timing of each frame included (two clock reads, about a
    // hundred instructions, against hundreds of thousands a frame).
    if (instructions.available())
        state.counters["instructions_per_frame"] =
            static_cast<double>(frameInstructions) / static_cast<double>(frames.size());
    else
        state.SetLabel(instructions.why() + "; count the instructions with callgrind");
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["rss_growth_mb"] = ResidentMegabytes() - startMemory;
    state.counters["errors"] = static_cast<double>(game->errors().size());
}

// One iteration is one game hour. Resident memory is read once the yard has settled and after every hour.
void GameHours(benchmark::State& state)
{
    BenchGame game;
    if (!game.Start(state))
        return;
    const double startMemory = ResidentMegabytes();
    double highest = startMemory;
    for ([[maybe_unused]] const auto iteration : state) {
        game->Wait(3600);
        highest = std::max(highest, ResidentMegabytes());
    }
    const double endMemory = ResidentMegabytes();
    state.counters["rss_start_mb"] = startMemory;
    state.counters["rss_end_mb"] = endMemory;
    state.counters["rss_highest_mb"] = highest;
    state.counters["rss_growth_percent"] = (endMemory - startMemory) / startMemory * 100;
    state.counters["errors"] = static_cast<double>(game->errors().size());
}

// Places to look from: where the player starts, and beside buildings spread over the yard.
std::vector<Engine::Vec3> CameraPlaces()
{
    std::vector<Engine::Vec3> buildings;
    for (const Brell::BuildingController* building :
         Engine::Scenes::FindComponents<Brell::BuildingController>(Engine::Inactive::Include))
        buildings.push_back(building->node().position());
    std::ranges::sort(buildings, [](const Engine::Vec3& a, const Engine::Vec3& b) { return a.x + a.z < b.x + b.z; });
    std::vector<Engine::Vec3> places;
    constexpr std::size_t Count = 4;
    for (std::size_t index = 0; index < Count && !buildings.empty(); ++index)
        places.push_back(buildings[index * (buildings.size() - 1) / (Count - 1)]);
    return places;
}

// The late yard's places: along the northern row of factories and along the southern road, where its views hold
// most goods, workers and buildings, and short of the truck bays, where the money that nobody collects piles up.
std::vector<Engine::Vec3> LateYardPlaces()
{
    return {{17.9f, 0, 3.5f}, {25.8f, 0, 3.5f}, {10.9f, 0, 3.5f}, {12.6f, 0, -7}, {20.1f, 0, -7},
            {27.1f, 0, -7},   {5.1f, 0, -7},    {-4, 0, -3},      {-4, 0, 4},     {-5.5f, 0, 1}};
}

// Each place is drawn for two game seconds, after the player has walked there; one iteration is all the places. The
// frame time counts the game's step as well as the drawing, as a frame of the shipped game does. With
// TIMBERYARD_BENCH_SHOTS=FOLDER the last frame of each place is kept there as place-N.png (late-N.png for the late
// yard), to compare the look.
void DrawPlaces(benchmark::State& state, BenchGame& game, const std::vector<Engine::Vec3>& places,
                const std::string& shotName)
{
    const char* shots = std::getenv("TIMBERYARD_BENCH_SHOTS");
    game->Draw();
    std::vector<double> frames;
    Engine::RenderStats most{};
    std::vector<double> placeFps(places.size() + 1, 0);
    std::vector<double> placeTriangles(places.size() + 1, 0);
    double processSeconds = 0;
    for ([[maybe_unused]] const auto iteration : state) {
        for (std::size_t place = 0; place <= places.size(); ++place) {
            if (place > 0) {
                state.PauseTiming();
                std::string why;
                game->Walk(places[place - 1].x, places[place - 1].z, why);
                state.ResumeTiming();
            }
            const auto placeStart = Clock::now();
            const double placeProcessStart = ProcessSeconds();
            constexpr int Frames = 2 * Fps;
            for (int frame = 0; frame < Frames; ++frame) {
                const auto start = Clock::now();
                game->RunFrames(1);
                const Engine::RenderStats drawn = game->Draw();
                frames.push_back(Microseconds(Clock::now() - start));
                most.drawCalls = std::max(most.drawCalls, drawn.drawCalls);
                most.triangles = std::max(most.triangles, drawn.triangles);
                placeTriangles[place] = std::max(placeTriangles[place], static_cast<double>(drawn.triangles));
                most.shadowDrawCalls = std::max(most.shadowDrawCalls, drawn.shadowDrawCalls);
                most.shadowTriangles = std::max(most.shadowTriangles, drawn.shadowTriangles);
            }
            placeFps[place] = Frames / (Microseconds(Clock::now() - placeStart) / 1e6);
            processSeconds += ProcessSeconds() - placeProcessStart;
            if (shots) {
                state.PauseTiming();
                std::string why;
                std::filesystem::create_directories(shots);
                const bool kept =
                    game->Shot(std::filesystem::path(shots) / (shotName + "-" + std::to_string(place) + ".png"), why);
                state.ResumeTiming();
                if (!kept) {
                    state.SkipWithError(why.c_str());
                    return;
                }
            }
        }
    }
    std::ranges::sort(frames);
    state.counters["fps_median"] = 1e6 / Percentile(frames, 0.5);
    state.counters["fps_worst_place"] = *std::ranges::min_element(placeFps);
    state.counters["p99_ms"] = Percentile(frames, 0.99) / 1e3;
    // What the machine's load moves less than the wall clock: processor time of all threads per drawn frame.
    state.counters["cpu_ms_per_frame"] = processSeconds * 1e3 / static_cast<double>(frames.size());
    for (std::size_t place = 0; place < placeFps.size(); ++place) {
        state.counters["fps_place_" + std::to_string(place)] = placeFps[place];
        state.counters["triangles_place_" + std::to_string(place)] = placeTriangles[place];
    }
    state.counters["draw_calls_most"] = most.drawCalls;
    state.counters["triangles_most"] = most.triangles;
    state.counters["shadow_draw_calls_most"] = most.shadowDrawCalls;
    state.counters["shadow_triangles_most"] = most.shadowTriangles;
    state.counters["places"] = static_cast<double>(placeFps.size());
    state.counters["errors"] = static_cast<double>(game->errors().size());
}

void GameDrawing(benchmark::State& state)
{
    BenchGame game(state.range(0) != 0);
    if (game.Start(state))
        DrawPlaces(state, game, CameraPlaces(), "place");
}

// Fills every store of the open buildings to its capacity, shown at once, so that every store's pile holds as many
// goods as it can show, whatever the stores happened to hold when the yard was saved.
void FillEveryStore()
{
    for (Brell::StoreMono* store : Engine::Scenes::FindComponents<Brell::StoreMono>()) {
        while (store->IsExistFreeSpace() && store->PutIn(store->itemID(), true)) {
        }
    }
}

void GameLateDrawing(benchmark::State& state)
{
    BenchGame game(state.range(0) != 0, &LateYardSave());
    if (!game.Start(state))
        return;
    FillEveryStore();
    game->RunFrames(1);
    DrawPlaces(state, game, LateYardPlaces(), "late");
}

} // namespace

BENCHMARK(GameFrames)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(GameHours)->Unit(benchmark::kSecond)->Iterations(8);
BENCHMARK(GameDrawing)->Unit(benchmark::kSecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK(GameLateDrawing)->Unit(benchmark::kSecond)->Iterations(1)->Arg(0)->Arg(1);
