/*
 * Runs the audio module against a real bundle of short silent clips and a three-group mixer,
 * advancing time by frames. The fixture writes the bundle and its list, provides the mixer and
 * then starts the modules, so loading takes its normal path. Tests hold sounds by id and look up
 * the unit behind an id; a null unit means that the sound has ended and been released. The last
 * part clicks a button node and looks for the sound by name.
 */
#include "engine/assets/BundleFile.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Preferences.h"
#include "foundation/timing/ScheduleModule.h"
#include "pack/BundleList.h"
#include "shell/audio/AudioModule.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResStrategyModule.h"
#include "shell/support/ResWorld.h"

using namespace Brell;

namespace {

// The audio module over a bundle of one-second clips and the game's mixer.
class AudioTest : public Testing::ResWorld {
protected:
    // Must match the clip made in WriteClips, since the tests derive their waiting times from it.
    static constexpr double ClipSeconds = 1.0;

    // The clips and the mixer have to be in place before the modules start and look for them.
    void SetUp() override
    {
        WriteClips({"bgm_forest", "fall2", "audio_win1", "audio_machine1"});
        Engine::Resources::Provide(
            Engine::AudioMixer::ResourcePath,
            Engine::AudioMixer::Make({{"Master", "", 0}, {"Sound", "Master", 0}, {"Music", "Master", 0}},
                                     {{"SoundVolume", "Sound"}, {"MusicVolume", "Music"}}));
        StartAudio();
    }

    // Writes both the bundle and the list that names its assets; a clip missing from either could
    // not be loaded by name.
    void WriteClips(const std::vector<std::string>& names)
    {
        Engine::BundleWriter writer("audio/clips");
        Pack::BundleInfo info{"audio/clips", std::vector<std::string>(), {}, 0};
        // 8000 zero samples at 8000 per second give one second of silence.
        const Engine::AudioClip clip(std::vector<std::int16_t>(8000, 0), 8000);
        for (const std::string& name : names) {
            writer.Add(name, clip);
            info.assetList->push_back("Assets/" + name + ".wav");
        }
        m_Folder.Write("data/Res/audio/clips", AsText(writer.Finish()));
        WriteListBytes(Pack::WriteBundleList({info}));
    }

    void StartAudio()
    {
        m_Audio = &AudioModule::S();
        StartWorld({Make<ScheduleModule>(), &ResLoadMgr::S(), Make<ResStrategyModule>(), &AssetBundleDBMgr::S(),
                    Make<GlobalResMgrModule>(), m_Audio});
        // Starts the loading of the bundle list, which needs the running modules.
        AssetBundleDBMgr::S().OnStartLoad(GlobalResLoadStage::InSplash);
    }

    AudioModule* m_Audio = nullptr;
};

TEST(AudioVolumeTest, VolumesBecomeMixerLevels)
{
    struct Case {
        int volume;
        float decibels;
    };
    // From 1 to 100 the level is linear, 0.4 * volume - 40: volume 1 gives -39.6 and 50 gives -20.
    // Zero and below drop to -80, and values above 100 stay at 0.
    for (const Case c : {Case{0, -80}, Case{-100, -80}, Case{1, -39.6f}, Case{50, -20}, Case{100, 0}, Case{250, 0}})
        EXPECT_NEAR(AudioModule::ToDecibels(c.volume), c.decibels, 1e-4f) << c.volume;
}

TEST_F(AudioTest, ASoundCallsItsListenerOnceAndIsReleased)
{
    std::vector<int> finished;
    const int id = m_Audio->PlaySound(AudioID::BTN, false, [&](int unit) { finished.push_back(unit); });
    ASSERT_GT(id, 0);
    RunSeconds(ClipSeconds + 0.5);
    EXPECT_EQ(finished, std::vector{id});
    EXPECT_EQ(AudioUnit::GetAudioUnitByID(id), nullptr);
    EXPECT_FALSE(m_Audio->Pause(id));
}

// The listener releases the unit itself, ahead of the module's own release at the end of the
// sound. The pointer kept outside lets the test see that the unit is in the pool and still has its
// source.
TEST_F(AudioTest, ASoundReleasedByItsOwnListenerKeepsItsSourceInThePool)
{
    AudioUnit::Ptr unit;
    const int id = m_Audio->PlaySound(AudioID::BTN, false, [&](int finished) {
        unit = AudioUnit::GetAudioUnitByID(finished);
        unit->Release();
    });
    ASSERT_GT(id, 0);
    RunSeconds(ClipSeconds + 0.5);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->cacheFlag());
    EXPECT_NE(unit->audioSource(), nullptr);
}

