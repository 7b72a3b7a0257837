/*
 * Plays clips through OpenAL and keeps the sum of all voices under a ceiling. Open sets up a
 * device and context under a new generation number, which voices and buffers carry, so that those
 * of a closed device are recognised and left alone. Sources take voices from a pool and give them
 * back; one-shots hold theirs in a list here until they end. Once a frame Step places the
 * listener, works out how far each voice must be turned down, and then applies the levels. While
 * silent there is no Library, and the methods that would call OpenAL return early or give zeros.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

// More would only be noise; the library may also allow fewer.
constexpr std::size_t MaxVoices = 64;

// Counts every device the process opens, so that a buffer or voice of a closed one is never mistaken for one of a
// later device, even across resets of the statics. It holds no state of the game.
constinit std::atomic<std::uint64_t> s_LastGeneration = 0;

constinit Base::Static<AudioDevice> s_Device;

} // namespace

// Whatever the output lacks stays null: renderSamples is looked up only for loopback, pause and
// resume only for a system device that has the extension.
struct AudioDevice::Library {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
};

// What a clip's m_Buffer points to: the library's id, with the generation of the device that made
// it.
struct AudioDevice::Buffer {
    ALuint id;
    std::uint64_t device;
};

AudioDevice& AudioDevice::Get()
{
    return *s_Device;
}

AudioDevice* AudioDevice::Peek()
{
    return s_Device.peek();
}

AudioDevice::AudioDevice()
{
    Runtime::AddSystem(Phase::Output, {this, &AudioDevice::Step});
    Runtime::onPause().Add({this, &AudioDevice::OnPause});
}

AudioDevice::~AudioDevice()
{
    Close();
}

bool AudioDevice::isSilent()
{
    // A failed attempt counts as opened too, so a machine without a device is not tried again,
    // with another log line, at each sound.
    if (!m_Opened)
        Open(Output::System, 0);
    return !m_Library;
}

bool AudioDevice::Open(Output output, int rate)
{
    Close();
    m_Opened = true;
    // Raised for silence and for failed attempts as well, so no voice or buffer from before this
    // call matches any more.
    m_Generation = ++s_LastGeneration;
    if (output == Output::Silent)
        return true;

    // The library reports each backend that it cannot open, to no one's benefit: the one line below says it all.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    auto library = std::make_unique<Library>();
    std::vector<ALCint> attributes;
    if (output == Output::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            Base::Log::Error("The sound library cannot mix into memory; the game stays silent");
            return false;
        }
        const auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        library->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        const auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        library->device = openLoopback ? openLoopback(nullptr) : nullptr;
        // The order matters: the function pointer and the device are tested before the call that
        // needs both.
        const bool fits = rate >= AudioClip::MinRate && rate <= AudioClip::MaxRate && isSupported && library->device &&
                          isSupported(library->device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
        if (library->device && !fits) {
            alcCloseDevice(library->device);
            library->device = nullptr;
        }
        // Head filtering and the library's own limiter are off, so neither changes the samples
        // that are rendered.
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      rate,
                      ALC_HRTF_SOFT,
                      ALC_FALSE,
                      ALC_OUTPUT_LIMITER_SOFT,
                      ALC_FALSE};
    } else {
        library->device = alcOpenDevice(nullptr);
        if (library->device && alcIsExtensionPresent(library->device, "ALC_SOFT_pause_device")) {
            library->pause =
                reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(library->device, "alcDevicePauseSOFT"));
            library->resume =
                reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(library->device, "alcDeviceResumeSOFT"));
        }
    }
    // The list must end with a zero. For a system device that is all it holds, which leaves the
    // choice of format to the library.
    attributes.push_back(0);
    if (library->device)
        library->context = alcCreateContext(library->device, attributes.data());
    if (!library->context || !alcMakeContextCurrent(library->context)) {
        if (output == Output::Loopback)
            Base::Log::Error("The sound library cannot mix {0} frames a second into memory; the game stays silent",
                             rate);
        else
            Base::Log::Warning("There is no sound device; the game stays silent");
        // A context has to go before its device, here as in Close.
        if (library->context)
            alcDestroyContext(library->context);
        if (library->device)
            alcCloseDevice(library->device);
        return false;
    }
    // Bound works out the same linear fall by hand, so the two must change together. Without
    // Doppler, movement does not alter the pitch.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    alDopplerFactor(0);
    // Set only once everything has worked: a library that is not null means an open device with a
    // current context.
    m_Library = std::move(library);
    return true;
}

void AudioDevice::Close()
{
    if (!m_Library) {
        m_OneShots.clear();
        return;
    }
    // Voices go before buffers, since OpenAL refuses to delete a buffer that a source still uses.
    for (const ALuint voice : m_AllVoices)
        alSourceStop(voice);
    if (!m_AllVoices.empty())
        alDeleteSources(static_cast<ALsizei>(m_AllVoices.size()), m_AllVoices.data());
    // Their clips may go with them, and take their buffers along, which only voices that are gone allow.
    m_OneShots.clear();
    // Clips freed by the line above may have taken their buffers off this list already; these are
    // the rest.
    if (!m_Buffers.empty())
        alDeleteBuffers(static_cast<ALsizei>(m_Buffers.size()), m_Buffers.data());
    m_AllVoices.clear();
    m_IdleVoices.clear();
    m_Buffers.clear();
    // A context must not be current when it is destroyed, and a device closes only when it has no
    // contexts left.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_Library->context);
    alcCloseDevice(m_Library->device);
    m_Library.reset();
}

void AudioDevice::OnPause(bool paused)
{
    // Both pointers are null for loopback, so rendering into memory goes on while the game is
    // paused.
    if (m_Library && m_Library->pause && m_Library->resume)
        (paused ? m_Library->pause : m_Library->resume)(m_Library->device);
}

void AudioDevice::Render(std::span<float> frames)
{
    // The library counts frames, not samples: 512 floats are 256 stereo frames.
    if (m_Library && m_Library->renderSamples)
        m_Library->renderSamples(m_Library->device, frames.data(), static_cast<ALCsizei>(frames.size() / 2));
    else
        std::ranges::fill(frames, 0.0f);
}

AudioDevice::Voice AudioDevice::AcquireVoice()
{
    // Asking this opens the system's device if nothing was chosen yet, so the first sound needs no
    // setup.
    if (isSilent())
        return {};
    if (m_IdleVoices.empty() && m_AllVoices.size() < MaxVoices) {
        ALuint voice = 0;
        // Clears any older error, so that the check below speaks of this call alone.
        alGetError();
        alGenSources(1, &voice);
        if (alGetError() == AL_NO_ERROR) {
            m_AllVoices.push_back(voice);
            m_IdleVoices.push_back(voice);
        }
    }
    if (m_IdleVoices.empty()) {
        // The flag is not reset when another output opens, so this is logged once in the life of
        // the AudioDevice.
        if (!std::exchange(m_Warned, true))
            Base::Log::Warning("All {0} voices are taken; further sounds stay silent", m_AllVoices.size());
        return {};
    }
    const ALuint voice = m_IdleVoices.back();
    m_IdleVoices.pop_back();
    return {voice, m_Generation};
}

void AudioDevice::ReleaseVoice(Voice& voice)
{
    // An id from a closed device may by now name a voice of the present one, which must not be
    // stopped.
    if (Owns(voice)) {
        alSourceStop(voice.id);
        // A voice that kept its buffer attached would prevent the buffer from being deleted while
        // the voice lies idle.
        alSourcei(voice.id, AL_BUFFER, 0);
        m_IdleVoices.push_back(voice.id);
    }
    // Emptied in either case, so a second release cannot put the same id on the idle list twice.
    voice = {};
}

unsigned AudioDevice::BufferOf(const AudioClip& clip)
{
    if (isSilent())
        return 0;
    // A buffer of an earlier device is made anew. Replacing the old one runs its deleter, which
    // finds another generation and does nothing.
    if (const auto* made = static_cast<const Buffer*>(clip.m_Buffer.get()); made && made->device == m_Generation)
        return made->id;

    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    const auto samples = clip.samples();
    alBufferData(id, clip.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip.rate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        Base::Log::Error("The clip '{0}' cannot be played", clip.name());
        return 0;
    }
    m_Buffers.push_back(id);
    // The clip may outlive this device, or the other way round.
    clip.m_Buffer = std::shared_ptr<void>(new Buffer{id, m_Generation}, [](void* buffer) {
        // Runs when the clip dies or gets new samples. Peek rather than Get, so that a clip which
        // outlives the device does not bring it back to life.
        const std::unique_ptr<Buffer> owned(static_cast<Buffer*>(buffer));
        if (AudioDevice* device = Peek())
            device->DeleteBuffer(*owned);
    });
    return id;
}

void AudioDevice::DeleteBuffer(const Buffer& buffer)
{
    // Close has already deleted the buffers of an earlier device, and the id may since have been
    // given to another clip.
    if (!m_Library || buffer.device != m_Generation)
        return;
    alDeleteBuffers(1, &buffer.id);
    std::erase(m_Buffers, buffer.id);
}

void AudioDevice::Join(AudioListener& listener)
{
    // Taken out first, so a listener that joins again moves to the end, where it hears, and is
    // never listed twice.
    std::erase(m_Listeners, &listener);
    m_Listeners.push_back(&listener);
    if (m_Listeners.size() == 2)
        Base::Log::Warning("More than one audio listener is enabled; '{0}' hears", listener.node().path());
}

void AudioDevice::Leave(AudioListener& listener)
{
    std::erase(m_Listeners, &listener);
}

void AudioDevice::StartOneShot(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale)
{
    // The buffer comes before the voice, so a clip that cannot be played takes no voice out of the
    // pool.
    const unsigned buffer = clip ? BufferOf(*clip) : 0;
    if (!buffer)
        return;
    OneShot shot{AcquireVoice(), std::move(clip), source, volumeScale};
    if (!shot.voice)
        return;
    // The shot is not in m_OneShots yet, so its own bound is not counted among the others.
    shot.duck = DuckForStart(source, *shot.clip, 0, false, volumeScale, true);
    // The level is set before playing, so that the sound does not begin at whatever level the
    // voice had last.
    source.Apply(shot.voice, volumeScale * shot.duck);
    alSourcei(shot.voice.id, AL_LOOPING, AL_FALSE);
    alSourcei(shot.voice.id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(shot.voice.id);
    m_OneShots.push_back(std::move(shot));
}

void AudioDevice::StopOneShots(const AudioSource& source)
{
    std::erase_if(m_OneShots, [&](OneShot& shot) {
        const bool ends = shot.source.get() == &source;
        if (ends)
            ReleaseVoice(shot.voice);
        return ends;
    });
}

void AudioDevice::Step()
{
    if (!m_Library)
        return;
    PlaceListener();
    // Balance must come before the levels are applied, since it sets the ducks that they use.
    Balance();
    m_Sources.ForEach([](AudioSource* source) {
        if (source->m_Voice)
            source->Apply(source->m_Voice, source->m_Duck);
    });
    // A shot ends when its voice has stopped or its source is gone. The state is read here rather
    // than through Playing, which would take a paused voice for one that is over.
    std::erase_if(m_OneShots, [this](OneShot& shot) {
        ALint state = AL_STOPPED;
        alGetSourcei(shot.voice.id, AL_SOURCE_STATE, &state);
        const AudioSource* source = shot.source.get();
        if (source && state != AL_STOPPED) {
            source->Apply(shot.voice, shot.volumeScale * shot.duck);
            return false;
        }
        ReleaseVoice(shot.voice);
        return true;
    });
}

std::optional<double> AudioDevice::Playing(const Voice& voice) const
{
    if (!Owns(voice))
        return std::nullopt;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.id, AL_SOURCE_STATE, &state);
    // A paused voice also counts as not playing, and so takes no room under the ceiling.
    if (state != AL_PLAYING)
        return std::nullopt;
    ALfloat seconds = 0;
    alGetSourcef(voice.id, AL_SEC_OFFSET, &seconds);
    return seconds;
}

float AudioDevice::Bound(const AudioSource& source, const AudioClip& clip, double seconds, bool loop,
                         float volumeScale) const
{
    // Clips of two channels keep the full share, since OpenAL neither places them in space nor
    // weakens them with distance.
    float share = 1;
    if (clip.channels() == 1 && !source.m_Positional) {
        share = FlatShare;
    } else if (clip.channels() == 1) {
        // The library's linear fall between the two distances, and all of it on one side at worst.
        const Vec3 listener = m_Listeners.empty() ? Vec3(0) : m_Listeners.back()->node().position();
        const float distance = glm::distance(listener, source.node().position());
        const float span = source.m_MaxDistance - source.m_MinDistance;
        // With distances of 2 and 10, a source 4 away has a share of 1 - 2 / 8 = 0.75. The small
        // minimum avoids a division by zero when both distances are equal.
        share = Clamp01(1 - (std::clamp(distance, source.m_MinDistance, source.m_MaxDistance) - source.m_MinDistance) /
                                std::max(span, 1e-3f));
    }
    return clip.PeakWithin(seconds, Horizon, loop) * source.gain() * volumeScale * share;
}

float AudioDevice::DuckForStart(const AudioSource& source, const AudioClip& clip, double seconds, bool loop,
                                float volumeScale, bool oneShot)
{
    const float bound = Bound(source, clip, seconds, loop, volumeScale);
    float used = 0;
    m_Sources.ForEach([&](AudioSource* other) {
        // The source's own voice is the one that starts, unless a one-shot starts beside it.
        if ((other == &source && !oneShot) || !other->m_Clip)
            return;
        // Counted at its present duck, as it sounds now, since the others are turned down only at
        // the next Balance.
        if (const auto at = Playing(other->m_Voice))
            used += Bound(*other, *other->m_Clip, *at, other->m_Loop, 1) * other->m_Duck;
    });
    for (const OneShot& shot : m_OneShots) {
        const AudioSource* owner = shot.source.get();
        if (const auto at = Playing(shot.voice); at && owner)
            used += Bound(*owner, *shot.clip, *at, false, shot.volumeScale) * shot.duck;
    }
    // If the others use 0.5, 0.34 is left, and a voice with a bound of 0.68 starts at half its
    // level.
    const float room = Ceiling - used;
    return bound > room ? std::max(room, 0.0f) / bound : 1.0f;
}

void AudioDevice::Balance()
{
    // A voice comes back from silence to its full level in this many seconds.
    constexpr float Recovery = 0.25f;
    const double now = Time::unscaledTime();
    // At 60 frames a second a duck rises by about 0.067 a frame. The clamp keeps a clock that was
    // set back from lowering it.
    const auto rise = static_cast<float>(std::clamp(now - m_BalancedAt, 0.0, 1.0)) / Recovery;
    m_BalancedAt = now;

    float sum = 0;
    m_Sources.ForEach([&](AudioSource* source) {
        // Summed without the ducks, unlike in DuckForStart: ducked bounds would fit under the
        // ceiling, and the voices would rise again and swing.
        if (const auto at = source->m_Clip ? Playing(source->m_Voice) : std::nullopt)
            sum += Bound(*source, *source->m_Clip, *at, source->m_Loop, 1);
    });
    for (const OneShot& shot : m_OneShots) {
        const AudioSource* owner = shot.source.get();
        if (const auto at = Playing(shot.voice); at && owner)
            sum += Bound(*owner, *shot.clip, *at, false, shot.volumeScale);
    }
    // A sum of 1.68 allows each voice half its level. The drop takes effect at once; only the way
    // back is gradual.
    const float allowed = sum > Ceiling ? Ceiling / sum : 1.0f;
    m_Sources.ForEach([&](AudioSource* source) { source->m_Duck = std::min(allowed, source->m_Duck + rise); });
    for (OneShot& shot : m_OneShots)
        shot.duck = std::min(allowed, shot.duck + rise);
}

void AudioDevice::PlaceListener()
{
    // Without a listener the library keeps the place it was given last.
    if (m_Listeners.empty())
        return;
    const Node& node = m_Listeners.back()->node();
    const Vec3 at = node.position();
    const Vec3 forward = node.forward();
    const Vec3 up = node.up();
    // Space is left-handed and the library's right-handed: the same directions, with z turned round.
    const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListener3f(AL_POSITION, at.x, at.y, -at.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

namespace Audio {

bool UseSystemDevice()
{
    return AudioDevice::Get().Open(AudioDevice::Output::System, 0);
}

// Open cannot fail for silence, so there is no result to pass on.
void UseSilence()
{
    AudioDevice::Get().Open(AudioDevice::Output::Silent, 0);
}

bool UseLoopback(int rate)
{
    return AudioDevice::Get().Open(AudioDevice::Output::Loopback, rate);
}

void RenderLoopback(std::span<float> frames)
{
    AudioDevice::Get().Render(frames);
}

bool isSilent()
{
    return AudioDevice::Get().isSilent();
}

} // namespace Audio

} // namespace Engine
