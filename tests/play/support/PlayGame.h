#pragma once

#include "base/Log.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Node;
class Window;
} // namespace Engine

namespace Play {

struct Options {
    // The writable data folder; empty makes a new temporary one, removed at the end.
    std::filesystem::path dataFolder;
    std::filesystem::path packageFile;
    // The second of the clock at start, which seeds the game.
    int seed = 0;
    int width = 1280;
    int height = 720;
    int fps = 60;
    // Lets the software renderer draw on threads of its own, as the shipped game does; off by default, so that a run
    // is the same on every machine.
    bool drawingThreads = false;
    // Game seconds that a launch may take before it counts as hung.
    double launchTimeout = 120;
    // Whether a launch waits for the first playable frame, or only for the end of the launch pipeline.
    bool untilPlayable = true;
    // Runs before every launch, once the engine is fresh: for tests that put resources of their own in place.
    std::function<void()> prepare;
    // With a rate, the game's sound is mixed into memory at that many frames a second and handed here after every
    // frame, as interleaved stereo samples of that frame's length: what a player would hear. Without one it is silent.
    int soundRate = 0;
    std::function<void(std::span<const float>)> onSound;
};

// The real game (the same launcher, modules and package) on a manual clock, without a display or a sound device.
// It acts only through injected touches, draws only for screenshots, and keeps every error line of the log, which it
// passes on to standard error.
class PlayGame {
public:
    explicit PlayGame(Options options);
    // Closes the game in order.
    ~PlayGame();
    PlayGame(const PlayGame&) = delete;
    PlayGame& operator=(const PlayGame&) = delete;

    // Runs to the first playable frame (or the end of the launch, see Options); false, with the reason, when it is not
    // reached in time.
    bool Launch(std::string& why);
    // Ends the run in order, as when the player closes the game.
    void Close();
    bool isRunning() const { return m_Running; }
    bool isReady() const { return m_Ready; }

    void RunFrames(int count = 1);
    void Wait(double seconds);
    // Presses and releases on the visible UI node of that name or path, or on that node: at its centre, or where it
    // shows from under what covers it.
    bool Tap(std::string_view node, std::string& why);
    bool Tap(const Engine::Node& node, std::string& why);
    // The UI nodes that take a tap now, by path.
    std::vector<std::string> Tappable() const;
    // The UI nodes that would take a tap, by path, whether or not something covers them now: cheaper than Tappable,
    // for callers that need only one of them.
    std::vector<std::string> TapHandlers() const;
    // Whether a press reaches the node of that path now somewhere.
    bool IsFree(std::string_view path) const;
    // Steers the main player with the joystick straight towards the place until it is within `reach` metres of it,
    // or the time runs out.
    bool Walk(float x, float z, std::string& why, double maxSeconds = 60, float reach = 1);
    bool Walk(std::string_view node, std::string& why);
    // Holds the joystick pushed towards a screen direction (x right, y up; length 1 is a full push) for that long.
    bool Steer(glm::vec2 direction, double seconds, std::string& why);
    // Presses at a screen point, moves the finger to another in that many seconds, and lifts it there.
    void Drag(glm::vec2 from, glm::vec2 to, double seconds);
    // Drags the list that holds the node until the node's middle lies in the list's view; false when it is in no
    // list, or the list will not bring it there.
    bool ScrollTo(const Engine::Node& node);
    // Presses at a screen point (pixels from the bottom left), holds, and releases.
    void PressAt(glm::vec2 point, double holdSeconds);
    // Goes to the background for that much wall-clock time, and comes back.
    void Background(double seconds);
    // The player's purse, by item id.
    std::vector<std::pair<std::string, std::int64_t>> Currencies() const;
    // The panels that are open, by name: all of them, or only the screens over the HUD.
    std::vector<std::string> OpenPanels() const;
    std::vector<std::string> Screens() const;
    // The root node of the open panel of that name; null when it is not open.
    Engine::Node* PanelRoot(std::string_view panel) const;
    // Taps ways out until only the HUD is open; false, with the screens that stay, when that takes too long.
    bool LeaveScreens(std::string& why);
    bool Shot(const std::filesystem::path& file, std::string& why);
    // Draws the current frame off screen and shows it, as the game's window does after each step; what it drew.
    Engine::RenderStats Draw();
    // One line of JSON.
    std::string State() const;

    // No error logged and no negative amount in the purse; false, with the first breach, otherwise.
    bool Healthy(std::string& why) const;

    const std::vector<std::string>& errors() const { return m_Errors; }
    unsigned seed() const { return static_cast<unsigned>(m_Options.seed); }

private:
    struct Sink;

    void Reset();
    std::optional<glm::vec2> ScreenCentre(const Engine::Node& node) const;
    // A point of the node where a press reaches it; none while it is covered all over.
    std::optional<glm::vec2> FreePoint(const Engine::Node& node) const;
    // A point where a press reaches the movement joystick; none while something covers all of it.
    std::optional<glm::vec2> JoystickPress() const;
    bool IsTappable(const Engine::Node& node, glm::vec2 point) const;
    Engine::Window& OffscreenWindow();

    void RenderSound(double seconds);

    Options m_Options;
    std::filesystem::path m_TemporaryFolder;
    // Frames of sound owed to the mix, below one, carried from frame to frame.
    double m_SoundOwed = 0;
    std::vector<float> m_SoundFrames;
    std::vector<std::string> m_Errors;
    Base::Log::Sink m_PreviousSink;
    std::unique_ptr<Engine::Window> m_Window;
    Engine::RenderStats m_LastShot{};
    bool m_Running = false;
    bool m_Ready = false;
};

// The UIDs of the running game's open buildings with that script (all of them for an empty one), in the order the
// building rules keep them.
std::vector<int> OpenBuildings(std::string_view script = {});

} // namespace Play
