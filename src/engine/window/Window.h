#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {

// There is no display, no OpenGL ES 3.0 on it, or no package. The text is fit to show to a player; the details are
// in the log.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    // Shows nothing and needs no display, for screenshots and tests. The Screen may then be set to any size.
    bool offscreen = false;
    // Refuses to open when there is no package at Paths::packageFile().
    bool needsPackage = false;
    RenderQuality quality{};
};

// The application's one window, with its renderer. It keeps the Screen's size up to date, feeds the Input, pauses the
// Runtime while it is minimised, and asks it to quit when it is closed or, unless it is off screen, on SIGINT or
// SIGTERM. It holds nothing of the scene and may outlive a reset of the statics. The game has one; tests may have more,
// off screen.
//
// The mouse acts as finger 0, and touches as the fingers after it. Positions reach the Input in the Screen's pixels.
class Window {
public:
    // Throws WindowError.
    explicit Window(const WindowOptions& options);
    ~Window();

    // Makes this window's context the current one, so that the renderer draws with it.
    Renderer& renderer();
    void SetIcon(const Texture& icon);
    // In pixels, which may be more than the window's size in points on a high-density display.
    glm::ivec2 drawableSize() const;

    // Handles what the player and the system did since the last call.
    void PumpEvents();
    // Draws a frame and shows it.
    void Present();

    // The main loop: pumps, steps and presents at the Runtime's target frame rate, and sleeps while in the background.
    // When a quit is requested it calls Runtime::Quit and returns.
    void Run();

private:
    struct Parts;

    std::unique_ptr<Parts> m_Parts;
};

} // namespace Engine
