/*
 * Plays a clip on a voice borrowed from the audio device and keeps a clock beside it, so that a
 * source without a voice still knows how far it would be. Play starts the clock, then looks for a
 * voice; the setters store their values and push them to the voice through Apply. Whatever changes
 * the clock's rate must first bank the time gone by with Mark. Enabling joins the device, and
 * disabling stops all sound before leaving it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>

#include "base/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

// Space is left-handed and the library's right-handed: the same place, with z turned round.
void SetPlace(ALuint voice, Vec3 place)
{
    alSource3f(voice, AL_POSITION, place.x, place.y, -place.z);
}

// What the loudest group allows.
constexpr float LoudestGain = 10;

// Needed before a clamp, which would let NaN through.
float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

void AudioSource::Describe(Fields<AudioSource>& fields)
{
    fields.Add("clip", &AudioSource::m_Clip).Add("loop", &AudioSource::m_Loop).Add("volume", &AudioSource::m_Volume);
    fields.Add("pitch", &AudioSource::m_Pitch).Add("positional", &AudioSource::m_Positional);
    fields.Add("minDistance", &AudioSource::m_MinDistance).Add("maxDistance", &AudioSource::m_MaxDistance);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip)
{
    // Setting the same clip again does not interrupt it.
    if (clip == m_Clip)
        return;
    Stop();
    m_Clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop)
{
    Mark();
    m_Loop = loop;
    if (m_Voice)
        Apply(m_Voice, m_Duck);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = Clamp01(Finite(volume, 0));
    if (m_Voice)
        Apply(m_Voice, m_Duck);
}

void AudioSource::SetPitch(float pitch)
{
    // Banks the time played at the old pitch. Two seconds at pitch 1 and one at pitch 2 make 4
    // seconds of clip; without the mark all three would count double and make 6.
    Mark();
    m_Pitch = std::clamp(Finite(pitch, 1), MinPitch, MaxPitch);
    if (m_Voice)
        Apply(m_Voice, m_Duck);
}

void AudioSource::SetPositional(bool positional)
{
    m_Positional = positional;
    if (m_Voice)
        Apply(m_Voice, m_Duck);
}

void AudioSource::SetDistances(float min, float max)
{
    constexpr float SmallestSpan = 0.01f;
    // Distances of 5 and 3 become 5 and 5.01, so that the fade has a span to run over.
    m_MinDistance = std::max(0.0f, Finite(min, 1));
    m_MaxDistance = std::max(Finite(max, m_MinDistance), m_MinDistance + SmallestSpan);
    if (m_Voice)
        Apply(m_Voice, m_Duck);
}

void AudioSource::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group)
{
    m_Group = std::move(group);
    if (m_Voice)
        Apply(m_Voice, m_Duck);
}

void AudioSource::Play()
{
    if (!isActiveAndEnabled()) {
        Base::Log::Warning("The audio source on '{0}' cannot play while disabled or inactive", node().path());
        return;
    }
    if (!m_Clip)
        return;
    // Set before a voice is sought, so a source that gets none still counts as playing and moves
    // on by the clock.
    m_State = State::Playing;
    m_MarkedOffset = 0;
    m_MarkedAt = Time::unscaledTime();

    AudioDevice& device = AudioDevice::Get();
    const unsigned buffer = device.BufferOf(*m_Clip);
    // A voice still owned from an earlier Play is used again; a new one is asked for only if the
    // clip has a buffer.
    if (!device.Owns(m_Voice))
        m_Voice = buffer ? device.AcquireVoice() : AudioDevice::Voice();
    if (!m_Voice)
        return;
    // OpenAL refuses a new buffer on a source that is playing or paused.
    alSourceStop(m_Voice.id);
    alSourcei(m_Voice.id, AL_BUFFER, static_cast<ALint>(buffer));
    // The duck is a factor of the gain, so it must be known before Apply, and both before the
    // first sample sounds.
    m_Duck = device.DuckForStart(*this, *m_Clip, 0, m_Loop, 1);
    Apply(m_Voice, m_Duck);
    alSourcePlay(m_Voice.id);
}

void AudioSource::Stop()
{
    m_State = State::Stopped;
    if (AudioDevice* device = AudioDevice::Peek())
        device->ReleaseVoice(m_Voice);
}

void AudioSource::Pause()
{
    if (m_State != State::Playing)
        return;
    // Must come before the state changes, as ClockTime counts the time since the mark only while
    // playing.
    Mark();
    m_State = State::Paused;
    if (AudioDevice* device = AudioDevice::Peek(); device && device->Owns(m_Voice))
        alSourcePause(m_Voice.id);
}

void AudioSource::UnPause()
{
    if (m_State != State::Paused)
        return;
    m_State = State::Playing;
    // Starts the clock again from now, which leaves the pause out; m_MarkedOffset still holds the
    // place.
    m_MarkedAt = Time::unscaledTime();
    if (AudioDevice* device = AudioDevice::Peek(); device && device->Owns(m_Voice) && m_Clip) {
        m_Duck = device->DuckForStart(*this, *m_Clip, time(), m_Loop, 1);
        Apply(m_Voice, m_Duck);
        alSourcePlay(m_Voice.id);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale)
{
    if (!isActiveAndEnabled()) {
        Base::Log::Warning("The audio source on '{0}' cannot play while disabled or inactive", node().path());
        return;
    }
    // A one-shot does not touch m_State or the clock, so isPlaying and time say nothing about it.
    AudioDevice::Get().StartOneShot(*this, std::move(clip), std::max(0.0f, Finite(volumeScale, 0)));
}

bool AudioSource::isPlaying() const
{
    if (m_State != State::Playing || !m_Clip)
        return false;
    // A clip that ran out leaves m_State at Playing, so the voice itself is asked.
    if (AudioDevice* device = AudioDevice::Peek(); device && device->Owns(m_Voice)) {
        ALint state = AL_STOPPED;
        alGetSourcei(m_Voice.id, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    // At pitch 2, a clip of 3 seconds is over after 1.5 seconds of real time.
    return m_Loop || ClockTime() < m_Clip->length();
}

float AudioSource::time() const
{
    if (!m_Clip || m_State == State::Stopped)
        return 0;
    if (AudioDevice* device = AudioDevice::Peek(); device && device->Owns(m_Voice)) {
        ALfloat seconds = 0;
        alGetSourcef(m_Voice.id, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    const double length = m_Clip->length();
    const double clock = ClockTime();
    // At a clock of 7 seconds, a clip of 3 gives 1 if it loops and 3 if not. The length test keeps
    // fmod from dividing by zero.
    return static_cast<float>(m_Loop && length > 0 ? std::fmod(clock, length) : std::min(clock, length));
}

float AudioSource::gain() const
{
    return m_Volume * (m_Group ? m_Group->gain() : 1.0f);
}

void AudioSource::OnCreate()
{
    // Each value goes through its own setter, which brings it into range.
    SetVolume(m_Volume);
    SetPitch(m_Pitch);
    SetDistances(m_MinDistance, m_MaxDistance);
}

void AudioSource::OnEnable()
{
    AudioDevice::Get().Join(*this);
}

void AudioSource::OnDisable()
{
    Stop();
    AudioDevice& device = AudioDevice::Get();
    device.StopOneShots(*this);
    device.Leave(*this);
}

// Whether the voice may loop is told by its address, so m_Voice itself must be passed, not a copy
// of it.
void AudioSource::Apply(const AudioDevice::Voice& voice, float volumeScale) const
{
    if (AudioDevice* device = AudioDevice::Peek(); !device || !device->Owns(voice))
        return;
    // A positional voice fades linearly from the nearer distance to the farther, where it falls silent.
    alSourcef(voice.id, AL_GAIN, gain() * volumeScale);
    // OpenAL's default ceiling is 1, which would hold back groups louder than 0 decibels.
    alSourcef(voice.id, AL_MAX_GAIN, LoudestGain);
    alSourcef(voice.id, AL_PITCH, m_Pitch);
    // One-shots never loop.
    alSourcei(voice.id, AL_LOOPING, m_Loop && &voice == &m_Voice ? AL_TRUE : AL_FALSE);
    // A flat voice sits at the listener's own origin without rolloff, so neither of them moving
    // changes its level.
    alSourcei(voice.id, AL_SOURCE_RELATIVE, m_Positional ? AL_FALSE : AL_TRUE);
    alSourcef(voice.id, AL_ROLLOFF_FACTOR, m_Positional ? 1.0f : 0.0f);
    alSourcef(voice.id, AL_REFERENCE_DISTANCE, m_MinDistance);
    alSourcef(voice.id, AL_MAX_DISTANCE, m_MaxDistance);
    SetPlace(voice.id, m_Positional ? node().position() : Vec3(0));
}

double AudioSource::ClockTime() const
{
    const double since = m_State == State::Playing ? Time::unscaledTime() - m_MarkedAt : 0;
    return m_MarkedOffset + since * m_Pitch;
}

void AudioSource::Mark()
{
    // The offset comes first, as ClockTime still needs the old m_MarkedAt.
    m_MarkedOffset = ClockTime();
    m_MarkedAt = Time::unscaledTime();
}

void AudioListener::OnEnable()
{
    AudioDevice::Get().Join(*this);
}

void AudioListener::OnDisable()
{
    AudioDevice::Get().Leave(*this);
}

void RegisterAudio(Registry& registry)
{
    registry.components.Add<AudioSource, AudioListener>();
    registry.assets.Add<AudioClip, AudioMixer>();
}

} // namespace Engine
