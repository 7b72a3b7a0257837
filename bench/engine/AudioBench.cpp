/*
 * Times a frame with 32 looping positional sources playing through a mixer group, and counts the
 * allocations made in it. The scene is built once and 50 untimed frames let it settle. Each
 * iteration then changes the group's volume, steps the runtime and renders the sound of that step
 * into one reused buffer.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "base/Statics.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "support/Allocations.h"

namespace Engine {
namespace {

constexpr int Rate = 44100;

// Machines humming where they stand and walkers chopping as they go, heard through the game's groups; each frame
// also mixes its share of the sound.
void FrameOfSound(benchmark::State& state)
{
    // OpenAL Soft reads this variable when it starts, so it is set before the audio is first used;
    // with it no sound hardware is needed.
    setenv("ALSOFT_DRIVERS", "none", 1);
    if (!Audio::UseLoopback(Rate)) {
        state.SkipWithError("no loopback device");
        return;
    }
    std::vector<std::int16_t> samples(Rate);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(4000 * std::sin(0.06 * static_cast<double>(i)));
    const auto hum = std::make_shared<AudioClip>(std::move(samples), Rate);
    const auto mixer = AudioMixer::Make({{"Master"}, {"Sound", "Master"}}, {{"SoundVolume", "Sound"}});

    Node::Create("listener").AddComponent<AudioListener>();
    for (int i = 0; i < state.range(0); ++i) {
        Node& node = Node::Create("machine");
        // Eight to a row, 3 apart: source 13 stands in column 5 of row 1, at (15, 0, 3).
        const int column = i % 8;
        const int row = i / 8;
        node.SetPosition({static_cast<float>(column) * 3, 0, static_cast<float>(row) * 3});
        if (i % 2 == 0)
            Tweens::Move(node, node.position() + Vec3(0, 0, 10), 2).SetLoops(Tween::Endless, Loop::Yoyo);
        AudioSource& source = node.AddComponent<AudioSource>();
        source.SetClip(hum);
        source.SetLoop(true);
        source.SetPositional(true);
        source.SetDistances(8, 16);
        source.SetOutputGroup(mixer->groups().at(1));
        source.Play();
    }
    // Two floats for each sample time. The cast drops any part of a sample before the doubling, so
    // the size stays even.
    std::vector<float> frames(2 * static_cast<std::size_t>(Rate * Time::FixedStep));
    for (int warmUp = 0; warmUp < 50; ++warmUp) {
        Runtime::Step(Time::FixedStep);
        Audio::RenderLoopback(frames);
    }

    std::uint64_t allocations = 0;
    int frame = 0;
    for ([[maybe_unused]] const auto iteration : state) {
        const std::uint64_t before = Bench::AllocationCount();
        // Runs from -1 down to -19 and then to 0, so no two frames in a row set the same volume.
        mixer->SetFloat("SoundVolume", -static_cast<float>(++frame % 20));
        Runtime::Step(Time::FixedStep);
        Audio::RenderLoopback(frames);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    Base::ResetStatics();
}

BENCHMARK(FrameOfSound)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Engine
