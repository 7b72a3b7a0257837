/*
 * Measures the loudness and peaks of sound, and separately records it to a WAV file.
 * SoundMeter::Add filters every sample through the shelf and then the high pass, and gathers the
 * squares into steps of a tenth of a second. The loudness methods work from the finished steps,
 * joining four neighbours into a block, so they can be called at any time between calls of Add.
 * SoundRecording shares nothing with the meter and keeps the samples unfiltered.
 */
#include "play/support/SoundMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <numbers>
#include <numeric>

namespace Play {

namespace {

// Lies below every gate and loses every std::max, so silence needs no special case in the callers.
constexpr double Silent = -std::numeric_limits<double>::infinity();

// Turns mean energy into LUFS: 1 gives -0.691 and 0.01 gives -20.691.
double LoudnessOf(double meanSquare)
{
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : Silent;
}

} // namespace

// One step of a second-order filter. z1 must be updated before z2, because it needs the z2 of the
// previous sample. Each channel has its own pair, so interleaved channels do not leak into each
// other.
double SoundMeter::Biquad::Run(std::size_t channel, double x)
{
    const double y = b0 * x + z1[channel];
    z1[channel] = b1 * x - a1 * y + z2[channel];
    z2[channel] = b2 * x - a2 * y;
    return y;
}

SoundMeter::SoundMeter(int rate, int channels, float ceiling) : m_Rate(rate), m_Channels(channels), m_Ceiling(ceiling)
{
    const auto size = static_cast<std::size_t>(channels);
    // The two stages of the K-weighting, for this rate: a shelf that lifts the highs by 4 dB, and a high pass.
    {
        const double f0 = 1681.974450955533;
        const double gain = 3.999843853973347;
        const double q = 0.7071752369554196;
        const double k = std::tan(std::numbers::pi * f0 / rate);
        const double vh = std::pow(10.0, gain / 20);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        // In the order of Biquad's fields: b0, b1, b2, a1, a2, then a zeroed z1 and z2 for each
        // channel. Run has no a0, so the coefficients are divided by it here.
        m_Shelf = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,    (vh - vb * k / q + k * k) / a0,
                   2 * (k * k - 1) / a0,           (1 - k / q + k * k) / a0, std::vector<double>(size),
                   std::vector<double>(size)};
    }
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / rate);
        const double a0 = 1 + k / q + k * k;
        // The first three add up to zero, so a constant offset in the sound dies away and adds no
        // lasting loudness.
        m_HighPass = {1,
                      -2,
                      1,
                      2 * (k * k - 1) / a0,
                      (1 - k / q + k * k) / a0,
                      std::vector<double>(size),
                      std::vector<double>(size)};
    }
}

void SoundMeter::Add(std::span<const float> samples)
{
    // Counted in frames, not samples: 4800 at a rate of 48000, whatever the number of channels.
    const std::int64_t stepLength = m_Rate / 10;
    const auto channels = static_cast<std::size_t>(m_Channels);
    // Goes by whole frames; samples left over at the end of the span are dropped, not kept for the
    // next call.
    for (std::size_t at = 0; at + channels <= samples.size(); at += channels) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            const float sample = samples[at + channel];
            const float magnitude = std::abs(sample);
            // Peak and ceiling look at the sample before weighting. The strict comparison keeps
            // the first place where the peak was reached.
            if (magnitude > m_Peak) {
                m_Peak = magnitude;
                m_PeakFrame = m_Frames;
            }
            // Counts samples, not frames: a stereo frame with both channels over adds two.
            if (magnitude > m_Ceiling)
                ++m_Over;
            const double weighted = m_HighPass.Run(channel, m_Shelf.Run(channel, sample));
            // Channels are added, not averaged, so the same sound on two channels has twice the
            // energy of one, about 3 dB more.
            m_StepEnergy += weighted * weighted;
        }
        ++m_Frames;
        if (++m_StepFrames == stepLength) {
            // A step enters the loudness only when it is full; the unfinished one waits in
            // m_StepEnergy.
            m_Steps.push_back(m_StepEnergy / static_cast<double>(stepLength));
            m_StepEnergy = 0;
            m_StepFrames = 0;
        }
    }
}

double SoundMeter::momentaryMax() const
{
    double loudest = Silent;
    // `end` is one past the block's last step. Ten steps give seven overlapping blocks; fewer than
    // four give none, and the result stays -inf.
    for (std::size_t end = 4; end <= m_Steps.size(); ++end)
        loudest =
            std::max(loudest, LoudnessOf(std::accumulate(m_Steps.begin() + static_cast<std::ptrdiff_t>(end - 4),
                                                         m_Steps.begin() + static_cast<std::ptrdiff_t>(end), 0.0) /
                                         4));
    return loudest;
}

double SoundMeter::integratedLoudness() const
{
    std::vector<double> blocks;
    for (std::size_t end = 4; end <= m_Steps.size(); ++end)
        blocks.push_back(std::accumulate(m_Steps.begin() + static_cast<std::ptrdiff_t>(end - 4),
                                         m_Steps.begin() + static_cast<std::ptrdiff_t>(end), 0.0) /
                         4);
    // Averages the energies of the blocks over the gate, not their decibels; 0 when no block
    // passes.
    const auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (const double block : blocks) {
            if (LoudnessOf(block) > gate) {
                sum += block;
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0)
        return Silent;
    // The second gate follows from the first mean: with that at -20 LUFS, blocks at -30 or lower
    // are left out.
    return LoudnessOf(gatedMean(LoudnessOf(absolute) - 10));
}

double SoundMeter::Decibels(double magnitude)
{
    // Full scale, 1, gives 0 dB; 0.5 gives about -6.
    return magnitude > 0 ? 20 * std::log10(magnitude) : Silent;
}

bool SoundRecording::Write(const std::filesystem::path& file) const
{
    std::ofstream out(file, std::ios::binary);
    // Writes the lowest byte first, as WAV wants, whatever the machine's own byte order.
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    const auto data = static_cast<std::uint32_t>(m_Samples.size() * sizeof(float));
    const auto channels = static_cast<std::uint32_t>(m_Channels);
    const auto rate = static_cast<std::uint32_t>(m_Rate);
    out.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    // 3: samples as IEEE floats.
    put(3, 2);
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, at 4 bytes a sample: 384,000 for stereo at 48000. The next field is the
    // bytes per frame, here 8.
    put(rate * channels * 4, 4);
    put(channels * 4, 2);
    put(32, 2);
    out.write("data", 4);
    put(data, 4);
    for (const float sample : m_Samples) {
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof sample);
        // Takes the float's bits as they are; a cast would turn 0.5 into 0.
        std::memcpy(&bits, &sample, sizeof bits);
        put(bits, 4);
    }
    // A stream keeps its failed state, so this one check also covers a file that did not open.
    return static_cast<bool>(out);
}

} // namespace Play
