// The whole game, as the play harness runs it: the real package, no drawing, 60 frames a second of game time. A save
// folder can be given in TIMBERYARD_BENCH_SAVE (copied first, so that the bench never changes it), so that the same
// measurement runs on a yard that is fully built.

#include <benchmark/benchmark.h>

#include "play/support/PlayGame.h"
#include "support/Allocations.h"
#include "support/Paths.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

Play::Options BenchOptions(const std::filesystem::path& folder)
{
    Play::Options options;
    options.packageFile = Testing::ProgramPath("assets.zip");
    options.dataFolder = folder;
    options.fps = Fps;
    if (const char* save = std::getenv("TIMBERYARD_BENCH_SAVE"))
        std::filesystem::copy(save, folder, std::filesystem::copy_options::recursive);
    return options;
}

// One iteration is one game second: 60 frames, each timed alone.
void GameFrames(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "timberyard-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        Play::PlayGame game(BenchOptions(folder));
        std::string why;
        if (!game.Launch(why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        game.Wait(WarmUpSeconds);
        const double startMemory = ResidentMegabytes();
        std::vector<double> frames;
        std::uint64_t allocations = 0;
        for ([[maybe_unused]] const auto iteration : state) {
            for (int frame = 0; frame < Fps; ++frame) {
                const std::uint64_t before = Bench::AllocationCount();
                const auto start = Clock::now();
                game.RunFrames(1);
                frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                allocations += Bench::AllocationCount() - before;
            }
        }
        std::ranges::sort(frames);
        const double median = frames[frames.size() / 2];
        const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        double total = 0;
        for (const double frame : frames)
            total += frame;
        state.counters["game_s_per_s"] = frames.size() / static_cast<double>(Fps) / (total / 1e6);
        state.counters["median_us"] = median;
        state.counters["p99_us"] = p99;
        state.counters["p99_over_median"] = p99 / median;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
        state.counters["rss_mb"] = ResidentMegabytes();
        state.counters["rss_growth_mb"] = ResidentMegabytes() - startMemory;
        state.counters["errors"] = static_cast<double>(game.errors().size());
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(GameFrames)->Unit(benchmark::kMillisecond)->Iterations(600);
