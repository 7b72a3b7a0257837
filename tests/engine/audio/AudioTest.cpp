/*
 * Plays sources through a loopback output and measures the rendered samples, so volumes,
 * distances, panning and timing are tested by what would be heard. A test sets up a source, starts
 * it, then alternates engine frames, which pass settings on, with rendering, which moves the sound
 * forward. Most results are ratios to a level measured earlier in the same test, not absolute
 * levels. Further tests run on the silent output, where sources only keep time, and the last group
 * loads mixers and sources from bundles and needs no sound at all.
 */
#include <AL/al.h>
#include <gtest/gtest.h>
#include <zip.h>

#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Template.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

constexpr int Rate = 44100;

// A tone at a quarter of full scale.
std::shared_ptr<AudioClip> Tone(float seconds, int channels = 1)
{
    const auto frames = static_cast<std::size_t>(seconds * Rate);
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t frame = i / static_cast<std::size_t>(channels);
        // At 441 Hz and 44100 frames a second a period is exactly 100 frames. A tone of one second
        // therefore holds 441 whole periods and loops without a click.
        const double phase = 2 * 3.14159265358979 * 441 * static_cast<double>(frame) / Rate;
        samples[i] = static_cast<std::int16_t>(8192 * std::sin(phase));
    }
    return std::make_shared<AudioClip>(std::move(samples), Rate, channels);
}

std::shared_ptr<AudioMixer> GameMixer()
{
    return AudioMixer::Make({{"Master"}, {"Sound", "Master"}, {"Music", "Master"}},
                            {{"MasterVolume", "Master"}, {"SoundVolume", "Sound"}, {"MusicVolume", "Music"}});
}

struct Loudness {
    double left;
    double right;

    // Averages the power of the two channels, not their levels: 0.3 and 0.4 give the root of (0.09
    // + 0.16) / 2, about 0.354. Equal channels give their common level.
    double both() const { return std::sqrt((left * left + right * right) / 2); }
};

class AudioTest : public Testing::EngineTest {
protected:
    // The listener and the tone are members, so both exist before this body runs. Tests that need
    // the silent output must not use this fixture, since it always asks for the loopback.
    AudioTest()
    {
        EXPECT_TRUE(Audio::UseLoopback(Rate));
        listener.AddComponent<AudioListener>();
    }

    // Nothing that the sources asked of the library was refused.
    void TearDown() override { EXPECT_EQ(alGetError(), AL_NO_ERROR); }

    // Runs a frame, so that the sources follow their settings and nodes, lets the library's own smoothing settle, and
    // measures the next tenth of a second.
    static Loudness Listen()
    {
        RunFrames();
        // Rendered only to be thrown away. Without it the measurement would include the glide from
        // the old gain to the new one. A call to Listen thus moves playback on by 0.15 seconds in
        // all, which matters for short clips.
        Render(0.05);
        const std::vector<float> frames = Render(0.1);
        double left = 0;
        double right = 0;
        // Left and right samples alternate, so the index moves by two. The 4410 frames cover about
        // 44 periods of the tone, enough for the result to hardly depend on the phase at which the
        // measurement starts.
        for (std::size_t i = 0; i < frames.size(); i += 2) {
            left += frames[i] * frames[i];
            right += frames[i + 1] * frames[i + 1];
        }
        const std::size_t pairs = frames.size() / 2;
        const double count = static_cast<double>(pairs);
        return {std::sqrt(left / count), std::sqrt(right / count)};
    }

    static std::vector<float> Render(double seconds)
    {
        // Two floats a frame, as the output is stereo: 0.1 seconds give 4410 frames and 8820
        // floats.
        std::vector<float> frames(2 * static_cast<std::size_t>(seconds * Rate));
        Audio::RenderLoopback(frames);
        return frames;
    }

    // Gives back a source that loops but does not play yet. Tests that need an end must switch the
    // loop off, and each must call Play itself.
    static AudioSource& Source(const std::shared_ptr<const AudioClip>& clip, Vec3 at = Vec3(0))
    {
        AudioSource& source = Node::Create("source").AddComponent<AudioSource>();
        source.node().SetPosition(at);
        source.SetClip(clip);
        source.SetLoop(true);
        return source;
    }

