/*
 * Measures what a frame of a full canvas costs when nothing on it changes and when one label's
 * text does. Both benchmarks build the same Screen, whose constructor already runs the warm-up
 * frames, then note the global rebuild and layout counts, step the runtime in the timed loop and
 * let Report turn the counts into averages.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/Statics.h"
#include "engine/assets/Resources.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Font.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

constexpr int Cells = 100;
constexpr int WarmUpFrames = 5;

Bytes ReadFile(const char* path)
{
    // A file that cannot be opened gives empty Bytes here, not an exception.
    std::ifstream file{path, std::ios::binary};
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A full screen of 100 framed numbers, 200 elements in all, laid out by a grid.
struct Screen {
    Canvas* canvas = nullptr;
    // Label i is the text of cell i; FrameWithOneChangedLabel picks labels by this order.
    std::vector<Label*> labels;

    Screen()
    {
        auto font = std::make_shared<Font>(ReadFile("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"));
        // No label below is given a font of its own, so the default one is put in place before the
        // first label is made.
        Resources::Provide(Label::DefaultFontPath, font);
        auto texture = std::make_shared<Texture>(16, 16);
        const std::shared_ptr<const Sprite> frame = Sprite::FromTexture(texture);

        Node& root = Node::Create("Canvas");
        root.AddComponent<RectTransform>().SetSizeDelta({1920, 1080});
        canvas = &root.AddComponent<Canvas>();
        Node& grid = Node::Create("Grid", &root);
        grid.AddComponent<RectTransform>().SetSizeDelta({1900, 1060});
        auto& layout = grid.AddComponent<GridLayoutGroup>();
        // Ten cells of 180 with nine gaps of 10 take 1890, so ten fit across the grid's 1900.
        layout.SetCellSize({180, 100});
        layout.SetSpacing({10, 10});
        for (int i = 0; i < Cells; ++i) {
            Node& cell = Node::Create("Cell", &grid);
            cell.AddComponent<RectTransform>();
            cell.AddComponent<Image>().SetSprite(frame);
            Node& text = Node::Create("Text", &cell);
            text.AddComponent<RectTransform>().SetSizeDelta({160, 80});
            Label& label = text.AddComponent<Label>();
            label.SetText(std::to_string(i * 37));
            label.SetOutline(Color::Black, 3);
            labels.push_back(&label);
        }
        for (int i = 0; i < WarmUpFrames; ++i)
            Runtime::Step(Time::FixedStep);
    }
};

void Report(benchmark::State& state, Screen& screen, int rebuildsBefore, int layoutsBefore)
{
    const auto frames = static_cast<double>(state.iterations());
    // This is the size of the latest draw list, while the two counters below are averages over the
    // timed frames.
    state.counters["batches"] = static_cast<double>(screen.canvas->drawList().batches().size());
    state.counters["rebuilds/frame"] = (Canvas::rebuildCount() - rebuildsBefore) / frames;
    state.counters["layouts/frame"] = (LayoutRebuilder::passCount() - layoutsBefore) / frames;
}

void FrameOfAnUnchangedScreen(benchmark::State& state)
{
    Screen screen;
    // Read after the Screen is built, so that the work of its warm-up frames is not counted.
    const int rebuilds = Canvas::rebuildCount();
    const int layouts = LayoutRebuilder::passCount();
    for ([[maybe_unused]] const auto iteration : state) {
        Runtime::Step(Time::FixedStep);
        benchmark::DoNotOptimize(screen.canvas->drawList());
    }
    Report(state, screen, rebuilds, layouts);
    Base::ResetStatics();
}

void FrameWithOneChangedLabel(benchmark::State& state)
{
    Screen screen;
    const int rebuilds = Canvas::rebuildCount();
    const int layouts = LayoutRebuilder::passCount();
    int count = 0;
    for ([[maybe_unused]] const auto iteration : state) {
        // The labels take turns: count 205 writes "205" to label 5. Apart from the first write,
        // which puts "0" where "0" already stands, the new text differs from the label's old one.
        screen.labels[static_cast<std::size_t>(count % Cells)]->SetText(std::to_string(count));
        ++count;
        Runtime::Step(Time::FixedStep);
        benchmark::DoNotOptimize(screen.canvas->drawList());
    }
    Report(state, screen, rebuilds, layouts);
    Base::ResetStatics();
}

BENCHMARK(FrameOfAnUnchangedScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithOneChangedLabel)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Engine
