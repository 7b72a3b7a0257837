/*
 * Checks that a clip survives being written to a bundle and read back, and that the loader turns
 * down clip data it could not play. Both tests build a bundle in memory with a writer, reopen it
 * from its bytes and load by name.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "engine/assets/Bundle.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

class AudioClipTest : public Testing::EngineTest {};

TEST_F(AudioClipTest, GoesThroughABundleUnchanged)
{
    const AudioClip stereo({1, -2, 300, -32768, 32767, 0}, 22050, 2);
    EXPECT_EQ(stereo.frameCount(), 3);
    EXPECT_FLOAT_EQ(stereo.length(), 3.0f / 22050);

    BundleWriter writer("audio/test");
    writer.Add("Beep", stereo);
    const auto bundle = Bundle::FromBytes(writer.Finish(), "test");
    ASSERT_TRUE(bundle);
    // Stored as "Beep" and asked for as "beep": the lookup must not depend on case.
    const auto loaded = bundle->Load<AudioClip>("beep");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rate(), 22050);
    EXPECT_EQ(loaded->channels(), 2);
    EXPECT_TRUE(std::ranges::equal(loaded->samples(), stereo.samples()));
}

TEST_F(AudioClipTest, RefusesWhatCannotBePlayed)
{
    const Data four = Data::FromArray(std::vector<std::int16_t>{1, 2, 3, 4});
    const Data three = Data::FromArray(std::vector<std::int16_t>{1, 2, 3});
    // The valid clip has to stay first, because the loop below skips one entry. Rates of 7999 and
    // 192001 are refused while 8000 loads; three samples cannot fill two channels, and three bytes
    // are not whole 16-bit samples.
    const struct {
        const char* name;
        Data samples;
        int rate;
        int channels;
    } cases[] = {
        {"sound", four, 8000, 2},     {"slow", four, 7999, 1},     {"fast", four, 192001, 1},
        {"surround", four, 44100, 3}, {"ragged", three, 44100, 2}, {"odd", Bytes{1, 2, 3}, 44100, 1},
        {"text", "loud", 44100, 1},
    };
    BundleWriter writer("audio/test");
    for (const auto& clip : cases)
        writer.Add(clip.name, "AudioClip",
                   Data::Map{{"rate", clip.rate}, {"channels", clip.channels}, {"samples", clip.samples}});
    const auto bundle = Bundle::FromBytes(writer.Finish(), "test");
    ASSERT_TRUE(bundle);

    EXPECT_TRUE(bundle->Load<AudioClip>("sound"));
    for (const auto& clip : std::span(cases).subspan(1)) {
        // Emptied for each clip, so that the count below covers that clip's failure alone.
        m_Log.Clear();
        EXPECT_FALSE(bundle->Load(clip.name)) << clip.name;
        EXPECT_EQ(m_Log.errors().size(), 1u) << clip.name;
    }
}

} // namespace
} // namespace Engine