    Node& listener = Node::Create("listener");
    const std::shared_ptr<AudioClip> tone = Tone(1);
};

TEST_F(AudioTest, WhatIsHeardFollowsTheGroupVolumes)
{
    const auto mixer = GameMixer();
    AudioSource& sound = Source(tone);
    sound.SetOutputGroup(mixer->FindMatchingGroups("Master/Sound").at(0));
    sound.Play();
    const double full = Listen().both();
    ASSERT_GT(full, 0.05);

    // A gain is 10^(dB / 20), so -20 dB is a factor of 0.1. The master's -6 dB, about 0.501,
    // multiplies it to 0.05, and the source's own volume of 0.5 halves that to 0.025.
    EXPECT_TRUE(mixer->SetFloat("SoundVolume", -20));
    EXPECT_NEAR(Listen().both() / full, 0.1, 0.005);
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -6));
    EXPECT_NEAR(Listen().both() / full, 0.05, 0.003);
    sound.SetVolume(0.5f);
    EXPECT_NEAR(Listen().both() / full, 0.025, 0.002);
    EXPECT_TRUE(mixer->SetFloat("SoundVolume", AudioMixer::SilentDecibels));
    EXPECT_LT(Listen().both(), 1e-4);

    // Music is left alone, all but the master.
    AudioSource& music = Source(tone);
    music.SetOutputGroup(mixer->FindMatchingGroups("Master/Music").at(0));
    music.Play();
    // The first source still plays, but its group is silent and adds nothing. What remains is the
    // music at the master's -6 dB, about half of full.
    EXPECT_NEAR(Listen().both() / full, 0.5, 0.02);
    // No parameter has this name. The call reports that by its result alone and logs no error.
    EXPECT_FALSE(mixer->SetFloat("Loudness", 0));
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(AudioTest, PositionalSoundFadesLinearlyBetweenItsDistancesAndComesFromItsSide)
{
    AudioSource& source = Source(tone, {0, 0, 2});
    source.SetPositional(true);
    source.SetDistances(2, 12);
    source.Play();
    const double near = Listen().both();
    ASSERT_GT(near, 0.05);

    // Between the two distances the share is (12 - d) / (12 - 2): 4.5 gives 0.75 and 11 gives 0.1.
    // Nearer than 2 it stays 1, and from 12 on it stays 0.
    const std::pair<float, double> distances[] = {{1, 1}, {4.5f, 0.75}, {7, 0.5}, {11, 0.1}, {12, 0}, {40, 0}};
    for (const auto& [distance, share] : distances) {
        source.node().SetPosition({0, 0, distance});
        EXPECT_NEAR(Listen().both() / near, share, 0.01) << distance;
    }

    // The listener may move instead, and turn.
    source.node().SetPosition({0, 0, 12});
    // The source is at 12 and the listener at 5, so 7 units lie between them, and the share is
    // again (12 - 7) / 10 = 0.5.
    listener.SetPosition({0, 0, 5});
    EXPECT_NEAR(Listen().both() / near, 0.5, 0.01);
    listener.SetPosition(Vec3(0));
    source.node().SetPosition({5, 0, 0});
    const Loudness right = Listen();
    EXPECT_GT(right.right, 2 * right.left) << "+x is to the right of a listener facing +z";
    // Half a turn about y puts +x on the listener's left, so the louder channel must change sides.
    listener.SetEulerAngles({0, 180, 0});
    const Loudness behind = Listen();
    EXPECT_GT(behind.left, 2 * behind.right);

    // A flat source ignores distance.
    source.SetPositional(false);
    // The source is still 5 units away, where a positional one would have a share of 0.7.
    EXPECT_NEAR(Listen().both() / near, 1, 0.01);
}

