/*
 * Keeps a clip's samples together with two things derived from them: the sound device's buffer and
 * a table of block peaks. The constructor and FromData both go through Assign, which checks the
 * format and drops what was derived from the old samples. PeakWithin builds its table on the first
 * call and afterwards reads only whole blocks.
 */
#include "engine/audio/AudioClip.h"

#include "base/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Engine {

AudioClip::AudioClip(std::vector<std::int16_t> samples, int rate, int channels)
{
    Assign(std::move(samples), rate, channels);
}

AudioClip::~AudioClip() = default;

float AudioClip::PeakWithin(double seconds, double window, bool loop) const
{
    if (m_Samples.empty())
        return 0;
    const auto channels = static_cast<std::size_t>(m_Channels);
    if (m_BlockPeaks.empty()) {
        const std::size_t blockSamples = PeakBlock * channels;
        // Rounds up, so that a last, partly filled block has its peak too: 600 mono samples make 3
        // blocks.
        m_BlockPeaks.resize((m_Samples.size() + blockSamples - 1) / blockSamples);
        for (std::size_t i = 0; i < m_Samples.size(); ++i) {
            float& peak = m_BlockPeaks[i / blockSamples];
            peak = std::max(peak, static_cast<float>(std::abs(static_cast<int>(m_Samples[i]))) / 32768.0f);
        }
    }
    const std::size_t blocks = m_BlockPeaks.size();
    const auto toBlock = [&](double at) {
        return static_cast<std::size_t>(std::clamp(at * m_Rate, 0.0, 1e12)) / PeakBlock;
    };
    const std::size_t first = toBlock(seconds);
    // One more for the part block that the division drops, one for a start late in a block. At
    // 44100, 0.15 s is 6615 frames, or 25 blocks and a rest; from frame 255 it reaches into block
    // 26, the 27th.
    const std::size_t count = toBlock(window) + 2;
    float peak = 0;
    for (std::size_t i = 0; i < count && i < blocks; ++i) {
        const std::size_t block = first + i;
        if (block < blocks)
            peak = std::max(peak, m_BlockPeaks[block]);
        else if (loop)
            peak = std::max(peak, m_BlockPeaks[block % blocks]);
        else
            break;
    }
    return peak;
}

Data AudioClip::ToData() const
{
    Data data;
    data.Set("rate", m_Rate);
    data.Set("channels", m_Channels);
    data.Set("samples", Data::FromArray(m_Samples));
    return data;
}

void AudioClip::FromData(const Data& data, AssetSource&)
{
    Assign(data["samples"].AsArray<std::int16_t>(), data["rate"].As<int>(), data["channels"].Or(1));
}

void AudioClip::Assign(std::vector<std::int16_t> samples, int rate, int channels)
{
    // All checks come before the first assignment, so a throw leaves the clip as it was.
    if (rate < MinRate || rate > MaxRate)
        throw DataError(Base::Format("a clip cannot play {0} frames a second", rate));
    if (channels != 1 && channels != 2)
        throw DataError(Base::Format("a clip has one or two channels, not {0}", channels));
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw DataError("the samples of a clip do not fill whole frames");
    m_Samples = std::move(samples);
    m_Rate = rate;
    m_Channels = channels;
    m_Buffer.reset();
    m_BlockPeaks.clear();
}

} // namespace Engine
