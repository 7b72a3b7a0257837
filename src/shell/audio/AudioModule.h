#pragma once

#include "base/Text.h"
#include "foundation/Run.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/modules/TLogicModule.h"
#include "shell/audio/AudioUnit.h"

#include <array>
#include <memory>
#include <string_view>

namespace Engine {
class AudioMixer;
class AudioMixerGroup;
class Node;
} // namespace Engine

namespace Brell {

// The names of the clips that the game plays.
namespace AudioID {
inline constexpr std::string_view BGM = "bgm_forest";
inline constexpr std::string_view BGM_FOREST = "bgm_forest";
inline constexpr std::string_view BGM_WAVE = "bgm_wave";
inline constexpr std::string_view BTN = "fall2";
inline constexpr std::string_view AUDIO_UNLOCK = "audio_unlock";
inline constexpr std::string_view AUDIO_CHOP = "schop_wood";
inline constexpr std::string_view AUDIO_TRUCK = "audio_truck";
inline constexpr std::string_view AUDIO_TREE_FALL = "audio_treefall";
inline constexpr std::string_view AUDIO_MACHINE1 = "audio_machine1";
inline constexpr std::string_view AUDIO_MACHINE2 = "audio_machine2";
inline constexpr std::string_view AUDIO_MACHINE4 = "audio_machine4";
inline constexpr std::string_view AUDIO_SAW = "audio_saw";
inline constexpr std::string_view AUDIO_DEBARK = "audio_debark";
inline constexpr std::string_view AUDIO_FALL = "fall7";
inline constexpr std::string_view AUDIO_PURCHASE = "audio_purchase";
inline constexpr std::string_view AUDIO_UP = "audio_upgrade";
inline constexpr std::string_view AUDIO_HORN = "audio_beep";
inline constexpr std::string_view AUDIO_PRIZE = "audio_win1";
inline constexpr std::array<std::string_view, 7> AUDIO_FALL_LST{"fall1", "fall2", "fall3", "fall4",
                                                                "fall5", "fall6", "fall7"};
} // namespace AudioID

// The game's music and sounds, through the two groups of the built-in mixer "AudioMixer". The two volumes are whole
// numbers kept in the preferences: 100 and more is full, below 1 silent; the game uses 100 for on and -100 for off.
// Play operations answer with a unit id, or -1 when nothing plays.
class AudioModule final : public DruneEngine::TLogicModule<AudioModule> {
public:
    static constexpr std::string_view SOUND_VOLUME_RECORD_KEY = "sound_volume_key_1087";
    static constexpr std::string_view MUSIC_VOLUME_RECORD_KEY = "music_volume_key_1088";
    static constexpr int m_MaxCacheSoundCount = 5;
    // A sound that does not loop starts at most once in this many seconds: the same clip started again sooner, such
    // as two chops in one frame, is left out, since together they would only be louder.
    static constexpr double ThinningSeconds = 0.05;

    // A volume as the mixer's level in decibels.
    static float ToDecibels(int volume);

    int soundVolume() const { return m_SoundVolume; }
    void SetSoundVolume(int volume);
    int musicVolume() const { return m_MusicVolume; }
    void SetMusicVolume(int volume);
    void SetVolume(std::string_view parameter, int volume);

    // The name that already plays as music keeps playing; only the callback changes.
    int PlayBGM(std::string_view name, bool loop = true, Run<int> onFinish = {}, int eventID = 0);
    int PlaySound(std::string_view name, bool loop = false, Run<int> onFinish = {}, int eventID = 0);
    // At most one unit of a name at a time: -1 while one plays, unless `replace` stops it first.
    int PlaySoundSingleton(std::string_view name, bool replace);
    int PlaySound3D(std::string_view name, Engine::Node* parent, float minDistance, float maxDistance,
                    bool loop = false, Run<int> onFinish = {}, int eventID = 0);
    bool Pause(int id);
    bool Resume(int id);

protected:
    void OnInit() override;
    // Stops every sound.
    void OnClose() override;

private:
    void InitData();
    void OnSceneReady(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&);
    void OnSingleAudioFinish(int id);
    // Whether a start of that clip now is left out (see ThinningSeconds); otherwise notes the start.
    bool Thinned(std::string_view name, bool loop);

    Base::StringMap<AudioUnit::Ptr> m_SingletonSoundMap;
    // When each clip last started, in unscaled seconds.
    Base::StringMap<double> m_LastStarts;
    AudioUnit::Ptr m_MainUnit;
    // The id the music unit got for its music; it has another once released.
    int m_MainUnitID = -1;
    std::shared_ptr<Engine::AudioMixer> m_AudioMixer;
    std::shared_ptr<Engine::AudioMixerGroup> m_SoundGroup;
    std::shared_ptr<Engine::AudioMixerGroup> m_MusicGroup;
    // Apart from any value the game uses, so that the first one is applied.
    int m_SoundVolume = -200;
    int m_MusicVolume = -200;
};

} // namespace Brell