TEST_F(AudioTest, PlaysPausesLoopsAndShootsOnce)
{
    const auto blip = Tone(0.1f);
    AudioSource& source = Source(blip);
    source.SetLoop(false);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // Longer than the clip's 0.1 seconds. No engine frame runs before the next check, so the end
    // must show in the source's state without one.
    Render(0.15);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Listen().both(), 1e-4);

    source.SetLoop(true);
    source.Play();
    // Three and a half times through the clip, so a loop that failed to restart would have ended
    // by now.
    Render(0.35);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(Listen().both(), 0.05);
    source.Pause();
    EXPECT_TRUE(source.isPaused());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Listen().both(), 1e-4);
    source.UnPause();
    EXPECT_GT(Listen().both(), 0.05);

    source.Stop();
    source.SetLoop(false);
    source.SetPitch(2);
    source.Play();
    // At pitch 2 the 0.1 second clip takes 0.05 seconds, so 0.06 is enough only if the pitch is
    // applied.
    Render(0.06);
    EXPECT_FALSE(source.isPlaying()) << "twice as fast, it is over in half the time";

    // A one-shot plays over a stopped source, and its voice comes back when it is over.
    source.PlayOneShot(tone, 0.5f);
    EXPECT_GT(Listen().both(), 0.05);
    Render(1);
    EXPECT_LT(Listen().both(), 1e-4);
    // Playing a disabled source is ignored with one line in the log, which is not of error level.
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(m_Log.Count("cannot play while disabled"), 1);
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(AudioTest, DestroyingASourceOrItsClipLeavesTheDeviceSound)
{
    // The test keeps no reference to these clips, and each round starts two voices. Voices or
    // buffers that were not given back would pile up over the rounds and could leave none for the
    // last source.
    for (int round = 0; round < 100; ++round) {
        AudioSource& source = Source(Tone(0.01f));
        source.Play();
        source.PlayOneShot(Tone(0.01f));
        source.node().Destroy();
        RunFrames();
    }
    AudioSource& last = Source(tone);
    last.Play();
    EXPECT_GT(Listen().both(), 0.05) << "no voice or buffer was lost on the way";

    // A new output ends what played on the old one, and plays what comes next.
    Audio::UseSilence();
    // Exactly zero, not just quiet, because nothing is mixed on the silent output.
    EXPECT_EQ(Listen().both(), 0);
    EXPECT_TRUE(last.isPlaying()) << "silence keeps the time";
    EXPECT_TRUE(Audio::UseLoopback(Rate));
    // Switching the output does not resume the sound by itself here; the source is started again.
    last.Play();
    EXPECT_GT(Listen().both(), 0.05);
    EXPECT_EQ(m_Log.lines(), std::vector<std::string>());
}

// Loud voices that start in one frame over a loop are turned down together, so that the mix stays 1 dB under full
// scale; once they are over, the loop comes back to its own level.
TEST_F(AudioTest, VoicesThatStartTogetherStayUnderTheCeiling)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(0.3 * Rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        // A cosine starts at its peak, so the loudest moments of all the copies fall on the same
        // first sample. The decay leaves about 3 % of the level after 0.3 seconds.
        samples[i] = static_cast<std::int16_t>(32767 * std::exp(-12 * t) * std::cos(2 * 3.14159265358979 * 180 * t));
    }
    const auto thump = std::make_shared<AudioClip>(std::move(samples), Rate);
    AudioSource& loop = Source(tone);
    loop.Play();
    const double alone = Listen().both();

    std::vector<AudioSource*> thumps;
    for (int i = 0; i < 3; ++i)
        thumps.push_back(&Source(thump));
    thumps.push_back(&Source(thump, {2, 0, 0}));
    thumps.back()->SetPositional(true);
    // At 2 units it is nearer than the minimum distance of 3, so distance takes nothing off its
    // level.
    thumps.back()->SetDistances(3, 15);
    for (AudioSource* source : thumps) {
        source->SetLoop(false);
        source->Play();
    }
    // The fifth copy comes from a source that is already playing, so one-shot voices must count
    // towards the mix as well.
    thumps.front()->PlayOneShot(thump);
    float peak = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Rendering comes before the frame, so the first block, where the thumps peak, is measured
        // before any engine frame has run since they started.
        for (const float sample : Render(1.0 / 60))
            peak = std::max(peak, std::abs(sample));
        RunFrames();
    }
    // The lower bound keeps the test from passing on silence or on a mix turned down far too much.
    // The upper bound is 10^(-1/20), about 0.891.
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, std::pow(10.0f, -1.0f / 20)) << "together they would reach 3.5";

    // The thumps ended within the second rendered above. This further half second gives the
    // reduced level time to rise before it is compared.
    for (int frame = 0; frame < 30; ++frame) {
        Render(1.0 / 60);
        RunFrames();
    }
    EXPECT_NEAR(Listen().both() / alone, 1, 0.01);
}

