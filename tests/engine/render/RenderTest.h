#pragma once

#include "engine/render/Renderer.h"
#include "engine/support/EngineTest.h"
#include "engine/window/Window.h"

#include <memory>

namespace Testing {

// The off-screen window that all tests share, since a context for each test would be slow and makes the driver leak.
// It outlives every test.
Engine::Window& SharedWindow();

// An engine with an off-screen window, whose Screen is `Width` x `Height`.
class RenderTest : public EngineTest {
protected:
    static constexpr int Width = 320;
    static constexpr int Height = 180;

    RenderTest();

    Engine::Renderer& renderer() { return window.renderer(); }
    // Runs a frame and takes its picture, with the coverage kept in alpha.
    Engine::Texture Shoot();
    // If the variable TIMBERYARD_SHOTS names a folder, draws the scene again at 1280 x 720 and saves it there under
    // the name, for a person to look at.
    void Keep(const std::string& name);

    Engine::Window& window = SharedWindow();
};

// The mean colour of a square of pixels around (x, y), counted from the top left.
Engine::Color MeanAround(const Engine::Texture& picture, int x, int y, int radius = 2);
float Brightness(Engine::Color color);

} // namespace Testing
