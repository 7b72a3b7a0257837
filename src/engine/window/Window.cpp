/*
 * Opens an SDL window with an OpenGL ES context and runs the game in it. The constructor takes
 * SDL, window, context and renderer in turn and throws WindowError when one fails, while Parts
 * records what was obtained and gives it back. Run then repeats PumpEvents, Runtime::Step and
 * Present until a quit is requested. Events become calls to Input, Screen and Runtime, with
 * positions turned into Screen pixels; a signal only sets a flag that the next pump reads.
 */
#include "engine/window/Window.h"

#include "base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Package.h"
#include "engine/platform/Paths.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <thread>

namespace Engine {

namespace {

// Set by the signal handler, which may touch nothing else. It belongs to the process, not to a run of the game, so it
// lives outside the statics; each window clears it when it opens.
volatile std::sig_atomic_t s_QuitSignal = 0;

extern "C" void OnQuitSignal(int)
{
    s_QuitSignal = 1;
}

// Works on scancodes, which name places on the keyboard and not letters, so the layout does not
// matter here; typed text comes separately as SDL_TEXTINPUT. Keys without a counterpart give
// nullopt and are ignored.
std::optional<Key> KeyOf(SDL_Scancode code)
{
    // The offset is carried over, so SDL_SCANCODE_C, 2 after A, becomes Key::A + 2. This needs the
    // letters of Key to stand in a row, and likewise Digit1 to Digit9.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    switch (code) {
    // SDL places 0 after 9, so it falls outside the range above.
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return Key::Control;
    default: return std::nullopt;
    }
}

} // namespace

// Everything the window holds, with flags for what has been obtained so far. The constructor may
// throw after any step, and the destructor then undoes just the steps that were taken.
struct Window::Parts {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool offscreen = false;
    bool videoStarted = false;
    bool signalsTaken = false;
    bool minimised = false;
    bool mouseHeld = false;
    bool screenAwake = false;
    // Touches by SDL's id, as fingers 1 and up.
    std::map<SDL_FingerID, int> fingers;
    void (*previousInterrupt)(int) = SIG_DFL;
    void (*previousTerminate)(int) = SIG_DFL;

    ~Parts()
    {
        // The renderer frees its objects in the current context, which must be its own.
        if (context)
            SDL_GL_MakeCurrent(window, context);
        // This must come before the context is deleted, since the renderer's objects live in it.
        renderer.reset();
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        // SDL counts the starts of its subsystems, so another window that is still open keeps
        // them.
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // An offscreen window never took the handlers, so it must not put any back.
        if (signalsTaken) {
            std::signal(SIGINT, previousInterrupt);
            std::signal(SIGTERM, previousTerminate);
        }
    }

    // From window points, y down, to Screen pixels, y up.
    glm::vec2 ToScreen(float x, float y) const
    {
        // Window points and pixels differ on dense displays. With a window of 800 by 600 and a
        // Screen of 1600 by 1200, the point (100, 50) becomes (200, 1100). Sizes below 1 are
        // raised to avoid dividing by zero.
        int width = 1;
        int height = 1;
        SDL_GetWindowSize(window, &width, &height);
        const glm::vec2 scale = Screen::size() / glm::vec2(std::max(width, 1), std::max(height, 1));
        return {x * scale.x, static_cast<float>(Screen::height()) - y * scale.y};
    }

    glm::vec2 TouchToScreen(float x, float y) const
    {
        // SDL gives touches as fractions of the window from 0 to 1, so the window's size is not
        // needed.
        return {x * static_cast<float>(Screen::width()), (1 - y) * static_cast<float>(Screen::height())};
    }

