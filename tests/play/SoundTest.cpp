#include "engine/assets/Bundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/Controls.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "play/support/Autoplay.h"
#include "play/support/PlayGame.h"
#include "play/support/SoundMeter.h"
#include "play/support/Yard.h"
#include "shell/audio/AudioModule.h"
#include "shell/audio/AudioUnit.h"
#include "support/Paths.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Brell::AudioID::AUDIO_CHOP;
using Brell::AudioID::AUDIO_MACHINE1;
using Brell::AudioID::AUDIO_PRIZE;
using Brell::AudioID::AUDIO_TREE_FALL;
using Brell::AudioID::BGM;
using Brell::AudioID::BTN;

// What the mix may reach: 1 dB under full scale.
const float Ceiling = std::pow(10.0f, -1.0f / 20);
constexpr int Rate = 44100;

std::vector<float> SamplesOf(const Engine::AudioClip& clip)
{
    std::vector<float> samples;
    for (const std::int16_t sample : clip.samples())
        samples.push_back(static_cast<float>(sample) / 32767);
    return samples;
}

// The mean level of a stretch of samples, in decibels of full scale.
double Level(std::span<const float> samples)
{
    double energy = 0;
    for (const float sample : samples)
        energy += static_cast<double>(sample) * sample;
    return 10 * std::log10(std::max(energy / static_cast<double>(samples.size()), 1e-12));
}

// The game's clips, read from the package as the game reads them.
class PackagedClipsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Play::Options options;
        options.packageFile = Testing::ProgramPath("assets.zip");
        m_Game = std::make_unique<Play::PlayGame>(options);
        std::string why;
        ASSERT_TRUE(m_Game->Launch(why)) << why;
        m_Clips = Engine::Bundle::Open(Engine::Paths::streamingFolder() + "/audio/clips");
    }
    void TearDown() override
    {
        m_Clips.reset();
        m_Game.reset();
    }

    std::shared_ptr<const Engine::AudioClip> Clip(std::string_view name) const
    {
        return m_Clips ? m_Clips->Load<Engine::AudioClip>(name) : nullptr;
    }

    static double MomentaryMax(std::span<const float> samples, int rate)
    {
        Play::SoundMeter meter(rate, 1);
        meter.Add(samples);
        // A sound shorter than a block is measured with silence after it.
        meter.Add(std::vector<float>(static_cast<std::size_t>(rate * 4 / 10), 0.0f));
        return meter.momentaryMax();
    }

    std::unique_ptr<Play::PlayGame> m_Game;
    std::shared_ptr<Engine::Bundle> m_Clips;
};

// A loop meets its own start without a click: the step between its last sample and its first is no larger than the
// steps beside them. The music lasts at least 30 s, and the hum is a steady sound whose level across the seam steps no
// more than anywhere within, not a beat that dies away.
TEST_F(PackagedClipsTest, LoopsMeetTheirStartWithoutAJump)
{
    for (const std::string_view name : {BGM, AUDIO_MACHINE1}) {
        const auto clip = Clip(name);
        ASSERT_NE(clip, nullptr) << name;
        const std::vector<float> samples = SamplesOf(*clip);
        const auto window = static_cast<std::size_t>(clip->rate() / 20);
        ASSERT_GT(samples.size(), 4 * window) << name;
        const std::span<const float> all(samples);
        float beside = 0;
        for (std::size_t i = 1; i < window; ++i) {
            beside = std::max(beside, std::abs(samples[i] - samples[i - 1]));
            beside = std::max(beside, std::abs(samples[samples.size() - i] - samples[samples.size() - i - 1]));
        }
        EXPECT_LE(std::abs(samples.front() - samples.back()), beside)
            << name << " ends on " << samples.back() << " and starts on " << samples.front();

        std::vector<double> levels;
        for (std::size_t at = 0; at + window <= samples.size(); at += window)
            levels.push_back(Level(all.subspan(at, window)));
        double within = 0;
        for (std::size_t i = 1; i < levels.size(); ++i)
            within = std::max(within, std::abs(levels[i] - levels[i - 1]));
        const double first = Level(all.first(window));
        const double last = Level(all.last(window));
        const auto [quietest, loudest] = std::ranges::minmax(levels);
        RecordProperty(std::string(name), fmt::format("last 50 ms {:.1f} dB, first {:.1f} dB, from {:.1f} to {:.1f} dB",
                                                      last, first, loudest, quietest));
        if (name == BGM) {
            EXPECT_GE(clip->length(), 30) << name;
            continue;
        }
        EXPECT_LE(std::abs(first - last), std::max(within, 1.0))
            << name << " ends at " << last << " dB and starts again at " << first << " dB";
        EXPECT_LE(loudest - quietest, 3) << "the hum runs from " << loudest << " to " << quietest << " dB";
    }
}

