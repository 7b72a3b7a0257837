/*
 * Plays music on one kept unit and sounds on units taken from a pool, each routed to its mixer
 * group. Callers hold only integer ids, which are looked up again when needed, because a released
 * unit can be reused under another id. Initialisation loads the mixer before applying the saved
 * volumes; afterwards each scene-ready command asks for the background music.
 */
#include "shell/audio/AudioModule.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "foundation/pools/ObjectPool.h"
#include "foundation/scene/ConstantContainer.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"
#include "shell/audio/SoundButton.h"

#include <algorithm>

namespace Brell {

using DruneEngine::Debugger;

float AudioModule::ToDecibels(int volume)
{
    // Covers negative volumes too, so the game's "off" value of -100 ends here.
    if (volume < 1)
        return Engine::AudioMixer::SilentDecibels;
    // Linear in decibels and capped at full: 100 and 250 both give 0 dB, 50 gives 0.5 * 40 - 40 =
    // -20 dB, and 1 gives -39.6 dB.
    return std::min(static_cast<float>(volume) / 100.0f, 1.0f) * 40.0f - 40.0f;
}

void AudioModule::OnInit()
{
    ObjectPool<AudioUnit>::S().Init(m_MaxCacheSoundCount, 1);
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnSceneReady, {this, &AudioModule::OnSceneReady});
    SoundButton::SetDefaultClickSound(AudioID::BTN);
    InitData();
}

void AudioModule::OnClose()
{
    // The module's own records go first, so a stop listener that runs during ReleaseAll finds no
    // entry left to erase.
    m_SingletonSoundMap.clear();
    m_LastStarts.clear();
    m_MainUnit.reset();
    m_MainUnitID = -1;
    AudioUnit::ReleaseAll();
}

void AudioModule::InitData()
{
    m_AudioMixer = Engine::Resources::Load<Engine::AudioMixer>(Engine::AudioMixer::ResourcePath);
    if (!m_AudioMixer) {
        Debugger::LogError(
            "[AudioModule:InitData] the built-in mixer \"AudioMixer\" is missing: sound plays ungrouped.");
    } else {
        for (const auto& group : m_AudioMixer->FindMatchingGroups("Master")) {
            if (group->name() == "Sound")
                m_SoundGroup = group;
            else if (group->name() == "Music")
                m_MusicGroup = group;
            else
                continue;
            // Both groups log the same text.
            Debugger::LogDebugF("[AudioModule:InitData] init Sound AudioMixerGroup success. {0} | {1}", group->name(),
                                group->path());
        }
    }
    // Must follow the mixer load, since SetVolume needs the mixer. The members start at -200, so a
    // saved 100 differs from them and passes the equality test in the setters; on a first run the
    // default 100 is also written back.
    SetSoundVolume(Engine::Preferences::GetInt(SOUND_VOLUME_RECORD_KEY, 100));
    SetMusicVolume(Engine::Preferences::GetInt(MUSIC_VOLUME_RECORD_KEY, 100));
}

void AudioModule::SetSoundVolume(int volume)
{
    if (volume == m_SoundVolume)
        return;
    m_SoundVolume = volume;
    Engine::Preferences::SetInt(SOUND_VOLUME_RECORD_KEY, volume);
    SetVolume("SoundVolume", volume);
}

void AudioModule::SetMusicVolume(int volume)
{
    if (volume == m_MusicVolume)
        return;
    m_MusicVolume = volume;
    Engine::Preferences::SetInt(MUSIC_VOLUME_RECORD_KEY, volume);
    SetVolume("MusicVolume", volume);
}

void AudioModule::SetVolume(std::string_view parameter, int volume)
{
    const float decibels = ToDecibels(volume);
    // Without a mixer this is false and only the failure is logged; the setters have already kept
    // and saved the volume.
    const bool set = m_AudioMixer && m_AudioMixer->SetFloat(parameter, decibels);
    Debugger::LogDebugF(set ? "[AudioModule:SetVolume] set volume Success. {0} = {1} | {2}"
                            : "[AudioModule:SetVolume] set volume Fail. {0} = {1} | {2}",
                        parameter, volume, decibels);
}

void AudioModule::OnSceneReady(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&)
{
    // When this music already plays, the call does not restart it, but its empty callback replaces
    // any finish callback set earlier.
    PlayBGM(AudioID::BGM, true);
}

int AudioModule::PlayBGM(std::string_view name, bool loop, Run<int> onFinish, int)
{
    // One music unit while it plays: a later scene-ready finds the music already playing. A unit released since
    // (its clip missing, its source gone) went back to the pool and may play a sound by now, so take a new one.
    if (!m_MainUnit || m_MainUnit->id() != m_MainUnitID)
        m_MainUnit = AudioUnit::Allocate();
    if (!m_MainUnit)
        return -1;
    const AudioUnit::Ptr unit = m_MainUnit;
    int id = unit->id();
    // Only a new name or a unit without an id starts a clip. For music already playing, the loop
    // argument therefore has no effect.
    if (unit->audioName() != name || id < 0)
        id = unit->SetAudio(&ConstantContainer::audiosRoot(), name, loop, m_MusicGroup);
    // Remembered for the test at the top of the next call: if the music got id 7 and the unit then
    // shows 9, it was released and another is allocated.
    m_MainUnitID = id;
    // SetAudio may have released the unit already, which changes its id; the callback must not be
    // attached to a unit that is back in the pool.
    if (unit->id() == id && id > 0)
        unit->SetOnFinishListener(std::move(onFinish));
    SetVolume("MusicVolume", m_MusicVolume);
    return id;
}

