#include "engine/render/RenderTest.h"

#include "engine/input/Screen.h"
#include "engine/render/ImageFile.h"

#include <cstdlib>

namespace Testing {

RenderTest::RenderTest()
{
    m_Window = std::make_unique<Engine::Window>(
        Engine::WindowOptions{.title = "render test", .width = Width, .height = Height, .offscreen = true});
    Engine::Screen::SetSize(Width, Height);
}

Engine::Texture RenderTest::Shoot()
{
    RunFrames();
    return renderer().Capture();
}

void RenderTest::Keep(const Engine::Texture& picture, const std::string& name)
{
    if (const char* folder = std::getenv("TIMBERYARD_SHOTS"))
        Engine::SavePng(picture, std::filesystem::path(folder) / (name + ".png"));
}

Engine::Color MeanAround(const Engine::Texture& picture, int x, int y, int radius)
{
    Engine::Color sum{0, 0, 0, 0};
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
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
    return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
}

} // namespace Testing
