#pragma once

#include "engine/render/Renderer.h"
#include "engine/support/EngineTest.h"
#include "engine/window/Window.h"

#include <memory>

namespace Testing {

// An engine with an off-screen window, whose Screen is `Width` x `Height`.
class RenderTest : public EngineTest {
protected:
    static constexpr int Width = 320;
    static constexpr int Height = 180;

    RenderTest();

    Engine::Renderer& renderer() { return m_Window->renderer(); }
    // Runs a frame and takes its picture.
    Engine::Texture Shoot();
    // Saves it under the name in the folder that the variable TIMBERYARD_SHOTS names, if it is set.
    static void Keep(const Engine::Texture& picture, const std::string& name);

    std::unique_ptr<Engine::Window> m_Window;
};

// The mean colour of a square of pixels around (x, y), counted from the top left.
Engine::Color MeanAround(const Engine::Texture& picture, int x, int y, int radius = 2);
float Brightness(Engine::Color color);

} // namespace Testing
