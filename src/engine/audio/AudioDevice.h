#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/Handle.h"
#include "base/SafeList.h"

namespace Engine {

class AudioClip;
class AudioListener;
class AudioSource;

// The sound library's device and context, their voices and buffers, and the sources and listener that use them;
// private to this folder. It comes to life on first use and opens the system's device then, unless told otherwise.
class AudioDevice {
public:
    // A voice is one of the library's sources. It is good only as long as the device it came from.
    struct Voice {
        unsigned id = 0;
        std::uint64_t device = 0;

        explicit operator bool() const { return id != 0; }
    };

    enum class Output { System, Loopback, Silent };

    // However many voices play together, no sample of the mix passes this: 1 dB under full scale, less a little for
    // the library's resampling. Each frame every voice is bounded by the loudest sample of its clip in the Horizon
    // ahead, its level, its distance and the most that panning gives one channel; when the bounds add up to more, all
    // voices are turned down alike, and come back within a quarter of a second once there is room. A voice that
    // starts gets only the room that the others leave, since they take a moment to turn down.
    static constexpr float Ceiling = 0.84f;
    // Seconds ahead that a frame looks: longer than a frame and the moment the library takes to turn a voice down.
    static constexpr double Horizon = 0.15;
    // The share of a flat voice of one channel that reaches each side.
    static constexpr float FlatShare = 0.6f;

    static AudioDevice& Get();
    // Null unless it lives.
    static AudioDevice* Peek();

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Closes the present output, which ends every voice, and opens another. False when that fails, leaving silence.
    bool Open(Output output, int rate);
    // Opens the system's device if no output was chosen yet.
    bool isSilent();
    void Render(std::span<float> frames);

    // An empty voice when silent or when all are taken.
    Voice AcquireVoice();
    // Stops it and takes it back; a voice of an earlier device is ignored.
    void ReleaseVoice(Voice& voice);
    bool Owns(const Voice& voice) const { return voice && voice.device == m_Generation && m_Library; }
    // The library's copy of the clip, made on first use; 0 when silent or when the library refuses it.
    unsigned BufferOf(const AudioClip& clip);

    void Join(AudioSource& source) { m_Sources.Add(&source); }
    void Leave(AudioSource& source) { m_Sources.Remove(&source); }
    void Join(AudioListener& listener);
    void Leave(AudioListener& listener);

    // The duck of a voice of the source that starts now, `seconds` into its clip: what fits into the room that the
    // others leave. Its main voice, or a one-shot beside it.
    float DuckForStart(const AudioSource& source, const AudioClip& clip, double seconds, bool loop, float volumeScale,
                       bool oneShot = false);

    // A voice that plays one clip to its end for a source, and then comes back.
    void StartOneShot(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale);
    void StopOneShots(const AudioSource& source);

private:
    struct OneShot {
        Voice voice;
        std::shared_ptr<const AudioClip> clip;
        Base::Handle<AudioSource> source;
        float volumeScale;
        // What the ceiling leaves of it, from 0 to 1.
        float duck = 1;
    };
    struct Buffer;
    struct Library;

    void Close();
    // Silences a system device while the game is in the background.
    void OnPause(bool paused);
    // Once a frame: the listener, the levels and places of the sources, and the voices whose one-shots are over.
    void Step();
    void PlaceListener();
    void DeleteBuffer(const Buffer& buffer);

    // The most that a voice of the source adds to one channel in the Horizon after `seconds` into the clip, before
    // ducking.
    float Bound(const AudioSource& source, const AudioClip& clip, double seconds, bool loop, float volumeScale) const;
    // How far a voice that is playing has got into its clip; none when it is not playing.
    std::optional<double> Playing(const Voice& voice) const;
    // Once a frame: turns all voices down alike when their bounds pass the ceiling, and brings them back.
    void Balance();

    // Null while silent.
    std::unique_ptr<Library> m_Library;
    std::uint64_t m_Generation = 0;
    bool m_Opened = false;
    bool m_Warned = false;

    std::vector<unsigned> m_AllVoices;
    std::vector<unsigned> m_IdleVoices;
    std::vector<unsigned> m_Buffers;
    std::vector<OneShot> m_OneShots;
    Base::SafeList<AudioSource*> m_Sources;
    // The last one enabled hears.
    std::vector<AudioListener*> m_Listeners;
    double m_BalancedAt = 0;
};

} // namespace Engine
