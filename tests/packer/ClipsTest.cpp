/*
 * Reads animation clips from YAML through Content and ReadClip, loads the result into an
 * Engine::AnimationClip and checks the sampled bones. The fixture's Clip() does the whole trip for
 * one named clip, and Track() picks a bone from it. Faults in a bone's keys surface as a
 * ContentError from ReadClip.
 */
#include "pack/Clips.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Registry.h"
#include "pack/Packer.h"

namespace Pack {
namespace {

class ClipsTest : public testing::Test {
protected:
    ClipsTest() { RegisterContentClasses(m_Registry); }

    // The clip as the engine reads it.
    Engine::AnimationClip Clip(std::string_view yaml, const std::string& name)
    {
        Diagnostics diagnostics;
        m_Content.AddYaml(yaml, "animation/moves.yaml", diagnostics);
        EXPECT_TRUE(diagnostics.empty()) << diagnostics.lines().front();
        // FromData asks for an asset source; this one supplies the registry and finds no asset.
        struct NoAssets final : Engine::AssetSource {
            explicit NoAssets(const Engine::Registry& registry) : m_Registry(registry) {}
            const Engine::Registry& registry() const override { return m_Registry; }
            std::shared_ptr<Engine::Asset> Find(std::string_view) override { return nullptr; }
            const Engine::Registry& m_Registry;
        } source(m_Registry);
        Engine::AnimationClip clip;
        clip.FromData(ReadClip(*m_Content.Find(name), m_Content), source);
        return clip;
    }

    static const Engine::BoneTrack& Track(const Engine::AnimationClip& clip, std::string_view bone)
    {
        // The result points into the clip's own tracks, so the clip must outlive it.
        const auto found = std::ranges::find(clip.tracks, bone, &Engine::BoneTrack::bone);
        EXPECT_NE(found, clip.tracks.end()) << bone;
        return *found;
    }

    Engine::Registry m_Registry;
    Content m_Content;
};

TEST_F(ClipsTest, BonesAreKeyedByTimeEvenlyOrStillAndCopyEachOther)
{
    const auto clip = Clip(R"(
clip walk:
  params: {swing: 30}
  length: 0.7
  events: [0.5]
  bones:
    leg_r: {turn: {0: [$swing, 0, 0], 0.5: [-$swing, 0, 0]}}
    leg_l: {like: leg_r, shift: 0.5}
    arm_r: {turn: [[0, 10, 20], [0, -10, -20]], mirror: x, ease: linear}
    hips: {at: [0, 0.05, 0]}

clip stroll: {use: walk, swing: 10, loop: false}
)",
                           "walk");
    EXPECT_FLOAT_EQ(clip.length, 0.7f);
    EXPECT_TRUE(clip.loop);
    EXPECT_EQ(clip.events, std::vector<float>{0.5f});
    // Keys and samples are fractions of the loop, not seconds: 0.5 is halfway through the 0.7 long
    // clip, where $swing has turned to -30.
    EXPECT_NEAR(Track(clip, "leg_r").Sample(0.5f, true).turn.x, glm::quat(glm::radians(Engine::Vec3(-30, 0, 0))).x,
                1e-4);
    // Half a loop later, the left leg is where the right one was.
    EXPECT_NEAR(Track(clip, "leg_l").Sample(0, true).turn.x, Track(clip, "leg_r").Sample(0.5f, true).turn.x, 1e-5);
    const auto& arm = Track(clip, "arm_r");
    EXPECT_TRUE(arm.linear);
    ASSERT_EQ(arm.turn.size(), 2u);
    // Two turns in a plain list are spread evenly over the loop, at 0 and 0.5.
    EXPECT_FLOAT_EQ(arm.turn[1].time, 0.5f);
    // Mirroring in x keeps the turn about x and negates the others: (0, 10, 20) becomes (0, -10,
    // -20).
    EXPECT_EQ(arm.turn[0].value, Engine::Vec3(0, -10, -20));
    EXPECT_EQ(Track(clip, "hips").Sample(0.3f, true).offset, Engine::Vec3(0, 0.05f, 0));

    // Already added by the first call, since m_Content lasts for the whole test.
    const auto stroll = Clip("", "stroll");
    EXPECT_FALSE(stroll.loop);
    EXPECT_FLOAT_EQ(stroll.length, 0.7f);
    // The new swing of 10 replaces walk's 30 inside the inherited keys.
    EXPECT_EQ(Track(stroll, "leg_r").turn[0].value, Engine::Vec3(10, 0, 0));
}

TEST_F(ClipsTest, AFaultyClipNamesItsLine)
{
    Diagnostics diagnostics;
    m_Content.AddYaml("clip bad:\n  bones:\n    arm: {spin: [0, 1, 0]}\n", "animation/bad.yaml", diagnostics);
    try {
        ReadClip(*m_Content.Find("bad"), m_Content);
        ADD_FAILURE() << "no fault";
    } catch (const ContentError& error) {
        // The bone with the unknown key stands on the third line of the text.
        EXPECT_EQ(error.where().line, 3);
        EXPECT_NE(error.cause().find("'spin' is no key of a bone"), std::string::npos);
    }
}

} // namespace
} // namespace Pack
