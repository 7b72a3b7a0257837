/*
 * Checks that a feature's pass is drawn through the shared after-opaque event while the feature
 * lives, using a context that records pass names.
 */
#include "shell/diag/BackProjection.h"
#include "engine/render/Rendering.h"

#include <gtest/gtest.h>

namespace {

using Brell::CustomRender::BackProjection;

class CountingContext final : public Engine::RenderContext {
public:
    // Throws, so a pass that asked for the camera would fail the test.
    const Engine::Camera& camera() const override { throw std::logic_error("no camera"); }
    void DrawPass(std::string_view name) override { drawn.emplace_back(name); }

    std::vector<std::string> drawn;
};

TEST(BackProjectionTest, DrawsItsPassAfterTheSolidsOfEveryCameraWhileItLives)
{
    CountingContext context;
    {
        BackProjection feature;
        feature.Create();
        const auto* pass = feature.pass();
        feature.Create();
        EXPECT_EQ(feature.pass(), pass);
        Engine::Rendering::afterOpaque().Invoke(context);
        Engine::Rendering::afterOpaque().Invoke(context);
    }
    // The feature is destroyed by now: three invocations, but two recorded names.
    Engine::Rendering::afterOpaque().Invoke(context);
    EXPECT_EQ(context.drawn, (std::vector<std::string>{"BackProjection", "BackProjection"}));
}

} // namespace
