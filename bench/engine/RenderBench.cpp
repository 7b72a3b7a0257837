#include <benchmark/benchmark.h>

#include "base/Statics.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/support/RenderScene.h"
#include "engine/window/Window.h"

#include <cstdlib>

namespace Engine {
namespace {

constexpr int WarmUpFrames = 3;

// A low tree: a trunk and a two-tier crown, merged into one mesh.
std::shared_ptr<Mesh> TreeMesh()
{
    auto tree = std::make_shared<Mesh>();
    tree->Append(*Testing::CylinderMesh(0.15f, 0.8f, Color::FromBytes(130, 86, 52), 8), Mat4(1));
    tree->Append(*Testing::CylinderMesh(0.6f, 0.7f, Color::FromBytes(64, 150, 70), 8),
                 Compose({0, 0.7f, 0}, NoRotation, Vec3(1)));
    tree->Append(*Testing::CylinderMesh(0.4f, 0.6f, Color::FromBytes(84, 176, 80), 8),
                 Compose({0, 1.3f, 0}, NoRotation, Vec3(1)));
    return tree;
}

// Draws a frame of `range(0)` copies of one tree on grass at 1280 x 720, with `range(1)` samples for each pixel and a
// shadow map of `range(2)` texels a side, and reads the picture back. With 0 copies it measures the grass and the
// reading alone.
void FrameOfCopiesOfOneModel(benchmark::State& state)
{
    const RenderQuality quality{static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
    Window window(WindowOptions{.title = "bench", .width = 1280, .height = 720, .offscreen = true, .quality = quality});
    Screen::SetSize(1280, 720);
    Testing::AddModel(Testing::BoxMesh({120, 0.2f, 80}, Color::FromBytes(122, 196, 84)), {0, -0.2f, 0})
        .SetCastsShadows(false);
    const auto tree = TreeMesh();
    const int copies = static_cast<int>(state.range(0));
    for (int i = 0; i < copies; ++i) {
        const int column = i % 40;
        const int row = i / 40;
        Node& node =
            Testing::AddModel(tree, {static_cast<float>(column) * 1.6f - 32, 0, static_cast<float>(row) * 1.6f - 20})
                .node();
        node.SetLocalYaw(static_cast<float>(i * 37 % 360));
        node.SetLocalScale(Vec3(0.8f + static_cast<float>(i % 5) * 0.1f));
    }
    Testing::AddYardCamera({0, 0, 0}, 95);
    // Something moves in every frame, as in the game, so the shadow map is drawn again each time.
    Node& walker = Testing::AddModel(tree, {0, 0, -24}).node();

    Renderer& renderer = window.renderer();
    for (int i = 0; i < WarmUpFrames; ++i) {
        Runtime::Step(Time::FixedStep);
        renderer.Capture();
    }
    for ([[maybe_unused]] const auto iteration : state) {
        walker.SetPosition(walker.position() + Vec3(0.01f, 0, 0));
        Runtime::Step(Time::FixedStep);
        benchmark::DoNotOptimize(renderer.Capture());
    }
    // For a person to look at.
    if (const char* folder = std::getenv("TIMBERYARD_SHOTS"))
        SavePng(renderer.Capture(), std::filesystem::path(folder) / ("forest" + std::to_string(copies) + ".png"));

    const RenderStats& stats = renderer.stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["shadowTriangles"] = stats.shadowTriangles;
    Base::ResetStatics();
}

BENCHMARK(FrameOfCopiesOfOneModel)
    ->ArgNames({"copies", "samples", "shadowMap"})
    ->Args({0, 4, 2048})
    ->Args({1'000, 4, 2048})
    ->Args({1'000, 1, 2048})
    ->Args({1'000, 4, 0})
    ->Args({1'000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace Engine
