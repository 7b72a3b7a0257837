#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Play {

// Measures sound as it goes by: its peak, the samples over a ceiling, and its loudness in LUFS, weighted and gated as
// broadcast loudness is (K-weighting; blocks of 400 ms every 100 ms; integrated over the blocks above -70 LUFS and
// above 10 LU under their mean). Interleaved samples of one or more channels.
class SoundMeter {
public:
    SoundMeter(int rate, int channels, float ceiling = 1);

    void Add(std::span<const float> samples);

    double seconds() const { return static_cast<double>(m_Frames) / m_Rate; }
    // The largest magnitude of a sample, and where it lay in seconds.
    float peak() const { return m_Peak; }
    double peakAt() const { return static_cast<double>(m_PeakFrame) / m_Rate; }
    // Samples whose magnitude passes the ceiling.
    std::int64_t over() const { return m_Over; }
    // -inf while nothing was heard.
    double integratedLoudness() const;
    // The loudest block of 400 ms.
    double momentaryMax() const;

    // Decibels of full scale.
    static double Decibels(double magnitude);

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        std::vector<double> z1, z2;
        double Run(std::size_t channel, double x);
    };

    int m_Rate;
    int m_Channels;
    float m_Ceiling;
    std::int64_t m_Frames = 0;
    float m_Peak = 0;
    std::int64_t m_PeakFrame = 0;
    std::int64_t m_Over = 0;
    Biquad m_Shelf;
    Biquad m_HighPass;
    // Weighted energy of each 100 ms step, summed over the channels.
    std::vector<double> m_Steps;
    double m_StepEnergy = 0;
    std::int64_t m_StepFrames = 0;
};

// Keeps interleaved float samples and writes them as a WAV file of 32-bit floats, which keeps what passes full scale.
class SoundRecording {
public:
    SoundRecording(int rate, int channels) : m_Rate(rate), m_Channels(channels) {}
    void Add(std::span<const float> samples) { m_Samples.insert(m_Samples.end(), samples.begin(), samples.end()); }
    // False when the file cannot be written.
    bool Write(const std::filesystem::path& file) const;

private:
    int m_Rate;
    int m_Channels;
    std::vector<float> m_Samples;
};

} // namespace Play
