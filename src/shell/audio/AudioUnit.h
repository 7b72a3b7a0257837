#pragma once

#include "base/Handle.h"
#include "foundation/Run.h"
#include "kernel/containers/ICacheAble.h"
#include "shell/res/ResLoader.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
class Node;
} // namespace Engine

namespace Brell {

// One playing sound: it loads its clip by name, plays it on an engine audio source and notices the clip's end with a
// timer on the unscaled clock. Active units are registered by an id above 0; a flat unit's source lives on the audio
// root, and units are pooled. Main thread only.
class AudioUnit : public DruneEngine::ICacheAble, public std::enable_shared_from_this<AudioUnit> {
public:
    using Ptr = std::shared_ptr<AudioUnit>;
    // Seconds added to a clip's length before its end counts.
    static constexpr float EndMargin = 0.2f;

    AudioUnit() = default;
    AudioUnit(const AudioUnit&) = delete;
    AudioUnit& operator=(const AudioUnit&) = delete;
    ~AudioUnit() override;

    // The active unit of that id, or null.
    static Ptr GetAudioUnitByID(int id);
    // A flat unit from its pool, or null when the pool gives none.
    static Ptr Allocate();
    // Every active unit.
    static void ReleaseAll();

    // Starts a clip; the same name, or an empty one, does nothing. The source goes to `group` on every call. Returns
    // the unit's id, which may already be unregistered when the clip failed at once.
    int SetAudio(Engine::Node* root, std::string_view name, bool loop, std::shared_ptr<Engine::AudioMixerGroup> group);
    void Pause();
    void Resume();
    // Cleans the unit and gives it back to its pool; a unit the pool refuses loses its source.
    virtual void Release();
    void Stop() { Release(); }
    void SetVolume(float volume);
    void SetPitch(float pitch);
    // Plays the loaded clip again on top, with a new end timer.
    void PlayShoot();

    // Called with the unit's id after every complete play.
    void SetOnFinishListener(Run<int> listener) { m_OnFinishListener = std::move(listener); }
    // Called with the unit's id when it is cleaned.
    void SetOnStopListener(Run<int> listener) { m_OnStopListener = std::move(listener); }
    void OnCacheReset() { CleanResources(); }

    const std::string& audioName() const { return m_AudioName; }
    // -1 while not active.
    int id() const { return m_ID; }
    bool usedCache() const { return m_UsedCache; }
    int playCount() const { return m_PlayCount; }
    bool isPaused() const { return m_IsPause; }
    Engine::AudioSource* audioSource() const { return m_AudioSource.get(); }

    void Reset2Cache() override;

protected:
    // Makes the source when there is none. A flat unit puts it on the root.
    virtual void InitAudioSource(Engine::Node* root, std::string_view name);
    // Back to the pool it came from; false when the pool is full.
    virtual bool Recycle();
    virtual void DestroySource();

    Base::Handle<Engine::AudioSource> m_AudioSource;
    bool m_UsedCache = false;

private:
    friend class AudioUnit3D;

    void CleanResources();
    void Register();
    void OnResLoadFinish();
    void PlayAudioClip();
    void PostEndTimer(float delay, int repeat, Run<int> callback);
    void OnSoundPlayFinish();
    void OnResumeTimeTick();
    float clipSeconds() const;
    Run<int> Callback(void (AudioUnit::*method)());

    std::unique_ptr<ResLoader> m_Loader;
    bool m_IsLoop = false;
    std::shared_ptr<const Engine::AudioClip> m_AudioClip;
    int m_TimeItemID = -1;
    Run<int> m_OnFinishListener;
    Run<int> m_OnStopListener;
    bool m_IsPause = false;
    float m_LeftDelayTime = -1;
    std::string m_AudioName;
    int m_ID = -1;
    int m_PlayCount = 0;
};

// A sound heard from where its own node stands, under a parent in the world.
class AudioUnit3D final : public AudioUnit {
public:
    static Ptr Allocate();
    static constexpr std::string_view Tag = "AudioUnit3D";

    void SetDistances(float min, float max);

protected:
    void InitAudioSource(Engine::Node* parent, std::string_view name) override;
    bool Recycle() override;
    void DestroySource() override;
};

} // namespace Brell
