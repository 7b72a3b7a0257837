#pragma once

#include <cstdint>
#include <memory>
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

    // A voice that plays one clip to its end for a source, and then comes back.
    void StartOneShot(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale);
    void StopOneShots(const AudioSource& source);

private:
    struct OneShot {
        Voice voice;
        std::shared_ptr<const AudioClip> clip;
        Base::Handle<AudioSource> source;
        float volumeScale;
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
};

} // namespace Engine
