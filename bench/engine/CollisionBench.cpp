/*
 * Shows how the cost of a physics frame depends on the number of resting nodes, by running the
 * same 100 tweened bodies among 2,000 and among 20,000 of them. After 200 warm-up frames it times
 * single steps and sums their allocations.
 */
#include <benchmark/benchmark.h>

#include "base/Statics.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "support/Allocations.h"

namespace Engine {
namespace {

constexpr int Movers = 100;
constexpr int NodesPerCollider = 10;
constexpr int RowLength = 20;

Vec3 GridPlace(int index)
{
    // The integer division gives the row: index 27 is column 7 of row 1, at (28, 0, 4).
    return Vec3(index % RowLength, 0, index / RowLength) * 4.0f;
}

// Tweened bodies cross a field of triggers and solids. A larger field, with more resting nodes, should cost no more.
void FrameAmongRestingNodes(benchmark::State& state)
{
    for (int i = 0; i < state.range(0); ++i) {
        Node& resting = Node::Create();
        resting.SetPosition(GridPlace(i / NodesPerCollider));
        // One node in ten has a collider, triggers and solids in turn: node 0 is a trigger, node
        // 10 a solid, node 20 a trigger.
        if (i % NodesPerCollider == 0)
            resting.AddComponent<BoxCollider>().SetTrigger(i % (2 * NodesPerCollider) == 0);
    }
    for (int i = 0; i < Movers; ++i) {
        Node& mover = Node::Create();
        mover.SetPosition(GridPlace(i));
        mover.AddComponent<CapsuleCollider>();
        mover.AddComponent<Body>();
        // The goal is the same column one row on, so the movers keep to rows 0 to 5. The smaller
        // field already fills ten rows, and the larger one adds its nodes beyond them.
        Tweens::Move(mover, GridPlace(i + RowLength), 1).SetLoops(Tween::Endless, Loop::Yoyo);
    }
    for (int warmUp = 0; warmUp < 200; ++warmUp)
        Runtime::Step(Time::FixedStep);

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = Bench::AllocationCount();
        Runtime::Step(Time::FixedStep);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    Base::ResetStatics();
}

BENCHMARK(FrameAmongRestingNodes)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Engine
