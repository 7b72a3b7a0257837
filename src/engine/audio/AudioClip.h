#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/Asset.h"

namespace Engine {

// A sound as 16-bit PCM samples, interleaved when there are two channels. Its stored form:
//
//     {"rate": 44100, "channels": 1, "samples": <blob of little-endian int16>}
class AudioClip final : public Asset {
public:
    static constexpr int MinRate = 8000;
    static constexpr int MaxRate = 192000;

    AudioClip() = default;
    // Throws DataError for a rate outside [MinRate, MaxRate], a channel count other than 1 or 2, or samples that do
    // not fill whole frames.
    AudioClip(std::vector<std::int16_t> samples, int rate, int channels = 1);
    ~AudioClip() override;

    std::span<const std::int16_t> samples() const { return m_Samples; }
    // Frames a second.
    int rate() const { return m_Rate; }
    int channels() const { return m_Channels; }
    // A frame holds one sample for each channel.
    std::int64_t frameCount() const { return static_cast<std::int64_t>(m_Samples.size()) / m_Channels; }
    // In seconds.
    float length() const { return static_cast<float>(static_cast<double>(frameCount()) / m_Rate); }
    // The largest magnitude of a sample, from 0 to 1, in the `window` seconds that follow `seconds` into the clip
    // (a little more, rounded to blocks of PeakBlock frames); with `loop` the clip runs on into its start.
    float PeakWithin(double seconds, double window, bool loop = false) const;
    static constexpr std::size_t PeakBlock = 256;

    Data ToData() const override;
    void FromData(const Data& data, AssetSource& source) override;

private:
    friend class AudioDevice;

    void Assign(std::vector<std::int16_t> samples, int rate, int channels);

    std::vector<std::int16_t> m_Samples;
    int m_Rate = 44100;
    int m_Channels = 1;
    // The sound device's copy, made when the clip is first played.
    mutable std::shared_ptr<void> m_Buffer;
    // The peak of each block of PeakBlock frames, made when first asked.
    mutable std::vector<float> m_BlockPeaks;
};

} // namespace Engine
