#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioMixerGroup;

// Plays clips from its node. A flat source sounds the same wherever it is; a positional one is heard from where its
// node stands, fully between the two distances and less and less beyond the nearer, until nothing at the farther.
// Positional sound needs a clip of one channel: one of two plays flat. It plays while enabled on an active node, and
// disabling it stops it. Sound keeps real time, whatever the time scale.
class AudioSource final : public Component {
public:
    static void Describe(Fields<AudioSource>& fields);

    const std::shared_ptr<const AudioClip>& clip() const { return m_Clip; }
    // Stops what is playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop);
    // From 0 to 1.
    float volume() const { return m_Volume; }
    void SetVolume(float volume);
    // The speed of playing, which also raises the tone; from MinPitch to MaxPitch.
    float pitch() const { return m_Pitch; }
    void SetPitch(float pitch);

    bool isPositional() const { return m_Positional; }
    void SetPositional(bool positional);
    float minDistance() const { return m_MinDistance; }
    float maxDistance() const { return m_MaxDistance; }
    // The farther is kept beyond the nearer.
    void SetDistances(float min, float max);

    // Null plays straight to the output.
    const std::shared_ptr<AudioMixerGroup>& outputGroup() const { return m_Group; }
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group);

    // Plays the clip from its start. On a source that is disabled or inactive, it logs a warning and does nothing.
    void Play();
    void Stop();
    // Keeps the place, to go on from it with UnPause.
    void Pause();
    void UnPause();
    // Plays a clip once to its end, on top of whatever the source plays and with its settings, scaled by
    // `volumeScale`. Stop and Pause leave it alone; disabling ends it.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    // False while paused, and once a clip that does not loop is over.
    bool isPlaying() const;
    bool isPaused() const { return m_State == State::Paused; }
    // Seconds into the clip.
    float time() const;

    // The factor by which volume and mixer groups scale the clip, before distance.
    float gain() const;

    static constexpr float MinPitch = 0.05f;
    static constexpr float MaxPitch = 4;

private:
    friend class AudioDevice;

    enum class State { Stopped, Playing, Paused };

    // Holds what the content set to the ranges above.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Brings a voice in line with the settings, the node's place and `volumeScale`.
    void Apply(const AudioDevice::Voice& voice, float volumeScale) const;
    // Seconds into the clip by the clock, for when there is no voice to ask.
    double ClockTime() const;
    void Mark();

    std::shared_ptr<const AudioClip> m_Clip;
    std::shared_ptr<AudioMixerGroup> m_Group;
    bool m_Loop = false;
    float m_Volume = 1;
    float m_Pitch = 1;
    bool m_Positional = false;
    float m_MinDistance = 1;
    float m_MaxDistance = 500;

    AudioDevice::Voice m_Voice;
    State m_State = State::Stopped;
    // What the device's ceiling leaves of the voice, from 0 to 1.
    float m_Duck = 1;
    // The clock: where in the clip it was at what unscaled time.
    double m_MarkedOffset = 0;
    double m_MarkedAt = 0;
};

// Where the game is heard from, usually on the camera. With several enabled, the last one enabled hears.
class AudioListener final : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
};

struct Registry;

void RegisterAudio(Registry& registry);

} // namespace Engine
