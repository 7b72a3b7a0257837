/*
 * Turns short YAML recipes into samples and judges them by measured numbers instead of stored
 * audio: length, steps between samples, level and peak. The loop tests pass their samples through
 * Measure and accept a seam whose jump is about as small as those inside the sound. The music also
 * goes through ClipData into an AudioClip, and the last test checks the cause carried by each
 * ContentError.
 */
#include "pack/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Pack {
namespace {

Value Recipe(std::string_view yaml)
{
    return ReadYaml(yaml, "audio/test.yaml");
}

// The largest step between neighbouring samples, within the sound and across its seam.
struct Steps {
    float within = 0;
    float seam = 0;
};

// The samples must not be empty, since the first and last are read unconditionally. A single
// sample leaves both steps at 0.
Steps Measure(const Samples& samples)
{
    Steps steps;
    for (std::size_t i = 1; i < samples.size(); ++i)
        steps.within = std::max(steps.within, std::abs(samples[i] - samples[i - 1]));
    steps.seam = std::abs(samples.front() - samples.back());
    return steps;
}

TEST(SoundTest, ALoopedSoundRunsOnAcrossItsSeam)
{
    const Samples hum = SynthesizeSound(Recipe(R"(
length: 1.3
loop: true
layers:
  - {wave: saw, pitch: 55, volume: 0.5, lowpass: 400, start: 0.2}
  - {wave: noise, volume: 0.1, lowpass: 800}
)"));
    ASSERT_EQ(hum.size(), static_cast<std::size_t>(1.3 * SoundRate));
    const Steps steps = Measure(hum);
    // Without this, pure silence would pass the seam check below, as 0 <= 0.
    EXPECT_GT(steps.within, 0);
    EXPECT_LE(steps.seam, steps.within * 1.01f);
}

// Layers without an envelope hold their level, and those that fill a loop are cycles of it whatever their pitch: the
// hum neither dies away nor jumps where it starts again.
TEST(SoundTest, ASteadyLoopHoldsItsLevelAcrossItsSeam)
{
    const Samples hum = SynthesizeSound(Recipe(R"(
length: 1.3
loop: true
layers:
  - {wave: saw, pitch: 57.3, volume: 0.5, lowpass: 320}
  - {wave: sine, pitch: 113, volume: 0.3, wobble: 0.7}
  - {wave: noise, volume: 0.08, lowpass: 900, highpass: 200}
)"));
    const Steps steps = Measure(hum);
    EXPECT_LE(steps.seam, steps.within);
    // Mean power over a tenth of a second, in decibels. The window must fit: `from` may be at most
    // size() - SoundRate / 10, which is the start used for the end of the loop.
    const auto level = [&](std::size_t from) {
        double energy = 0;
        const std::size_t window = SoundRate / 10;
        for (std::size_t i = from; i < from + window; ++i)
            energy += static_cast<double>(hum[i]) * hum[i];
        return 10 * std::log10(energy / static_cast<double>(window));
    };
    const double start = level(0);
    // The two tones beat a little.
    EXPECT_NEAR(level(hum.size() - SoundRate / 10), start, 2);
    // A difference of 2 dB is a factor of about 1.26 in amplitude.
    EXPECT_NEAR(level(hum.size() / 2), start, 2);
}

TEST(SoundTest, AShortSoundEndsInSilence)
{
    const Samples chop =
        SynthesizeSound(Recipe("{length: 0.3, layers: [{wave: square, pitch: 200, to: 80, envelope: {decay: 0.5}}]}"));
    EXPECT_EQ(chop.back(), 0);
    EXPECT_GT(*std::ranges::max_element(chop), 0.5f);
}

TEST(SoundTest, TheMusicLastsItsBeatsAndLoopsWithoutAClick)
{
    const Samples music = SynthesizeMusic(Recipe(R"(
tempo: 96
beats: 48
voices:
  - {instrument: pad, volume: 0.3, notes: "C3+G3:16 A2+E3:16 F2+C3:16"}
  - {instrument: pluck, notes: "C5 E5 G5 E5 . . D5:2 C5:8 .:32"}
  - {instrument: bell, volume: 0.2, notes: ".:46 G5:2"}
  - {instrument: bass, notes: "C2:8 A1:8 F1:8 C2:8 A1:8 F1:8"}
)"));
    // 48 beats at 96 a minute last 48 * 60 / 96 = 30 seconds. The bell rests for 46 beats and
    // sounds for 2, so its note reaches right up to the seam.
    EXPECT_NEAR(static_cast<double>(music.size()) / SoundRate, 48 * 60.0 / 96, 1e-3);
    const Steps steps = Measure(music);
    EXPECT_LE(steps.seam, steps.within);

    const Engine::Data data = ClipData(music, 0.5f);
    Engine::AudioClip clip;
    // FromData needs a source, but a clip should look nothing up in it: asking for the registry
    // throws.
    struct NoAssets final : Engine::AssetSource {
        const Engine::Registry& registry() const override { throw std::logic_error("unused"); }
        std::shared_ptr<Engine::Asset> Find(std::string_view) override { return nullptr; }
    } source;
    clip.FromData(data, source);
    EXPECT_EQ(clip.rate(), SoundRate);
    int loudest = 0;
    for (const std::int16_t sample : clip.samples())
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    // Half of full scale is 16383.5, so peaks from 16382 to 16385 pass.
    EXPECT_NEAR(loudest, 0.5 * 32767, 2);
}

TEST(SoundTest, FaultyRecipesSayWhatIsWrong)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{length: 1, layers: [{wave: hiss}]}", "a wave is sine"},
        {"{length: 1, layers: [{pich: 3}]}", "'pich' is no key of a layer"},
        {"{length: 0, layers: [{}]}", "more than 0"},
        {"{beats: 4, voices: [{notes: \"H4\"}]}", "'H4' is no note"},
        {"{beats: 4, voices: [{notes: \"C4:5\"}]}", "longer than the score's 4 beats"},
    };
    for (const auto& [yaml, fault] : cases) {
        // Read outside the try, so that a ContentError from the reading itself can't pass for the
        // expected fault.
        const Value recipe = Recipe(yaml);
        try {
            if (recipe.Has("beats"))
                SynthesizeMusic(recipe);
            else
                SynthesizeSound(recipe);
            // Reached only if nothing was thrown. It doesn't stop the test, so the remaining cases
            // still run.
            ADD_FAILURE() << yaml;
        } catch (const ContentError& error) {
            EXPECT_NE(error.cause().find(fault), std::string::npos) << error.cause();
        }
    }
}

} // namespace
} // namespace Pack