using SilentAudioTest = Testing::EngineTest;

// Time is counted by the engine's frames. The second spent paused is left out, so 0.5 and 0.4 make
// 0.9, and another 0.2 passes the end of the one second clip and stops the source.
TEST_F(SilentAudioTest, SourcesKeepTimeWithoutADevice)
{
    AudioSource& source = Node::Create("source").AddComponent<AudioSource>();
    source.SetClip(Tone(1));
    source.Play();
    RunSeconds(0.5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
    source.Pause();
    RunSeconds(1);
    source.UnPause();
    RunSeconds(0.4);
    EXPECT_NEAR(source.time(), 0.9f, 1e-3f);
    RunSeconds(0.2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_EQ(m_Log.lines(), std::vector<std::string>());
}

TEST_F(SilentAudioTest, WithoutASystemDeviceOneLineSaysSo)
{
    m_Log.Clear();
    EXPECT_FALSE(Audio::UseSystemDevice()) << "the tests hide the system's devices";
    AudioSource& source = Node::Create("source").AddComponent<AudioSource>();
    source.SetClip(Tone(0.1f));
    source.Play();
    source.PlayOneShot(source.clip());
    RunFrames(3);
    // The line comes from the failed request for a device. Starting a source, firing a one-shot
    // and running frames on the silent output must add nothing to it.
    EXPECT_EQ(m_Log.lines().size(), 1u);
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_TRUE(source.isPlaying());

    // A refused rate leaves the current output in place instead of half switching to a new one.
    EXPECT_FALSE(Audio::UseLoopback(-5));
    EXPECT_TRUE(m_Log.Contains("cannot mix -5 frames"));
    EXPECT_TRUE(Audio::isSilent());
}

class MixerTest : public Testing::EngineTest {
protected:
    static std::shared_ptr<Bundle> Pack(const std::vector<std::pair<std::string, Data>>& mixers)
    {
        BundleWriter writer("audio/mixers");
        for (const auto& [name, data] : mixers)
            writer.Add(name, "AudioMixer", data);
        return Bundle::FromBytes(writer.Finish(), "test");
    }

    // An empty parent marks the root group.
    static Data Group(std::string_view name, std::string_view parent = {}, float volume = 0)
    {
        return Data::Map{{"name", name}, {"parent", parent}, {"volume", volume}};
    }

    static Data Parameter(std::string_view name, std::string_view group)
    {
        return Data::Map{{"name", name}, {"group", group}};
    }
};

TEST_F(MixerTest, GameMixerComesFromTheBuiltInResources)
{
    BundleWriter writer("builtin");
    writer.Add(
        "AudioMixer", "AudioMixer",
        Data::Map{{"groups", Data::List{Group("Master"), Group("Sound", "Master"), Group("Music", "Master", -6)}},
                  {"parameters", Data::List{Parameter("SoundVolume", "Sound"), Parameter("MusicVolume", "Music")}}});
    const Bytes bytes = writer.Finish();
    zip_t* zip = zip_open(Paths::packageFile().c_str(), ZIP_CREATE, nullptr);
    // The final 0 tells libzip not to take over the buffer, and the data is read only when the
    // archive is closed. The bytes must therefore stay alive until zip_close returns.
    zip_file_add(zip, "assets/builtin", zip_source_buffer(zip, bytes.data(), bytes.size(), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);

    const auto mixer = Resources::Load<AudioMixer>(AudioMixer::ResourcePath);
    ASSERT_TRUE(mixer);
    // A path finds the group itself and those below it. It must match whole names, so "Mas" finds
    // nothing.
    const auto all = mixer->FindMatchingGroups("Master");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->path(), "Master/Music");
    EXPECT_EQ(mixer->FindMatchingGroups("Master/Sound").size(), 1u);
    EXPECT_EQ(mixer->FindMatchingGroups("Mas").size(), 0u);
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -6);
    EXPECT_FLOAT_EQ(all[2]->gain(), GainOf(-6));

    // Values under the floor are raised to it, and at the floor the gain is exactly 0, not merely
    // small.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -200));
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), AudioMixer::SilentDecibels);
    EXPECT_EQ(all[2]->gain(), 0);
    // A value that is not a number is refused. "Music" names a group, and parameters are looked up
    // only by their own names.
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
    EXPECT_FALSE(mixer->GetFloat("Music"));
    EXPECT_FLOAT_EQ(GainOf(-20), 0.1f);
    EXPECT_EQ(GainOf(0), 1);
}

