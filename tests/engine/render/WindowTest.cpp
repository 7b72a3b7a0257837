/*
 * Drives engine windows through SDL's event queue and checks what comes out in the engine's static
 * state: input, screen size, pausing, quitting and drawing. The input tests push hand-made SDL
 * events, pump the window and then read Input, so a pushed event shows only after the pump. The
 * loop tests register an end-of-frame system that counts frames and asks for a quit, which is what
 * ends Run. The last tests open windows of their own and depend on process-wide state, namely
 * environment variables and whether SDL video is already running.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTest.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Node.h"
#include "engine/window/Window.h"

#include "base/Statics.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>

namespace Testing {
namespace {

using namespace Engine;

class WindowTest : public RenderTest {
protected:
    static void Push(SDL_Event event)
    {
        event.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
        // negative number on an error, so only 1 will do. ASSERT_EQ leaves just this helper, and
        // the calling test goes on after a failure.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void PushMouse(Uint32 type, int x, int y)
    {
        // Zeroed first, so every field that is not set below, such as the window and device ids,
        // is 0.
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the position must go into the member that belongs to the
        // event's type.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        Push(event);
    }
    static void PushKey(SDL_Scancode code, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Only the scancode is set, the key's physical place; the layout-dependent keysym.sym
        // stays 0.
        event.key.keysym.scancode = code;
        Push(event);
    }
    static void PushWindowEvent(SDL_WindowEventID id)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        Push(event);
    }
    // Pumps the window and begins a frame, as the main loop does.
    void Pump()
    {
        // The events go in before the frame begins, so that the frame's input already holds them
        // when the test looks.
        window.PumpEvents();
        RunFrames();
    }
};

TEST_F(WindowTest, OffScreenItSetsTheScreenAndDrawsWithoutADisplay)
{
    // The renderer follows the Screen.
    Screen::SetSize(64, 48);
    EXPECT_EQ(window.renderer().Capture().size(), glm::ivec2(64, 48));
    window.Present();
}

TEST_F(WindowTest, TheMouseActsAsTheFirstFingerInScreenPixels)
{
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    Pump();
    EXPECT_TRUE(Input::pointerWentDown());
    // SDL counts y down from the top and Input counts it up from the bottom: on a screen 180 high,
    // 50 becomes 180 - 50 = 130.
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 130));

    PushMouse(SDL_MOUSEMOTION, 120, 60);
    PushMouse(SDL_MOUSEBUTTONUP, 120, 60);
    Pump();
    EXPECT_TRUE(Input::pointerWentUp());
    // Both events came in one pump and are kept apart in the order pushed: the move first, then
    // the release at 180 - 60 = 120.
    ASSERT_EQ(Input::touchEvents().size(), 2u);
    EXPECT_EQ(Input::touchEvents()[0].kind, TouchEvent::Kind::Move);
    EXPECT_EQ(Input::touchEvents()[1].position, glm::vec2(120, 120));
    EXPECT_EQ(Input::touchEvents()[1].finger, 0);
}

TEST_F(WindowTest, TouchesBecomeFingersAfterTheMouse)
{
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 77;
    touch.tfinger.x = 0.25f;
    touch.tfinger.y = 0.25f;
    Push(touch);
    Pump();
    ASSERT_EQ(Input::touchEvents().size(), 1u);
    // SDL's finger id 77 is not passed on. The touch gets index 1, as the mouse has index 0 even
    // when it is not pressed.
    EXPECT_EQ(Input::touchEvents()[0].finger, 1);
    // SDL gives touches as fractions of the window, from the top left: 0.25 * 320 = 80 across, and
    // (1 - 0.25) * 180 = 135 up.
    EXPECT_EQ(Input::touchEvents()[0].position, glm::vec2(80, 135));
    EXPECT_TRUE(Input::isPointerHeld());

    // The same struct is sent again with its fingerId unchanged, which ties the release to the
    // finger that went down.
    touch.type = SDL_FINGERUP;
    Push(touch);
    Pump();
    EXPECT_TRUE(Input::pointerWentUp());
}

TEST_F(WindowTest, ArrowsAndWasdDriveTheAxes)
{
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_W, true);
    Pump();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_TRUE(Input::WentDown(Key::W));

    // Left goes up and D goes down within one pump, so the axis must swing from -1 straight to 1
    // with no leftover from the left arrow.
    PushKey(SDL_SCANCODE_LEFT, false);
    PushKey(SDL_SCANCODE_D, true);
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Pump();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_TRUE(Input::WentDown(Key::Back));
}

TEST_F(WindowTest, MinimisingPausesAndClosingQuits)
{
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // PumpEvents alone is enough here: pausing and quit requests take effect as the events are
    // read, without a frame being run.
    window.PumpEvents();
    EXPECT_TRUE(Runtime::isPaused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window.PumpEvents();
    EXPECT_FALSE(Runtime::isPaused());

    EXPECT_FALSE(Runtime::isQuitRequested());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    window.PumpEvents();
    EXPECT_TRUE(Runtime::isQuitRequested());
}

TEST_F(WindowTest, RunStepsAndDrawsUntilAQuitIsAsked)
{
    Runtime::SetTargetFrameRate(200);
    int frames = 0;
    const auto stop = [&frames] {
        // The quit is asked at the end of frame 5, and the count of exactly 5 after Run shows that
        // no sixth frame begins. The lambda holds a reference to a local, so it must not be called
        // once the test has returned.
        if (++frames == 5)
            Runtime::RequestQuit();
    };
    Runtime::AddSystem(Phase::EndOfFrame, Base::Delegate<void()>(stop));
    window.Run();
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(Runtime::isQuitting());
}

TEST_F(WindowTest, WhileFramesAreBusyTheyFollowEachOtherAndFewArePictured)
{
    Node::Create("camera").AddComponent<Camera>();
    int pictures = 0;
    const auto picture = [&pictures](RenderContext&) { ++pictures; };
    Rendering::afterOpaque().Add(Base::Delegate<void(RenderContext&)>(picture));
    // At 5 frames a second, 40 frames would take 8 seconds.
    Runtime::SetTargetFrameRate(5);
    int frames = 0;
    const auto stop = [&frames] {
        if (++frames == 40)
            Runtime::RequestQuit();
    };
    Runtime::AddSystem(Phase::EndOfFrame, Base::Delegate<void()>(stop));
    // An optional lets the test drop and retake the holder at chosen moments instead of at the end
    // of the scope.
    std::optional<Runtime::BusyFrames> busy(std::in_place);
    EXPECT_TRUE(Runtime::isBusy());
    const auto start = std::chrono::steady_clock::now();
    window.Run();
    EXPECT_EQ(frames, 40);
    // The bound is half of the 8 seconds that paced frames would need, which leaves room for a
    // slow machine yet still fails if pacing is applied.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_GE(pictures, 1);
    EXPECT_LT(pictures, 10);

    // Holders count, and one released after a reset lowers nothing below none.
    {
        // Two holders exist here, so releasing the first leaves one and the state stays busy until
        // this one ends with the block.
        const Runtime::BusyFrames another;
        busy.reset();
        EXPECT_TRUE(Runtime::isBusy());
    }
    EXPECT_FALSE(Runtime::isBusy());
    busy.emplace();
    Base::ResetStatics();
    busy.reset();
    EXPECT_FALSE(Runtime::isBusy());
    // Shows that the count stayed at 0 after the late release: had it dropped to -1, this holder
    // would only bring it back to 0 and isBusy would be false.
    const Runtime::BusyFrames after;
    EXPECT_TRUE(Runtime::isBusy());
}

TEST_F(WindowTest, HeldPicturesKeepBusyFramesFromDrawingUntilReleased)
{
    Node::Create("camera").AddComponent<Camera>();
    int pictures = 0;
    const auto picture = [&pictures](RenderContext&) { ++pictures; };
    Rendering::afterOpaque().Add(Base::Delegate<void(RenderContext&)>(picture));
    std::optional<Runtime::BusyFrames> busy(std::in_place);
    std::optional<Runtime::HeldPictures> held(std::in_place);
    EXPECT_TRUE(Runtime::arePicturesHeld());
    int frames = 0;
    // Starts at -1 so that the check for 0 also fails if frame 20 is never reached.
    int picturesWhileHeld = -1;
    const auto step = [&] {
        if (++frames == 20) {
            // The count is read before the release, so it covers only held frames. Frames 21 to 25
            // then give a picture time to appear while the frames are still busy.
            picturesWhileHeld = pictures;
            held.reset();
        } else if (frames == 25) {
            Runtime::RequestQuit();
        }
    };
    Runtime::AddSystem(Phase::EndOfFrame, Base::Delegate<void()>(step));
    window.Run();
    EXPECT_EQ(picturesWhileHeld, 0);
    EXPECT_GE(pictures, 1);
    EXPECT_FALSE(Runtime::arePicturesHeld());
}

TEST(WindowErrorTest, WithoutADisplayOrPackageItSaysSoClearly)
{
    // Without a display SDL falls back on its off-screen driver, which the shared window has already chosen; starting
    // SDL's video anew in one process leaks inside the libraries it probes.
    SharedWindow();
    LogCapture log;
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer be valid once the variable is removed.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_THROW(Window(WindowOptions{.title = "no display"}), WindowError);
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);

    TempFolder folder;
    // The folder is new and nothing is written to it, so the named package cannot exist.
    Paths::SetPackageFile((folder.path() / "missing.zip").string());
    try {
        // Off-screen, so the missing display plays no part and the package is the only thing left
        // to fail on.
        const Window window(WindowOptions{.offscreen = true, .needsPackage = true});
        ADD_FAILURE() << "it opened without a package";
    } catch (const WindowError& error) {
        EXPECT_STREQ(error.what(), "The game's data is missing. Please install the game again.");
    }
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

// Needs a display, and a process in which the shared off-screen window has not been made yet.
TEST(OnScreenWindowTest, SigtermAndSigintAskForAnOrderlyQuit)
{
    if (!std::getenv("DISPLAY") || SDL_WasInit(SDL_INIT_VIDEO))
        GTEST_SKIP() << "there is no display, or video is already in use";
    // This test has no fixture, so it clears the engine's static state itself before the window is
    // made.
    Base::ResetStatics();
    Engine::Window window(Engine::WindowOptions{.title = "signals", .width = 320, .height = 180});
    EXPECT_EQ(Engine::Screen::size(), glm::vec2(320, 180));
    for (const int signal : {SIGTERM, SIGINT}) {
        EXPECT_FALSE(Engine::Runtime::isQuitRequested());
        // By default either signal would end the process, so getting past this line already shows
        // that it is handled. Run is then entered with the quit pending and has to return by
        // itself.
        std::raise(signal);
        window.Run();
        EXPECT_TRUE(Engine::Runtime::isQuitting());
        // Clears the quit, so that the next signal starts from the state checked at the top of the
        // loop.
        Base::ResetStatics();
    }
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

class TwoWindowsTest : public RenderTest {};

TEST_F(TwoWindowsTest, EachDrawsWithItsOwnContextAndOneEndingLeavesTheOtherWorking)
{
    Engine::Node::Create("camera").AddComponent<Engine::Camera>().SetBackground(Engine::Color::White);
    {
        Engine::Window other(Engine::WindowOptions{.title = "other", .width = 64, .height = 64, .offscreen = true});
        // Screen is shared by both windows, so it is set to the fixture's size before either
        // picture is taken.
        Engine::Screen::SetSize(Width, Height);
        EXPECT_EQ(other.renderer().Capture().GetPixel(5, 5), Engine::Color32(255, 255, 255));
    }
    // The other window has been destroyed at the end of the block, so this picture fails if that
    // took down anything the fixture's window still uses.
    EXPECT_EQ(Shoot().GetPixel(5, 5), Engine::Color32(255, 255, 255));
}

} // namespace
} // namespace Testing
