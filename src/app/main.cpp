// The game: one window, the package beside the program, no options.

#include "app/Boot.h"
#include "app/Registration.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/window/Window.h"

#include <cstdio>
#include <exception>

// Registers the game, opens the window, selects the audio device, launches the game and stays in
// the window's loop until it returns. The exit code is 0 after that, 2 for any option and 1 after
// a caught exception.
int main(int argc, char**)
{
    if (argc > 1) {
        std::fputs("timberyard takes no options.\n", stderr);
        return 2;
    }
    try {
        Brell::RegisterGame(Engine::Runtime::registry());
        Engine::Window window({.title = "Timberyard", .needsPackage = true});
        Engine::Audio::UseSystemDevice();
        Brell::LaunchGame();
        window.Run();
        return 0;
    } catch (const Engine::WindowError& error) {
        // Unwinding has already destroyed the window, if one was opened.
        std::fprintf(stderr, "timberyard cannot start: %s\n", error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "timberyard stopped: %s\n", error.what());
    }
    return 1;
}
