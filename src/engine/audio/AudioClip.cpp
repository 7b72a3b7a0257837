#include "engine/audio/AudioClip.h"

#include "base/Format.h"

namespace Engine {

AudioClip::AudioClip(std::vector<std::int16_t> samples, int rate, int channels)
{
    Assign(std::move(samples), rate, channels);
}

AudioClip::~AudioClip() = default;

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
}

} // namespace Engine