TEST_F(MixerTest, UnsoundMixerFailsToLoadWithALine)
{
    const Data master = Group("Master");
    // Each entry after the first breaks one rule. In "forward" the parent exists but is listed
    // after its child, so parents must come first. In "adopted" the root names a parent, "wild"
    // has an infinite volume, "lost" has a parameter for a group that is not there, and "echo" has
    // two parameters of one name. The first entry shows that parameters may be left out.
    const std::vector<std::pair<std::string, Data>> mixers{
        {"sound", Data::Map{{"groups", Data::List{master, Group("Sound", "Master")}}}},
        {"empty", Data::Map{}},
        {"orphan", Data::Map{{"groups", Data::List{master, Group("Sound", "Nowhere")}}}},
        {"forward", Data::Map{{"groups", Data::List{master, Group("Sound", "Music"), Group("Music", "Master")}}}},
        {"twice", Data::Map{{"groups", Data::List{master, Group("Master", "Master")}}}},
        {"unnamed", Data::Map{{"groups", Data::List{master, Group("", "Master")}}}},
        {"adopted", Data::Map{{"groups", Data::List{Group("Master", "Above")}}}},
        {"wild", Data::Map{{"groups", Data::List{Group("Master", "", std::numeric_limits<float>::infinity())}}}},
        {"lost", Data::Map{{"groups", Data::List{master}}, {"parameters", Data::List{Parameter("V", "Sound")}}}},
        {"echo", Data::Map{{"groups", Data::List{master}},
                           {"parameters", Data::List{Parameter("V", "Master"), Parameter("V", "Master")}}}},
    };
    const auto bundle = Pack(mixers);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Load<AudioMixer>("sound"));
    for (const auto& [name, data] : std::span(mixers).subspan(1)) {
        m_Log.Clear();
        EXPECT_FALSE(bundle->Load(name)) << name;
        EXPECT_EQ(m_Log.errors().size(), 1u) << name;
    }
}

TEST_F(MixerTest, SourceComesFromATemplateWithItsClip)
{
    Data source = Data::Map{{"class", "AudioSource"}};
    // The clip is given by its name in the same bundle, and the volume of 3 is out of range on
    // purpose.
    source.Set("fields",
               Data::Map{{"clip", "Hum"}, {"loop", true}, {"positional", true}, {"maxDistance", 16}, {"volume", 3}});
    BundleWriter writer("prefab/machine");
    writer.Add("Hum", *Tone(0.5f));
    writer.Add("Machine", "Template",
               Data::Map{{"nodes", Data::List{Data::Map{{"name", "Machine"}, {"components", Data::List{source}}}}}});
    const auto bundle = Bundle::FromBytes(writer.Finish(), "test");
    ASSERT_TRUE(bundle);
    Node& machine = bundle->Load<Template>("machine")->Instantiate();
    const AudioSource& loaded = *machine.GetComponent<AudioSource>();
    // Compares pointers: the source must share the clip that the bundle hands out, not hold a
    // copy.
    EXPECT_EQ(loaded.clip(), bundle->Load<AudioClip>("hum"));
    EXPECT_TRUE(loaded.loop());
    EXPECT_TRUE(loaded.isPositional());
    EXPECT_EQ(loaded.maxDistance(), 16);
    // The stored 3 was limited to 1 on loading.
    EXPECT_EQ(loaded.volume(), 1);
}

} // namespace
} // namespace Engine
