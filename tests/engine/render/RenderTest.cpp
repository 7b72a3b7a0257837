/*
 * Opens one off-screen window on first use, sets the screen size for each test, and turns drawn
 * frames into pictures whose pixels can be averaged and compared.
 */
#include "engine/render/RenderTest.h"

#include "engine/input/Screen.h"
#include "engine/render/ImageFile.h"

#include <cstdlib>

namespace Testing {

Engine::Window& SharedWindow()
{
    // Never deleted, so no destructor runs for it at exit.
    static auto* const window = new Engine::Window(
        Engine::WindowOptions{.title = "render test", .width = 320, .height = 180, .offscreen = true});
    return *window;
}

RenderTest::RenderTest()
{
    Engine::Screen::SetSize(Width, Height);
}

Engine::Texture RenderTest::Shoot()
{
    RunFrames();
    return renderer().CaptureCutOut();
}

void RenderTest::Keep(const std::string& name)
{
    const char* folder = std::getenv("TIMBERYARD_SHOTS");
    if (!folder)
        return;
    // The size is put back afterwards, so that later pictures in the same test keep their pixel
    // positions.
    const glm::ivec2 size{Engine::Screen::width(), Engine::Screen::height()};
    Engine::Screen::SetSize(1280, 720);
    Engine::SavePng(renderer().Capture(), std::filesystem::path(folder) / (name + ".png"));
    Engine::Screen::SetSize(size.x, size.y);
}

Engine::Color MeanAround(const Engine::Texture& picture, int x, int y, int radius)
{
    Engine::Color sum{0, 0, 0, 0};
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // Past an edge the border pixel counts again: at x = 0 with radius 1, the columns read
            // are 0, 0 and 1.
            const int px = std::clamp(x + dx, 0, picture.width() - 1);
            const int py = std::clamp(y + dy, 0, picture.height() - 1);
            sum = sum + picture.GetPixel(px, py).ToColor();
            ++count;
        }
    }
    return sum * (1.0f / static_cast<float>(count));
}

float Brightness(Engine::Color color)
{
    // The weights add up to 1, so white gives 1.
    return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
}

} // namespace Testing
