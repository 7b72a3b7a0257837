#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <SDL.h>

#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Joystick.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/window/Window.h"

namespace Engine {
namespace {

constexpr int WindowWidth = 960;
constexpr int WindowHeight = 540;
constexpr const char* WindowTitle = "real input";

// A real window on a real display, driven by the X server's own pointer: what a player's mouse does, not what a test
// feeds the Input. Needs a display on which nothing else runs, a process in which no other window has been made, and
// the xdotool command; the build runs it under a virtual display of its own.
class RealInputTest : public CanvasTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || SDL_WasInit(SDL_INIT_VIDEO))
            GTEST_SKIP() << "there is no display, or video is already in use";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool is missing";
        m_Window =
            std::make_unique<Window>(WindowOptions{.title = WindowTitle, .width = WindowWidth, .height = WindowHeight});
        Camera& camera = Node::Create("UICamera").AddComponent<Camera>();
        camera.SetOrthographic(5);
        camera.SetClipRange(0.1f, 1000);
        m_Canvas = &MakeCanvas();
        m_Canvas->node().AddComponent<CanvasScaler>();
        m_Canvas->node().AddComponent<GraphicRaycaster>();
        m_Canvas->SetCamera(&camera);
        Frames(10);
    }

    void TearDown() override { m_Window.reset(); }

    // The screen pixel, from the top left, of a point of the 1920 x 1080 canvas, which the window shows at half size.
    static std::string PixelOf(Vec2 canvasPoint)
    {
        const Vec2 pixel(WindowWidth / 2.0f + canvasPoint.x / 2, WindowHeight / 2.0f - canvasPoint.y / 2);
        return std::to_string(static_cast<int>(pixel.x)) + " " + std::to_string(static_cast<int>(pixel.y));
    }

    // Runs xdotool on our window, then lets the frames pass that the events need to arrive.
    void Pointer(const std::string& actions)
    {
        const std::string command = "xdotool search --sync --name '^" + std::string(WindowTitle) + "$' " + actions;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Frames(5);
    }

    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            m_Window->PumpEvents();
            Runtime::Step(1.0 / 60);
            m_Window->Present();
        }
    }

    bool FramesUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Frames(1);
        }
        return true;
    }

    std::unique_ptr<Window> m_Window;
    Canvas* m_Canvas = nullptr;
};

TEST_F(RealInputTest, AMouseClickPressesAButtonAndADragMovesTheJoystick)
{
    int clicks = 0;
    Image& face = MakeImage(m_Canvas->node(), {300, 200}, {400, 0});
    face.node().AddComponent<Button>().onClick().Add([&clicks] { ++clicks; });

    RectTransform& zone = MakeRect(m_Canvas->node(), {700, 700}, {-500, -100});
    zone.node().AddComponent<HitArea>();
    Joystick& stick = zone.node().AddComponent<Joystick>();
    RectTransform& base = MakeImage(zone.node(), {200, 200}).rectTransform();
    stick.SetParts(&base, &MakeImage(base.node(), {80, 80}).rectTransform());
    stick.SetRadius(100);
    Frames(2);

    Pointer("mousemove --window %1 " + PixelOf({400, 0}) + " click 1");
    EXPECT_TRUE(FramesUntil([&] { return clicks == 1; }));

    Pointer("mousemove --window %1 " + PixelOf({-500, -100}) + " mousedown 1");
    Pointer("mousemove --window %1 " + PixelOf({-490, 0}));
    Pointer("mousemove --window %1 " + PixelOf({-480, 150}));
    EXPECT_TRUE(FramesUntil([] { return Joystick::Axis(Joystick::MovementName).y > 0.5f; }));
    Pointer("mouseup 1");
    EXPECT_TRUE(FramesUntil([] { return Joystick::Axis(Joystick::MovementName) == Vec2(0); }));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Engine
