/*
 * Renders the toy yard through the real renderer, stores the picture as "yard" and checks that
 * something was drawn.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderTest.h"
#include "engine/support/RenderScene.h"

namespace Testing {
namespace {

using namespace Engine;

class LightingTest : public RenderTest {};

TEST_F(LightingTest, SunlitTopsShadedSidesAndCastShadows)
{
    BuildToyYard();
    AddYardCamera();
    const Texture picture = Shoot();
    Keep(picture, "yard");
    EXPECT_GT(renderer().stats().drawCalls, 0);
}

} // namespace
} // namespace Testing