TEST_F(AudioTest, ALoopingSoundCallsItsListenerAfterEveryPlay)
{
    int plays = 0;
    const int id = m_Audio->PlaySound(AudioID::AUDIO_MACHINE1, true, [&](int) { ++plays; });
    // A play lasts the clip plus EndMargin, so this waits for three ends and stops 0.3 seconds
    // into the fourth play.
    RunSeconds(3 * (ClipSeconds + AudioUnit::EndMargin) + 0.3);
    EXPECT_EQ(plays, 3);
    ASSERT_NE(AudioUnit::GetAudioUnitByID(id), nullptr);
    EXPECT_TRUE(AudioUnit::GetAudioUnitByID(id)->audioSource()->isPlaying());
}

TEST_F(AudioTest, ASingletonSoundIsRefusedWhilePlayingUnlessReplaced)
{
    const int first = m_Audio->PlaySoundSingleton(AudioID::AUDIO_PRIZE, false);
    ASSERT_GT(first, 0);
    // Without the replace flag the playing sound stays and -1 is returned; with it, the old unit
    // is released and a new id is given.
    EXPECT_EQ(m_Audio->PlaySoundSingleton(AudioID::AUDIO_PRIZE, false), -1);
    const int second = m_Audio->PlaySoundSingleton(AudioID::AUDIO_PRIZE, true);
    EXPECT_GT(second, first);
    EXPECT_EQ(AudioUnit::GetAudioUnitByID(first), nullptr);
}

TEST_F(AudioTest, APausedSoundEndsAsLongAfterItsResumeAsWasLeft)
{
    bool finished = false;
    const int id = m_Audio->PlaySound(AudioID::BTN, false, [&](int) { finished = true; });
    RunSeconds(0.5);
    ASSERT_TRUE(m_Audio->Pause(id));
    RunSeconds(5);
    EXPECT_FALSE(finished);
    ASSERT_TRUE(m_Audio->Resume(id));
    // One second has now been played in all, but the end margin is still to come. The five paused
    // seconds must not count.
    RunSeconds(0.5);
    EXPECT_FALSE(finished);
    RunSeconds(0.4);
    EXPECT_TRUE(finished);
}

TEST_F(AudioTest, ASoundPausedWhileItLoadsStaysSilentUntilResumed)
{
    const int id = m_Audio->PlaySound(AudioID::BTN);
    // No frame has run since the sound was requested, so its clip is not loaded yet and the pause
    // must be remembered.
    ASSERT_TRUE(m_Audio->Pause(id));
    RunSeconds(0.5);
    const AudioUnit::Ptr unit = AudioUnit::GetAudioUnitByID(id);
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->audioSource()->isPlaying());
    ASSERT_TRUE(m_Audio->Resume(id));
    RunFrames();
    EXPECT_TRUE(unit->audioSource()->isPlaying());
}

TEST_F(AudioTest, MusicPlaysInTheMusicGroupOnAUnitThatPlayedASound)
{
    const int sound = m_Audio->PlaySound(AudioID::BTN);
    // Lets the sound end so that its unit is back in the pool for the music, which must then
    // change the output group.
    RunSeconds(ClipSeconds + 0.5);
    ASSERT_EQ(AudioUnit::GetAudioUnitByID(sound), nullptr);
    const int music = m_Audio->PlayBGM(AudioID::BGM);
    RunFrames();
    const AudioUnit::Ptr unit = AudioUnit::GetAudioUnitByID(music);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->audioSource()->outputGroup(), nullptr);
    EXPECT_EQ(unit->audioSource()->outputGroup()->name(), "Music");
    // Asking for the music that is already playing keeps it and returns the same id.
    EXPECT_EQ(m_Audio->PlayBGM(AudioID::BGM), music);
}