// The effects sit clearly above the music: the loudest 400 ms of each, heard from close by, is well above the music
// as a whole.
TEST_F(PackagedClipsTest, EffectsSitClearlyAboveTheMusic)
{
    const auto music = Clip(BGM);
    ASSERT_NE(music, nullptr);
    Play::SoundMeter meter(music->rate(), 1);
    meter.Add(SamplesOf(*music));
    const double musicLoudness = meter.integratedLoudness();
    constexpr double Above = 8;
    for (const std::string_view name : {AUDIO_CHOP, AUDIO_TREE_FALL, AUDIO_PRIZE}) {
        const auto clip = Clip(name);
        ASSERT_NE(clip, nullptr) << name;
        const double loudest = MomentaryMax(SamplesOf(*clip), clip->rate());
        RecordProperty(std::string(name),
                       fmt::format("{:.1f} LUFS in its loudest 400 ms, the music {:.1f} LUFS", loudest, musicLoudness));
        EXPECT_GE(loudest, musicLoudness + Above)
            << name << "'s loudest 400 ms is " << loudest << " LUFS and the music " << musicLoudness << " LUFS";
    }
}

// The click that is playing now and started after the unit `after`; 0 when none.
int ClickAfter(int after)
{
    constexpr int Scanned = 100000;
    for (int id = after + 1; id < after + Scanned; ++id) {
        if (const auto unit = Brell::AudioUnit::GetAudioUnitByID(id); unit && unit->audioName() == BTN)
            return id;
    }
    return 0;
}

// Every button of the HUD that takes a tap clicks, and so does the way out of each screen it opens.
TEST(ButtonClickTest, TheHudsButtonsAndTheWaysOutOfTheirScreensClick)
{
    Play::Options options;
    options.packageFile = Testing::ProgramPath("assets.zip");
    Play::PlayGame game(options);
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Wait(2);
    int last = 0;
    int buttons = 0;
    for (const std::string& path : game.Tappable()) {
        const Engine::Node* node = Engine::Scenes::Find(path);
        const auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        if (!button || !button->IsInteractable())
            continue;
        ++buttons;
        ASSERT_TRUE(game.Tap(path, why)) << why;
        const int click = ClickAfter(last);
        EXPECT_GT(click, 0) << path << " gave no click";
        last = std::max(last, click);
        game.Wait(0.5);
        for (const std::string& exit : game.Tappable()) {
            if (!exit.ends_with("/Close") || !Engine::Scenes::Find(exit))
                continue;
            ASSERT_TRUE(game.Tap(exit, why)) << why;
            const int closed = ClickAfter(last);
            EXPECT_GT(closed, 0) << exit << " gave no click";
            last = std::max(last, closed);
            game.Wait(0.5);
            break;
        }
        ASSERT_TRUE(game.LeaveScreens(why)) << why;
        game.Wait(0.5);
    }
    EXPECT_GE(buttons, 2);
}

// What a player hears, measured as the game mixes it.
class MixTest : public testing::Test {
protected:
    Play::Options Options(Play::SoundMeter& meter) const
    {
        Play::Options options;
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.seed = 0;
        options.soundRate = Rate;
        options.onSound = [&meter](std::span<const float> samples) { meter.Add(samples); };
        return options;
    }

    static std::string Report(const Play::SoundMeter& meter)
    {
        return fmt::format("{:.0f} s: peak {:.2f} dBFS at {:.2f} s, {} samples over -1 dBFS, {:.1f} LUFS",
                           meter.seconds(), Play::SoundMeter::Decibels(meter.peak()), meter.peakAt(), meter.over(),
                           meter.integratedLoudness());
    }
};

// The first ten minutes of a new game, the player's chops among the lumberjack's, keep 1 dB of headroom.
TEST_F(MixTest, TheFirstTenMinutesKeepHeadroom)
{
    Play::SoundMeter meter(Rate, 2, Ceiling);
    Play::PlayGame game(Options(meter));
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    ASSERT_TRUE(Play::Autoplay(game, 10 * 60, why)) << why;
    EXPECT_EQ(meter.over(), 0) << Report(meter);
    EXPECT_GT(meter.integratedLoudness(), -40) << Report(meter);
    RecordProperty("mix", Report(meter));
}

// An hour of the built yard, every machine running, keeps 1 dB of headroom. About 40 s in release.
TEST_F(MixTest, AnHourOfTheBuiltYardKeepsHeadroom)
{
    Play::SoundMeter meter(Rate, 2, Ceiling);
    Play::PlayGame game(Options(meter));
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    ASSERT_TRUE(Play::BuildWholeYard(game, why)) << why;
    game.Wait(60 * 60);
    EXPECT_EQ(meter.over(), 0) << Report(meter);
    EXPECT_GT(meter.integratedLoudness(), -40) << Report(meter);
    RecordProperty("mix", Report(meter));
}

} // namespace
