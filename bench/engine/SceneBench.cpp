/*
 * Measures a frame in which 100 porters move, run coroutines and use an instance pool, beside
 * 2,000 or 20,000 nodes whose component does nothing. The number of porters is fixed, so the two
 * runs differ in idle nodes alone.
 */
#include <benchmark/benchmark.h>

#include "base/Statics.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/InstancePool.h"
#include "support/Allocations.h"

namespace Engine {
namespace {

constexpr int MovingNodes = 100;
constexpr int WarmUpFrames = 10;

// Walks in every frame, and keeps starting routines that pick up a pooled load and drop it again.
class Porter final : public Component {
public:
    explicit Porter(const Node& load) : m_Load(load) {}

private:
    void OnUpdate() override
    {
        node().SetPosition(node().position() + Axis::Forward * Time::deltaTime());
        // A new trip waits until the last one has ended, and a trip ends after its load is
        // despawned, so a porter has one load at a time.
        if (!m_Trip.isRunning())
            m_Trip = StartRoutine(Carry());
    }

    Routine Carry()
    {
        // The handle is a local of the coroutine, so it is kept across the wait and still names
        // the load to give back.
        const Base::Handle<Node> load = InstancePool::Spawn(*m_Load, &node());
        co_await WaitSeconds{0.05f};
        InstancePool::Despawn(load.get());
    }

    Base::Handle<const Node> m_Load;
    RoutineHandle m_Trip;
};

class Scenery final : public Component {};

void FrameOfRoutinesAndPools(benchmark::State& state)
{
    for (int i = 0; i < state.range(0); ++i)
        Node::Create().AddComponent<Scenery>();
    const Node& load = Node::Create("Log");
    for (int i = 0; i < MovingNodes; ++i)
        Node::Create().AddComponent<Porter>(load);
    // Lets the first trips start before allocations are counted.
    for (int i = 0; i < WarmUpFrames; ++i)
        Runtime::Step(Time::FixedStep);

    std::uint64_t allocations = 0;
    for ([[maybe_unused]] const auto iteration : state) {
        const std::uint64_t before = Bench::AllocationCount();
        Runtime::Step(Time::FixedStep);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    Base::ResetStatics();
}

BENCHMARK(FrameOfRoutinesAndPools)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Engine
