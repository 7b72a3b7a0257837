#include <benchmark/benchmark.h>

#include "base/Statics.h"
#include "kernel/support/TestWorld.h"
#include "support/Allocations.h"

#include <chrono>

namespace DruneEngine {
namespace {

constexpr float FrameSeconds = 1.0f / 60;
constexpr float BeatSeconds = 0.01f; // so that every heartbeat fires in every frame
constexpr int WarmUpFrames = 10;

struct Ticker final : ComponentBase {
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

// A world whose objects each have one heartbeat and one component.
struct BusyWorld : Testing::TestWorld {
    explicit BusyWorld(int objectCount)
    {
        Start([&] { kernel.RegisterHeartBeat("tick", [this](ObjectID, float) { ++beats; }); });
        for (int i = 1; i <= objectCount; ++i) {
            const ObjectID id = Spawn({1, static_cast<std::uint32_t>(i)});
            kernel.AddHeartBeat(id, "tick", BeatSeconds);
            kernel.AddComponent<Ticker>(id);
        }
        for (int i = 0; i < WarmUpFrames; ++i)
            Frame(FrameSeconds);
    }

    int beats = 0;
};

template <class Step>
void MeasureAllocations(benchmark::State& state, Step step)
{
    std::uint64_t allocations = 0;
    for ([[maybe_unused]] const auto iteration : state) {
        const std::uint64_t before = Bench::AllocationCount();
        step();
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}

void FrameOfObjects(benchmark::State& state)
{
    {
        BusyWorld busy(static_cast<int>(state.range(0)));
        MeasureAllocations(state, [&] { busy.Frame(FrameSeconds); });
        state.counters["per object"] =
            benchmark::Counter(static_cast<double>(state.range(0)),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    Base::ResetStatics();
}

// Frames of a small and a large world in turns, a block of each at a time, so that a change in the machine's load falls
// on both alike. Each block starts with one frame that is not counted, which brings its world back into the caches.
void FrameCostRatio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int FramesPerBlock = 20;
    {
        BusyWorld small(1'000);
        BusyWorld large(10'000);
        const auto runBlock = [](BusyWorld& busy) {
            busy.Frame(FrameSeconds);
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < FramesPerBlock; ++i)
                busy.Frame(FrameSeconds);
            return Clock::now() - start;
        };
        Clock::duration smallTime{}, largeTime{};
        for ([[maybe_unused]] const auto iteration : state) {
            smallTime += runBlock(small);
            largeTime += runBlock(large);
        }
        state.counters["ratio"] = std::chrono::duration<double>(largeTime) / std::chrono::duration<double>(smallTime);
    }
    Base::ResetStatics();
}

void PropertyWriteWithOneHook(benchmark::State& state)
{
    {
        Testing::TestWorld world;
        int calls = 0;
        world.Start(
            [&] { world.kernel.RegisterPropHook("level", [&](ObjectID, std::string_view, const Var&) { ++calls; }); });
        const ObjectID id = world.Spawn({1, 1});
        world.kernel.AddPropHook(id, "Level", "level");
        std::int32_t level = 0;
        world.kernel.SetInt(id, "Level", ++level);

        MeasureAllocations(state, [&] { world.kernel.SetInt(id, "Level", ++level); });
        benchmark::DoNotOptimize(calls);
    }
    Base::ResetStatics();
}

// The figure that matters is the ratio of the two medians: the machine's noise easily moves one run by a tenth.
BENCHMARK(FrameOfObjects)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameCostRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(PropertyWriteWithOneHook)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace DruneEngine