bool AudioModule::Thinned(std::string_view name, bool loop)
{
    // Looping starts are neither limited nor noted, so they do not hold back a later single start
    // of the clip.
    if (loop)
        return false;
    const double now = Engine::Time::unscaledTime();
    const auto [last, fresh] = m_LastStarts.try_emplace(std::string(name), now);
    if (!fresh && now - last->second < ThinningSeconds)
        return true;
    // Only accepted starts move the time. With starts at 10.00, 10.03 and 10.06 s, the second is
    // refused and the third plays, being 0.06 s after the first; noting refused ones would let a
    // steady stream silence the clip.
    last->second = now;
    return false;
}

int AudioModule::PlaySound(std::string_view name, bool loop, Run<int> onFinish, int)
{
    // The empty name is tested first so that it leaves no entry. A start is noted before a unit is
    // allocated, so it counts even if none is available.
    if (name.empty() || Thinned(name, loop))
        return -1;
    const AudioUnit::Ptr unit = AudioUnit::Allocate();
    if (!unit)
        return -1;
    const int id = unit->SetAudio(&ConstantContainer::audiosRoot(), name, loop, m_SoundGroup);
    if (unit->id() == id)
        unit->SetOnFinishListener(std::move(onFinish));
    // Applies the kept level to the mixer directly; SetSoundVolume would return early because the
    // value is unchanged.
    SetVolume("SoundVolume", m_SoundVolume);
    return id;
}

int AudioModule::PlaySoundSingleton(std::string_view name, bool replace)
{
    if (const auto playing = m_SingletonSoundMap.find(name); playing != m_SingletonSoundMap.end()) {
        if (!replace)
            return -1;
        const AudioUnit::Ptr unit = playing->second;
        // Erased before Release, with the unit held in a local: if releasing runs
        // OnSingleAudioFinish, that finds no entry, and the iterator is not used after it could
        // have been erased.
        m_SingletonSoundMap.erase(playing);
        unit->Release();
        // What it replaces has stopped, so the two do not sound together.
        m_LastStarts.erase(std::string(name));
    }
    const int id = PlaySound(name);
    const AudioUnit::Ptr unit = AudioUnit::GetAudioUnitByID(id);
    // Nothing is recorded for a refused start or for a unit already gone, so the name stays free
    // for the next call.
    if (id < 0 || !unit)
        return id;
    unit->SetOnStopListener({this, &AudioModule::OnSingleAudioFinish});
    m_SingletonSoundMap[std::string(name)] = unit;
    return id;
}

void AudioModule::OnSingleAudioFinish(int id)
{
    const AudioUnit::Ptr unit = AudioUnit::GetAudioUnitByID(id);
    if (!unit) {
        Debugger::LogError("WTF! Not Impossible.");
        return;
    }
    // The entry is found by the unit's clip name, so the listener has to run while the unit still
    // has its id and name. An entry left behind would make later calls without replace return -1.
    if (const auto found = m_SingletonSoundMap.find(unit->audioName()); found != m_SingletonSoundMap.end())
        m_SingletonSoundMap.erase(found);
}

int AudioModule::PlaySound3D(std::string_view name, Engine::Node* parent, float minDistance, float maxDistance,
                             bool loop, Run<int> onFinish, int)
{
    // Shares its start times with PlaySound, so a flat and a positional start of one clip within
    // 0.05 s count as the same sound.
    if (name.empty() || Thinned(name, loop))
        return -1;
    const AudioUnit::Ptr unit = AudioUnit3D::Allocate();
    if (!unit)
        return -1;
    const int id = unit->SetAudio(parent, name, loop, m_SoundGroup);
    // The pointer is to the base unit, and distances exist only on the positional kind.
    if (auto* positional = dynamic_cast<AudioUnit3D*>(unit.get()))
        positional->SetDistances(minDistance, maxDistance);
    if (unit->id() == id)
        unit->SetOnFinishListener(std::move(onFinish));
    SetVolume("SoundVolume", m_SoundVolume);
    return id;
}

bool AudioModule::Pause(int id)
{
    const AudioUnit::Ptr unit = AudioUnit::GetAudioUnitByID(id);
    // An id of -1 from a refused start, or one whose unit has been released, ends here without
    // touching another sound.
    if (!unit)
        return false;
    unit->Pause();
    return true;
}

bool AudioModule::Resume(int id)
{
    const AudioUnit::Ptr unit = AudioUnit::GetAudioUnitByID(id);
    if (!unit)
        return false;
    unit->Resume();
    return true;
}

} // namespace Brell