    // Gives a touch its finger number, which it keeps until it is lifted. Only a press may add a
    // number; a move or release of an unknown touch, such as one forgotten when the focus was
    // lost, gives -1.
    int FingerOf(SDL_FingerID id, bool pressing)
    {
        const auto found = fingers.find(id);
        if (found != fingers.end() || !pressing)
            return found != fingers.end() ? found->second : -1;
        // Finds the lowest free number, so with 1 and 3 in use a new touch becomes finger 2. Each
        // round checks the whole map again, as it is ordered by id and not by number.
        int finger = 1;
        for (bool taken = true; taken;) {
            taken = false;
            for (const auto& [other, number] : fingers)
                taken = taken || number == finger;
            if (taken)
                ++finger;
        }
        fingers[id] = finger;
        return finger;
    }

    void SetMinimised(bool now)
    {
        // Several events may report the same change, and only the first of them may pause or
        // resume the game.
        if (minimised == now)
            return;
        minimised = now;
        if (now) {
            Input::FeedFocusLoss();
            // The button may be released while the window is away, so that release must not be fed
            // later as the end of a press.
            mouseHeld = false;
        }
        Runtime::SetPaused(now);
    }

    void Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT: Runtime::RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND: SetMinimised(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetMinimised(false); break;
        case SDL_APP_LOWMEMORY: Runtime::NotifyLowMemory(); break;
        case SDL_WINDOWEVENT: HandleWindow(event.window); break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes out of touches are left out, as the touches arrive as
            // finger events of their own.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                mouseHeld = true;
                Input::FeedPress(ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only if its press was fed and has not been dropped by a loss of
            // focus.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && mouseHeld) {
                mouseHeld = false;
                Input::FeedRelease(ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                Input::FeedMove(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            // With flipped scrolling SDL reports the opposite sign, which is turned back here.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::FeedWheel(glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only SDL_FINGERDOWN may hand out a number.
            const int finger = FingerOf(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (finger < 0)
                break;
            const glm::vec2 at = TouchToScreen(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN) {
                Input::FeedPress(at, finger);
            } else if (event.type == SDL_FINGERMOTION) {
                Input::FeedMove(at, finger);
            } else {
                Input::FeedRelease(at, finger);
                // Erased after the release has been fed, which frees the number for the next
                // touch.
                fingers.erase(event.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats that SDL sends for a held key are passed on as further presses.
            if (const std::optional<Key> key = KeyOf(event.key.keysym.scancode))
                Input::FeedKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: Input::FeedText(event.text.text); break;
        default: break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& event)
    {
        switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // An offscreen window keeps the size from its options, whatever the driver reports.
            if (!offscreen)
                FollowDrawableSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED: SetMinimised(true); break;
        // Any of these may announce the return of the window; SetMinimised ignores those that come
        // on top.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: SetMinimised(false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Input::FeedFocusLoss();
            mouseHeld = false;
            // Fingers still down are forgotten, so their later moves and releases are ignored
            // until they press again.
            fingers.clear();
            break;
        case SDL_WINDOWEVENT_CLOSE: Runtime::RequestQuit(); break;
        default: break;
        }
    }

    glm::ivec2 DrawableSize() const
    {
        // The size is in pixels, which may be more than the window's points. It never falls below
        // 1, even if SDL reports 0.
        glm::ivec2 size{1, 1};
        SDL_GL_GetDrawableSize(window, &size.x, &size.y);
        return glm::max(size, glm::ivec2(1));
    }

    void FollowDrawableSize()
    {
        const glm::ivec2 size = DrawableSize();
        // Screen is told only of real changes, as size events may repeat the present size.
        if (size != glm::ivec2(Screen::width(), Screen::height()))
            Screen::SetSize(size.x, size.y);
    }

    void KeepScreenAwake()
    {
        const bool wanted = Runtime::keepsScreenAwake();
        // SDL is called only when the wish changes. The initial false matches the hint in the
        // constructor that lets the screen saver run.
        if (wanted == screenAwake)
            return;
        screenAwake = wanted;
        if (wanted)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    void SyncTextEntry() const
    {
        const bool wanted = Input::isTextEntryActive();
        // SDL itself is asked and no flag is kept, since it may have switched text input on when
        // video started.
        if (wanted != static_cast<bool>(SDL_IsTextInputActive())) {
            if (wanted)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
    }
};

// Failures are logged in detail and thrown as a WindowError with a plain message for the player.
// As m_Parts is complete before the first step, its destructor cleans up after a throw.
Window::Window(const WindowOptions& options) : m_Parts(std::make_unique<Parts>())
{
    Parts& parts = *m_Parts;
    parts.offscreen = options.offscreen;

    // Checked before SDL is touched, so missing data is reported without a window appearing first.
    if (options.needsPackage && !Package::Shipped()) {
        Base::Log::Error("There is no package at {0}.", Paths::packageFile());
        throw WindowError("The game's data is missing. Please install the game again.");
    }

    // Hints such as this one are read when video starts, so they are set before SDL_InitSubSystem.
    // SDL would otherwise handle SIGINT and SIGTERM itself, which OnQuitSignal does here.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Neither kind of input may imitate the other, or one touch would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Hints outlast a window, so a visible one has to clear the driver that an earlier offscreen
    // one may have set.
    if (options.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    const auto noDisplay = [] { return WindowError("No display was found, so the game cannot open its window."); };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Base::Log::Error("The video system did not start: {0}", SDL_GetError());
        throw noDisplay();
    }
    // Set only after success, as the destructor must not stop what never started.
    parts.videoStarted = true;
    // Without a display SDL falls back on drivers that show nothing.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        Base::Log::Error("There is no display to show a window on; SDL offers only \"{0}\".", driver);
        throw noDisplay();
    }

    // The attributes are global to SDL and are read when window and context are made. They are
    // reset so that nothing remains from another window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into pictures of its own, with their own depth and samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    parts.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!parts.window) {
        Base::Log::Error("The window could not be made: {0}", SDL_GetError());
        throw WindowError("The game could not open its window on this display.");
    }
    parts.context = SDL_GL_CreateContext(parts.window);
    // Either failure means the same to the player. A context that was made but could not be made
    // current is still deleted by Parts.
    if (!parts.context || SDL_GL_MakeCurrent(parts.window, parts.context) != 0) {
        Base::Log::Error("No OpenGL ES 3.0 context could be made: {0}", SDL_GetError());
        throw WindowError("This device's graphics cannot show the game: it needs OpenGL ES 3.0.");
    }
    // Swaps wait for the display where the driver allows it. The result is not checked, as Run
    // also paces itself by sleeping.
    SDL_GL_SetSwapInterval(1);

    if (options.offscreen)
        Screen::SetSize(std::max(options.width, 1), std::max(options.height, 1));
    else
        parts.FollowDrawableSize();
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);

    try {
        // The context is already current at this point. Whatever standard exception the renderer
        // throws leaves here as a WindowError, so callers have one type to catch.
        parts.renderer = std::make_unique<Renderer>(options.quality);
    } catch (const std::exception& error) {
        Base::Log::Error("The renderer could not start: {0}", error.what());
        throw WindowError("This device's graphics cannot show the game: it needs OpenGL ES 3.0.");
    }

    // Cleared before the handlers are installed, so a signal that arrives just after is kept for
    // the first pump.
    s_QuitSignal = 0;
    // An offscreen window leaves the process's signal handling as it is.
    if (!options.offscreen) {
        parts.previousInterrupt = std::signal(SIGINT, OnQuitSignal);
        parts.previousTerminate = std::signal(SIGTERM, OnQuitSignal);
        parts.signalsTaken = true;
    }
    parts.KeepScreenAwake();
}

// Defaulted here and not in the header, because destroying m_Parts needs the full definition of
// Parts.
Window::~Window() = default;

Renderer& Window::renderer()
{
    // Another window may have taken the context in the meantime.
    SDL_GL_MakeCurrent(m_Parts->window, m_Parts->context);
    return *m_Parts->renderer;
}

glm::ivec2 Window::drawableSize() const
{
    return m_Parts->DrawableSize();
}

void Window::SetIcon(const Texture& icon)
{
    // Widened before multiplying, so the product is not formed in int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(icon.width()) * icon.height() * 4);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const Color32 pixel = icon.GetPixel(x, y);
            // Rows follow each other without gaps: in an icon 16 wide, the pixel at x 1, y 2
            // starts at byte (2 * 16 + 1) * 4 = 132.
            std::uint8_t* to = &rgba[(static_cast<std::size_t>(y) * icon.width() + x) * 4];
            to[0] = pixel.r;
            to[1] = pixel.g;
            to[2] = pixel.b;
            to[3] = pixel.a;
        }
    }
    // The surface borrows the bytes of rgba and does not copy them, so the vector must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), icon.width(), icon.height(), 32,
                                                              icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Base::Log::Error("The window's icon could not be set: {0}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(m_Parts->window, surface);
    // SDL keeps a copy of its own for the window, so the surface can go at once.
    SDL_FreeSurface(surface);
}

void Window::PumpEvents()
{
    Parts& parts = *m_Parts;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        parts.Handle(event);
    // The flag is read after the queue is empty and cleared at once, so one signal makes one
    // request.
    if (s_QuitSignal) {
        s_QuitSignal = 0;
        Runtime::RequestQuit();
    }
    parts.SyncTextEntry();
    parts.KeepScreenAwake();
}

void Window::Present()
{
    Parts& parts = *m_Parts;
    // renderer() makes this window's context current, which both the drawing and the swap below
    // depend on.
    renderer().Draw(parts.DrawableSize());
    SDL_GL_SwapWindow(parts.window);
}

// Steps and draws until a quit is requested. Normally it sleeps between frames to keep the target
// rate; while the runtime is busy it steps without sleeping and draws less often.
void Window::Run()
{
    using Clock = std::chrono::steady_clock;
    Parts& parts = *m_Parts;
    Clock::time_point last = Clock::now();
    Clock::time_point next = last;
    std::optional<Clock::time_point> lastPicture;
    while (!Runtime::isQuitRequested()) {
        PumpEvents();
        // The pump may just have brought the request, and no further step should follow it.
        if (Runtime::isQuitRequested())
            break;
        if (parts.minimised) {
            // In the background nothing is stepped or drawn; a wake-up comes with the next event.
            SDL_WaitEventTimeout(nullptr, 250);
            // Both clocks move along, so the time in the background does not reach the game as one
            // long step.
            last = next = Clock::now();
            continue;
        }

        const Clock::time_point now = Clock::now();
        Runtime::Step(std::chrono::duration<double>(now - last).count());
        last = now;
        // Asked after the step, which may have begun or finished the work.
        const bool busy = Runtime::isBusy();
        const auto drawInterval = std::chrono::duration<double>(busy ? Runtime::BusyDrawInterval : 0);
        // When not busy the interval is 0, so each turn draws. While busy a picture is due only
        // after BusyDrawInterval, and none is drawn while pictures are held. The first picture
        // does not wait for an interval.
        if (!(busy && Runtime::arePicturesHeld()) && (!lastPicture || Clock::now() - *lastPicture >= drawInterval)) {
            Present();
            lastPicture = Clock::now();
        }
        if (busy) {
            // The schedule starts afresh from here, so the busy time is not counted as lateness
            // afterwards.
            next = Clock::now();
            continue;
        }

        // A rate of 0 or less falls back to 60.
        const int rate = Runtime::targetFrameRate() > 0 ? Runtime::targetFrameRate() : 60;
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        // A late frame moves the schedule instead of being made up by a burst.
        next = std::max(next + period, Clock::now() - period);
        // At 60 frames a second, if next was 0 and the frame ended at 50 ms, next becomes about 33
        // ms. That is already past, so there is no sleep, and at most one period is ever caught
        // up.
        std::this_thread::sleep_until(next);
    }
    // Both ways out of the loop lead here, so the runtime shuts down while the window and its
    // context still exist.
    Runtime::Quit();
}

} // namespace Engine