TEST_F(AudioTest, AMissingClipIsLoggedAndPlaysNothing)
{
    const int id = m_Audio->PlaySound("no_such_clip");
    RunFrames(3);
    EXPECT_TRUE(m_Log.Contains("Asset Is Invalid AudioClip:no_such_clip"));
    EXPECT_FALSE(m_Audio->Resume(id));
}

TEST_F(AudioTest, MusicWhoseClipIsMissingLeavesTheSoundThatReusedItsUnitAlone)
{
    m_Audio->PlayBGM("no_such_music");
    RunFrames(3);
    ASSERT_TRUE(m_Log.Contains("Asset Is Invalid AudioClip:no_such_music"));
    // The released music unit went back to the pool, and this sound takes it.
    const int sound = m_Audio->PlaySound(AudioID::AUDIO_MACHINE1, true);
    RunFrames(3);
    ASSERT_NE(AudioUnit::GetAudioUnitByID(sound), nullptr);

    // Starting new music replaces the previous music, whose unit now belongs to the looping sound.
    // That sound must survive, and the music must get another unit.
    const int music = m_Audio->PlayBGM(AudioID::BGM);
    RunFrames(3);
    const AudioUnit::Ptr looping = AudioUnit::GetAudioUnitByID(sound);
    ASSERT_NE(looping, nullptr);
    EXPECT_EQ(looping->audioName(), AudioID::AUDIO_MACHINE1);
    ASSERT_NE(AudioUnit::GetAudioUnitByID(music), nullptr);
    EXPECT_NE(AudioUnit::GetAudioUnitByID(music), looping);
}

TEST_F(AudioTest, VolumesAreKeptInThePreferences)
{
    m_Audio->SetMusicVolume(-100);
    EXPECT_EQ(Engine::Preferences::GetInt(AudioModule::MUSIC_VOLUME_RECORD_KEY, 0), -100);
    // The fallback is 0, so reading 100 proves that a sound volume was stored. The music volume is
    // stored as given, without being limited to zero.
    EXPECT_EQ(Engine::Preferences::GetInt(AudioModule::SOUND_VOLUME_RECORD_KEY, 0), 100);
}

} // namespace

#include "engine/canvas/Controls.h"
#include "engine/canvas/EventSystem.h"
#include "engine/scene/Node.h"
#include "shell/audio/SoundButton.h"

namespace {

// Searches ids 1 to 19, so a sound with a higher id goes unseen. It checks that a unit of that
// name exists, not that its source is sounding.
bool IsPlaying(std::string_view name)
{
    for (int id = 1; id < 20; ++id) {
        if (const AudioUnit::Ptr unit = AudioUnit::GetAudioUnitByID(id); unit && unit->audioName() == name)
            return true;
    }
    return false;
}

TEST_F(AudioTest, AClickOnAButtonPlaysItsSoundOrTheDefaultClick)
{
    Engine::Node& node = Engine::Node::Create("Buy");
    auto& button = node.AddComponent<Engine::Button>();
    auto& sound = node.AddComponent<ButtonPlaySound>();
    sound.soundName = AudioID::AUDIO_PRIZE;
    RunFrames();
    // Sends the click straight to the node's handlers, so no canvas or hit test is needed.
    const auto click = [&] {
        Engine::PointerEvent event;
        Engine::EventSystem::Execute<Engine::IPointerClickHandler>(
            &node, [&](Engine::IPointerClickHandler& handler) { handler.OnPointerClick(event); });
    };
    // Code that gives the button a listener of its own in place of all others leaves the sound alone.
    button.onClick().Clear();
    click();
    EXPECT_TRUE(IsPlaying(AudioID::AUDIO_PRIZE));

    // With an empty name the component falls back to the default click sound.
    sound.soundName.clear();
    RunSeconds(0.1);
    click();
    EXPECT_EQ(SoundButton::defaultClickSound(), AudioID::BTN);
    EXPECT_TRUE(IsPlaying(AudioID::BTN));

    // A button that takes no click plays nothing.
    RunSeconds(2);
    // The two seconds just run let the previous one-second click end; otherwise it would still be
    // found below.
    button.SetInteractable(false);
    click();
    EXPECT_FALSE(IsPlaying(AudioID::BTN));
}

} // namespace
