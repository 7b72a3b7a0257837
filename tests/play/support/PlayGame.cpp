/*
 * Drives the real game from test code, one frame at a time, on a clock that moves only when told
 * to. Launch resets the engine and starts the game, then steps frames until a command handler
 * reports readiness; the other actions need a launched game and pass time through RunFrames.
 * Touches are fed as input at points that a raycast has first shown to reach the wanted node,
 * except in Drag and PressAt, which take raw screen points. Whatever is logged as an error gathers
 * in one list, which Healthy and State read. The game's world is looked up afresh through Kernel,
 * since it comes and goes with a launch.
 */
#include "play/support/PlayGame.h"

#include "app/Boot.h"
#include "app/GameLauncher.h"
#include "app/Registration.h"
#include "base/Statics.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Joystick.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/window/Window.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "kernel/data/IRecord.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "logic/TaskModule.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "tables/Define.h"
#include "tables/core/TableMgr.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/UIPanelActive.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace Play {

using namespace std::chrono;

namespace {

// A fixed day, so that runs with the same seed are the same.
const Engine::Time::WallClock::time_point StartDay = sys_days(2025y / June / 2) + 9h;

// Null while the launcher holds no world, so callers test it before they read anything from the
// game.
DruneEngine::IKernel* Kernel()
{
    DruneEngine::GameWorld* world = Brell::GameLauncher::gameWorld();
    return world ? &world->kernel() : nullptr;
}

std::filesystem::path MakeTemporaryFolder()
{
    // mkdtemp replaces the X's inside this very string, so after the call it holds the name of the
    // folder that was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "playtest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary data folder");
    return pattern;
}

// The panels that stay open while the player is in the yard.
constexpr std::array<std::string_view, 7> HudPanels = {"MainPanel",          "JoystickTouchPanel", "WorldNormalUIPanel",
                                                       "FlyItemRewardPanel", "FloatMessagePanel",  "TipsPanel",
                                                       "LoadingPanel"};

// Node names that a player takes for a way out of a screen, the surest first; a reward that has no close button is
// left by taking it.
constexpr std::array<std::string_view, 9> WayOut = {"Close", "CloseBtn", "Dim", "Mask",   "Cancel",
                                                    "Back",  "Ok",       "OK",  "Receive"};

// The first shown node of that name or path. Pools keep hidden copies under the same name as the ones on show, so
// that the first node of a path may well be a hidden one.
const Engine::Node* FindShown(std::string_view path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a plain name is kept whole;
    // "Popup/Close" gives "Close".
    const std::string_view last = path.substr(path.rfind('/') + 1);
    const Engine::Node* found = nullptr;
    for (const auto& root : Engine::Scenes::roots()) {
        root->ForEachInSubtree(
            [&](Engine::Node& candidate) {
                // The walk is not broken off at a match, so `found` guards the first one.
                // Comparing the short name first saves building the full path of nodes that cannot
                // match.
                if (found || candidate.name() != last)
                    return;
                const std::string whole = candidate.path();
                // The tail must start at a slash: "Panel/Close" matches "Canvas/Panel/Close" but
                // not "Canvas/MyPanel/Close". Testing for equality first keeps the index in range,
                // since a longer string that ends with the path has at least one character before
                // it.
                if (whole == path || (whole.ends_with(path) && whole[whole.size() - path.size() - 1] == '/'))
                    found = &candidate;
            },
            Engine::Inactive::Skip);
    }
    return found;
}

} // namespace

PlayGame::PlayGame(Options options) : m_Options(std::move(options))
{
    // m_TemporaryFolder is filled only here, so the destructor deletes a folder made by this
    // object and leaves one that the caller named.
    if (m_Options.dataFolder.empty())
        m_Options.dataFolder = m_TemporaryFolder = MakeTemporaryFolder();
    // The sink holds `this`, so it must not outlive the object; the destructor puts the previous
    // one back. The comparison relies on the log kinds being ordered by severity.
    m_PreviousSink = Base::Log::SetSink([this](Base::Log::Kind kind, std::string_view text) {
        if (kind >= Base::Log::Kind::Error)
            m_Errors.emplace_back(text);
        Base::Log::WriteToStandardError(kind, text);
    });
    // The seed shifts the start by whole seconds: seed 5 starts at 09:00:05.
    Engine::Time::UseManualClock(StartDay + seconds(m_Options.seed));
}

PlayGame::~PlayGame()
{
    // The order matters: the game quits while its window and statics still exist, then the window
    // goes, then the statics. The sink is handed back last of these, so that errors logged during
    // the shutdown are still caught.
    Close();
    m_Window.reset();
    Base::ResetStatics();
    Base::Log::SetSink(std::move(m_PreviousSink));
    if (!m_TemporaryFolder.empty()) {
        // The overload with an error code does not throw when a file cannot be deleted, as a
        // destructor must not.
        std::error_code ignored;
        std::filesystem::remove_all(m_TemporaryFolder, ignored);
    }
}

void PlayGame::Reset()
{
    // Read before the statics are reset and set again afterwards, so that a second launch goes on
    // from the time the first one reached instead of jumping back to the start day.
    const Engine::Time::WallClock::time_point now = Engine::Time::now();
    Base::ResetStatics();
    Engine::Time::UseManualClock(now);
    Engine::Paths::SetDataFolder(m_Options.dataFolder.string());
    Engine::Paths::SetPackageFile(m_Options.packageFile.string());
    // No sound device and no drawing threads: the same run on every machine.
    setenv("ALSOFT_DRIVERS", "none", 1);
    // Both branches write the environment, because a value set by an earlier game in the same
    // process would otherwise stay in force.
    if (m_Options.drawingThreads)
        unsetenv("LP_NUM_THREADS");
    else
        setenv("LP_NUM_THREADS", "0", 1);
    // A fraction left over from the previous run would shift the lengths of this run's sound
    // blocks.
    m_SoundOwed = 0;
    if (m_Options.soundRate <= 0)
        Engine::Audio::UseSilence();
    else if (!Engine::Audio::UseLoopback(m_Options.soundRate))
        throw std::runtime_error(fmt::format("the sound cannot be mixed at {} frames a second", m_Options.soundRate));
    Engine::Screen::SetSize(m_Options.width, m_Options.height);
    Brell::RegisterGame(Engine::Runtime::registry());
    // Last, so that the paths, the screen size and the registered game types are in place when the
    // test adds its own.
    if (m_Options.prepare)
        m_Options.prepare();
}

bool PlayGame::Launch(std::string& why)
{
    // Does nothing unless a game is running, so the same object can be launched again and again.
    // m_Running is set before the launcher is called, so that Close also quits a launch that
    // failed halfway.
    Close();
    Reset();
    m_Running = true;
    Brell::LaunchGame();
    DruneEngine::IKernel* kernel = Kernel();
    if (!kernel) {
        why = "the launcher made no world";
        return false;
    }
    const Brell::CommandID ready =
        m_Options.untilPlayable ? Brell::CommandID::OnSceneReady : Brell::CommandID::OnLaunchFinished;
    // Can be added only once the launcher has made the world. The handler just sets the flag; the
    // loop below notices it after the frame in which the command arrives.
    Brell::KernelExtend::AddDynamicCommand(
        *kernel, ready,
        [this](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&) { m_Ready = true; });
    // The tables are read on a worker thread, in real time, and handed over in a frame: while they load, frames of no
    // length run, so that the launch takes the same game time on every machine and every run. The wait is bounded in
    // real time too.
    const int frames = static_cast<int>(m_Options.launchTimeout * m_Options.fps);
    // Two limits hold together: with the defaults 120 * 60 = 7200 frames of game time, and 120
    // seconds of real time on the steady clock, which the manual clock does not touch.
    const auto deadline = steady_clock::now() + duration<double>(m_Options.launchTimeout);
    for (int frame = 0; frame < frames && !m_Ready && steady_clock::now() < deadline; ++frame) {
        // These steps neither count against the frame limit nor go through RenderSound, so a slow
        // disk changes neither the game time nor the sound handed out.
        while (Brell::TableMgr::S().isLoading() && steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(1));
            Engine::Input::BeginFrame();
            Engine::Runtime::Step(0);
        }
        RunFrames();
    }
    if (!m_Ready)
        why = fmt::format("the game was not {} after {} s", m_Options.untilPlayable ? "playable" : "launched",
                          m_Options.launchTimeout);
    return m_Ready;
}

void PlayGame::Close()
{
    // Launch and the destructor both call this without asking, so a second call has to be
    // harmless.
    if (!m_Running)
        return;
    Engine::Runtime::Quit();
    m_Running = false;
    m_Ready = false;
}

void PlayGame::RunFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        Engine::Input::BeginFrame();
        // The length of a step comes from the options and not from the time that passed, so a slow
        // machine runs the same frames, only later.
        Engine::Runtime::Step(1.0 / m_Options.fps);
        RenderSound(1.0 / m_Options.fps);
    }
}

void PlayGame::RenderSound(double seconds)
{
    if (m_Options.soundRate <= 0)
        return;
    // Rarely does a frame owe a whole number of sound frames. At a rate of 1000 and 60 fps it owes
    // 16.67: the first gives 16 and carries 0.67, the next has 17.33, gives 17 and carries 0.33.
    // Without the carry the sound would drift behind the game.
    m_SoundOwed += seconds * m_Options.soundRate;
    const auto frames = static_cast<std::size_t>(m_SoundOwed);
    m_SoundOwed -= static_cast<double>(frames);
    // Two samples, left and right, to a sound frame. The buffer is used again for the next frame,
    // so a receiver that wants to keep the samples has to copy them.
    m_SoundFrames.resize(frames * 2);
    Engine::Audio::RenderLoopback(m_SoundFrames);
    if (m_Options.onSound)
        m_Options.onSound(m_SoundFrames);
}

void PlayGame::Wait(double seconds)
{
    // Rounded to the nearest frame: at 60 fps 0.2 s is 12 frames, and less than half a frame runs
    // none.
    RunFrames(static_cast<int>(std::lround(seconds * m_Options.fps)));
}

std::optional<glm::vec2> PlayGame::ScreenCentre(const Engine::Node& node) const
{
    // A node without a rectangle or outside a canvas has no place on the screen, which callers get
    // as an empty result.
    const auto* rect = node.GetComponent<Engine::RectTransform>();
    const auto* canvas = node.GetComponentInParent<Engine::Canvas>();
    if (!rect || !canvas)
        return std::nullopt;
    const auto corners = rect->worldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the middle even of a turned
    // rectangle.
    const Engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    return canvas->WorldToScreenPoint(centre);
}

std::optional<glm::vec2> PlayGame::FreePoint(const Engine::Node& node) const
{
    const auto* rect = node.GetComponent<Engine::RectTransform>();
    const auto* canvas = node.GetComponentInParent<Engine::Canvas>();
    if (!rect || !canvas)
        return std::nullopt;
    // The centre first, then the rest of the node, as a finger finds the part of a button that shows.
    const auto corners = rect->worldCorners();
    // Up to 25 points, each with its own raycast: v runs along the edge from corner 0 to 1, u
    // along the edge from 0 to 3. The first is (0.5, 0.5), then the rest of that middle line. A
    // covered node costs all 25, which is why callers narrow their lists first.
    for (const float v : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
        for (const float u : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
            const Engine::Vec3 at = corners[0] + (corners[1] - corners[0]) * v + (corners[3] - corners[0]) * u;
            std::optional<glm::vec2> point = canvas->WorldToScreenPoint(at);
            if (point && IsTappable(node, *point))
                return point;
        }
    }
    return std::nullopt;
}

bool PlayGame::IsTappable(const Engine::Node& node, glm::vec2 point) const
{
    // A finger reaches only what lies on the screen.
    if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(Engine::Screen::width()) ||
        point.y >= static_cast<float>(Engine::Screen::height()))
        return false;
    std::vector<Engine::RaycastHit> hits;
    Engine::EventSystem::RaycastAll(point, hits);
    if (hits.empty())
        return false;
    // Only the front hit counts, as a touch goes to what lies on top. Climbing from it to its
    // parents lets a label or icon inside a button count as the button itself.
    for (const Engine::Node* hit = hits.front().node.get(); hit; hit = hit->parent()) {
        if (hit == &node)
            return true;
    }
    return false;
}

bool PlayGame::Tap(std::string_view name, std::string& why)
{
    // Shown nodes are preferred. When there is none, a node that the plain search finds still goes
    // to the overload below, which then says why it cannot be tapped instead of calling it
    // missing.
    const Engine::Node* node = FindShown(name);
    if (!node)
        node = Engine::Scenes::Find(name);
    if (!node) {
        why = fmt::format("there is no node '{}'", name);
        return false;
    }
    return Tap(*node, why);
}

bool PlayGame::Tap(const Engine::Node& node, std::string& why)
{
    // Positions are measured next, so layout changes since the last frame have to be applied
    // first.
    Engine::Canvas::ForceUpdateCanvases();
    if (!node.activeInHierarchy()) {
        why = fmt::format("'{}' is hidden", node.path());
        return false;
    }
    // Tells a node off any canvas from a covered one, and is the spot where the covering node is
    // looked up for the message. The press itself goes to the free point, which may be elsewhere
    // on the node.
    const std::optional<glm::vec2> point = ScreenCentre(node);
    if (!point) {
        why = fmt::format("'{}' is not on a canvas", node.path());
        return false;
    }
    const std::optional<glm::vec2> free = FreePoint(node);
    if (!free) {
        std::vector<Engine::RaycastHit> hits;
        Engine::EventSystem::RaycastAll(*point, hits);
        why = hits.empty() ? fmt::format("'{}' takes no touch", node.path())
                           : fmt::format("'{}' is covered by '{}'", node.path(), hits.front().node->path());
        return false;
    }
    Engine::Input::FeedPress(*free);
    // Press and release need a frame each, so that the game sees the finger go down and then up.
    // The node is not touched from here on, as these frames may destroy it; true means that the
    // press reached it, not that the game did anything in answer.
    RunFrames();
    Engine::Input::FeedRelease(*free);
    RunFrames();
    return true;
}

std::vector<std::string> PlayGame::TapHandlers() const
{
    Engine::Canvas::ForceUpdateCanvases();
    std::vector<std::string> found;
    for (const Engine::Canvas* canvas : Engine::Scenes::FindComponents<Engine::Canvas>()) {
        for (const Engine::Canvas::Hittable& hittable : const_cast<Engine::Canvas*>(canvas)->hittables()) {
            const Engine::Graphic* graphic = hittable.graphic.get();
            if (!graphic)
                continue;
            // The node that handles the click need not be the one that is drawn, and several
            // graphics can lead to the same handler, hence the check for duplicates below. Two
            // nodes with the same path also end up as one entry.
            const Engine::Node* handler =
                Engine::EventSystem::FindHandler<Engine::IPointerClickHandler>(&graphic->node());
            if (!handler)
                continue;
            std::string path = handler->path();
            if (std::ranges::find(found, path) == found.end())
                found.push_back(std::move(path));
        }
    }
    return found;
}

bool PlayGame::IsFree(std::string_view path) const
{
    // Judges the first shown node of that path. The canvases are not updated here; Tappable and
    // LeaveScreens get that from the call to TapHandlers before it.
    const Engine::Node* node = FindShown(path);
    return node && FreePoint(*node);
}

std::vector<std::string> PlayGame::Tappable() const
{
    std::vector<std::string> found = TapHandlers();
    std::erase_if(found, [this](const std::string& path) { return !IsFree(path); });
    return found;
}

std::optional<glm::vec2> PlayGame::JoystickPress() const
{
    const Engine::Joystick* joystick = Engine::Joystick::Find(Engine::Joystick::MovementName);
    if (!joystick || !joystick->node().activeInHierarchy())
        return std::nullopt;
    Engine::Canvas::ForceUpdateCanvases();
    // The middle of the ring drawn at rest first, as a player's thumb goes there, not the middle of the whole area
    // that takes the touch (the middle of the screen, under the player and the bubbles over it); then anywhere that
    // nothing covers.
    std::vector<glm::vec2> candidates;
    const Engine::RectTransform* ring = joystick->base();
    if (const std::optional<glm::vec2> rest = ring ? ScreenCentre(ring->node()) : std::nullopt)
        candidates.push_back(*rest);
    const auto width = static_cast<float>(m_Options.width);
    const auto height = static_cast<float>(m_Options.height);
    // Fractions of the screen, with y counted from the bottom, so the lower left is tried early:
    // at 1280 x 720 the first is (256, 180). Each candidate still has to pass IsTappable against
    // the joystick's own node.
    for (const float y : {0.25f, 0.4f, 0.6f, 0.15f}) {
        for (const float x : {0.2f, 0.35f, 0.65f, 0.8f, 0.1f, 0.5f, 0.9f})
            candidates.emplace_back(x * width, y * height);
    }
    for (const glm::vec2& point : candidates) {
        if (IsTappable(joystick->node(), point))
            return point;
    }
    return std::nullopt;
}

bool PlayGame::Walk(float x, float z, std::string& why, double maxSeconds, float reach)
{
    DruneEngine::IKernel* kernel = Kernel();
    // With no world the id stays zero, so one test covers both a missing world and a missing
    // player.
    const DruneEngine::ObjectID player = kernel ? kernel->GetMainPlayer() : DruneEngine::ObjectID();
    if (player.isZero()) {
        why = "there is no main player";
        return false;
    }
    const std::optional<glm::vec2> centre = JoystickPress();
    if (!centre) {
        why = "there is no free place on the screen to press the joystick";
        return false;
    }
    const Engine::Component* camera = Engine::Camera::main();
    // Where a push to the right and a push upwards lead on the ground. They are read once, before
    // the walk, which therefore relies on the camera keeping its heading.
    const Engine::Vec2 right = Brell::LocalHelper::ConvertCameraForward2WorldSpace(camera, {1, 0});
    const Engine::Vec2 up = Brell::LocalHelper::ConvertCameraForward2WorldSpace(camera, {0, 1});
    const float determinant = right.x * up.y - up.x * right.y;
    constexpr float Reach = 60;
    Engine::Input::FeedPress(*centre);
    bool arrived = false;
    // The direction is worked out anew from the player's real position in each frame, so sliding
    // along an obstacle corrects itself. Being near enough already ends the walk without a step.
    // `reach` must be above zero, or normalize could be given a zero vector.
    for (int frame = 0; frame < maxSeconds * m_Options.fps; ++frame) {
        const Engine::Vec3 at = Brell::LocalHelper::GetPosition(player);
        const Engine::Vec2 wanted(x - at.x, z - at.z);
        if (glm::length(wanted) < reach) {
            arrived = true;
            break;
        }
        Engine::Vec2 stick = glm::normalize(wanted);
        // Solves wanted = a * right + b * up for the push (a, b) by Cramer's rule; the division is
        // left out, as only the direction counts and the determinant of a plain turn is positive.
        // With right (0, -1) and up (1, 0), wanted (5, 0) gives (0, 5), a push straight up. Axes
        // that are nearly parallel cannot be solved, so the world direction is used as it is.
        if (std::abs(determinant) > 1e-4f)
            stick = glm::normalize(
                Engine::Vec2(wanted.x * up.y - up.x * wanted.y, right.x * wanted.y - wanted.x * right.y));
        // `Reach` is how far the finger is pulled from the centre, in pixels; the parameter
        // `reach` is how near to the goal is near enough, in metres.
        Engine::Input::FeedMove(*centre + stick * Reach);
        RunFrames();
    }
    // Reached on arrival and on running out of time alike, so that no finger stays down for the
    // next action.
    Engine::Input::FeedRelease(*centre);
    RunFrames();
    if (!arrived)
        why = fmt::format("the player did not reach ({}, {}) in {} s", x, z, maxSeconds);
    return arrived;
}

bool PlayGame::Walk(std::string_view name, std::string& why)
{
    const Engine::Node* node = Engine::Scenes::Find(name);
    if (!node) {
        why = fmt::format("there is no node '{}'", name);
        return false;
    }
    // Read once, so a node that moves is not followed; height plays no part.
    const Engine::Vec3 at = node->position();
    return Walk(at.x, at.z, why);
}

bool PlayGame::Steer(glm::vec2 direction, double seconds, std::string& why)
{
    const std::optional<glm::vec2> centre = JoystickPress();
    if (!centre) {
        why = "there is no free place on the screen to press the joystick";
        return false;
    }
    constexpr float Reach = 60;
    Engine::Input::FeedPress(*centre);
    RunFrames();
    // A shorter direction is a weaker push: (0, 0.5) moves the finger 30 pixels up. One move is
    // enough, since the finger then rests there while Wait runs the frames.
    Engine::Input::FeedMove(*centre + direction * Reach);
    Wait(seconds);
    Engine::Input::FeedRelease(*centre + direction * Reach);
    RunFrames();
    return true;
}

void PlayGame::Drag(glm::vec2 from, glm::vec2 to, double seconds)
{
    Engine::Input::FeedPress(from);
    RunFrames();
    // At least two steps, so that even a very short drag passes through a point between its ends.
    // The last step has a factor of exactly 1 and lands on `to`.
    const int steps = std::max(2, static_cast<int>(std::lround(seconds * m_Options.fps)));
    for (int step = 1; step <= steps; ++step) {
        Engine::Input::FeedMove(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
        RunFrames();
    }
    // Held still a moment, so that the list does not fling on.
    Wait(0.2);
    Engine::Input::FeedRelease(to);
    RunFrames();
}

bool PlayGame::ScrollTo(const Engine::Node& node)
{
    const Engine::ScrollRect* list = node.GetComponentInParent<Engine::ScrollRect>();
    const Engine::RectTransform* view = list ? list->viewport() : nullptr;
    if (!view)
        return false;
    // A list may stop early at its end or spring back, so positions are measured afresh in each
    // round, and after six drags the node counts as out of reach.
    for (int attempt = 0; attempt < 6; ++attempt) {
        Engine::Canvas::ForceUpdateCanvases();
        const std::optional<glm::vec2> middle = ScreenCentre(view->node());
        const std::optional<glm::vec2> target = ScreenCentre(node);
        if (!middle || !target)
            return false;
        const auto corners = view->worldCorners();
        const auto* canvas = view->node().GetComponentInParent<Engine::Canvas>();
        const std::optional<glm::vec2> lowCorner = canvas ? canvas->WorldToScreenPoint(corners[0]) : std::nullopt;
        const std::optional<glm::vec2> highCorner = canvas ? canvas->WorldToScreenPoint(corners[2]) : std::nullopt;
        if (!lowCorner || !highCorner)
            return false;
        const glm::vec2& low = *lowCorner;
        const glm::vec2& high = *highCorner;
        // The middle of the node must lie 20 pixels inside the upper and lower edges, so that it
        // is not just peeping out. Min and max make the test hold whichever corner is higher.
        if (target->y > std::min(low.y, high.y) + 20 && target->y < std::max(low.y, high.y) - 20 &&
            target->x > std::min(low.x, high.x) && target->x < std::max(low.x, high.x))
            return true;
        // At most half the view at a time, from its middle.
        const float reach = std::abs(high.y - low.y) * 0.45f;
        // Content follows the finger, so a node below the middle needs an upward drag. In a view
        // from y 100 to 500 with the node at -200, the difference is 500, limited to 0.45 * 400 =
        // 180: the finger goes from 300 to 480 and stays inside the view.
        const float shift = std::clamp(middle->y - target->y, -reach, reach);
        Drag(*middle, *middle + glm::vec2(0, shift), 0.4);
        // Lets the list settle before it is measured again.
        Wait(0.5);
    }
    return false;
}

void PlayGame::PressAt(glm::vec2 point, double holdSeconds)
{
    Engine::Input::FeedPress(point);
    RunFrames();
    Wait(holdSeconds);
    Engine::Input::FeedRelease(point);
    RunFrames();
}

void PlayGame::Background(double seconds)
{
    // One frame runs paused, so that the game can react to being left before the clock jumps; the
    // frame after the return lets it deal with the time away. No frames run for that time itself.
    Engine::Runtime::SetPaused(true);
    RunFrames();
    Engine::Time::Skip(std::chrono::duration<double>(seconds));
    Engine::Runtime::SetPaused(false);
    RunFrames();
}

std::vector<std::pair<std::string, std::int64_t>> PlayGame::Currencies() const
{
    // Stays empty without a world or a currency record, so an empty purse does not prove that the
    // player owns nothing.
    std::vector<std::pair<std::string, std::int64_t>> purse;
    DruneEngine::IKernel* kernel = Kernel();
    if (!kernel)
        return purse;
    if (const DruneEngine::RecordPtr record = kernel->FindRecord(kernel->GetWorld(), "Currency_Rec")) {
        for (int row = 0; row < record->rowCount(); ++row)
            purse.emplace_back(record->GetString(row, 0), record->GetInt64(row, 1));
    }
    return purse;
}

bool PlayGame::Healthy(std::string& why) const
{
    // The list is not cleared by a new launch, so one logged error makes this object unhealthy for
    // good.
    if (!m_Errors.empty()) {
        why = fmt::format("an error was logged: {}", m_Errors.front());
        return false;
    }
    for (const auto& [item, amount] : Currencies()) {
        if (amount < 0) {
            why = fmt::format("{} stands at {}", item, amount);
            return false;
        }
    }
    return true;
}

std::vector<std::string> PlayGame::OpenPanels() const
{
    std::vector<std::string> panels;
    for (const auto& panel : Brell::UIModule::S().runningActives())
        panels.push_back(Brell::UIIDName(panel->id()));
    return panels;
}

Engine::Window& PlayGame::OffscreenWindow()
{
    // Made on first use, so runs that draw nothing go without a window, and then kept across
    // launches until the destructor.
    if (!m_Window) {
        m_Window = std::make_unique<Engine::Window>(Engine::WindowOptions{
            .title = "playtest", .width = m_Options.width, .height = m_Options.height, .offscreen = true});
        Engine::Screen::SetSize(m_Options.width, m_Options.height);
    }
    return *m_Window;
}

Engine::RenderStats PlayGame::Draw()
{
    Engine::Window& window = OffscreenWindow();
    window.Present();
    // Kept as well as returned, because State reports the figures of the latest drawing.
    m_LastShot = window.renderer().stats();
    return m_LastShot;
}

Engine::Node* PlayGame::PanelRoot(std::string_view name) const
{
    for (const auto& panel : Brell::UIModule::S().runningActives()) {
        if (Brell::UIIDName(panel->id()) != name || !panel->root())
            continue;
        // The panel's node hangs under the root that it was opened on.
        Engine::Node* root = panel->root();
        return root->name() == name ? root : root->Find(name);
    }
    return nullptr;
}

std::vector<std::string> PlayGame::Screens() const
{
    std::vector<std::string> screens;
    for (std::string& panel : OpenPanels()) {
        // Whatever is not listed counts as a screen. A new panel that stays open in the yard has
        // to be added to HudPanels, or LeaveScreens will try to leave it and fail.
        if (std::ranges::find(HudPanels, panel) == HudPanels.end())
            screens.push_back(std::move(panel));
    }
    return screens;
}

bool PlayGame::LeaveScreens(std::string& why)
{
    const auto lastName = [](std::string_view path) {
        const std::size_t slash = path.rfind('/');
        return slash == path.npos ? path : path.substr(slash + 1);
    };
    // The place in WayOut, lower being surer: "Popup/Close" gives 0, "Popup/Ok" gives 6, and a
    // name that is not listed gives 9, the size of the list, which the filter below takes as no
    // way out.
    const auto rank = [&](const std::string& path) {
        return std::ranges::find(WayOut, lastName(path)) - WayOut.begin();
    };
    // Ways out tapped while the same screens stayed open: the next round tries another, the surest first.
    std::vector<std::string> tried;
    std::vector<std::string> open = Screens();
    for (int round = 0; round < 20 && !open.empty(); ++round) {
        // Only the ways out are checked for being free, which is the costly part.
        std::vector<std::string> exits = TapHandlers();
        // The tests run from cheap to dear, and IsFree with its raycasts comes last, only for
        // paths that passed the others.
        std::erase_if(exits, [&](const std::string& path) {
            return rank(path) == std::ssize(WayOut) || std::ranges::find(tried, path) != tried.end() || !IsFree(path);
        });
        const auto exit = std::ranges::min_element(exits, {}, rank);
        std::string ignored;
        if (exit != exits.end()) {
            Tap(*exit, ignored);
            // Marked even when the tap failed, so that an exit that does not work cannot be picked
            // in round after round.
            tried.push_back(*exit);
        } else {
            // Each was tried: once the screen has had its time, all of them again.
            tried.clear();
        }
        // A screen that is waiting (an ad, a draw, a fade) gets time to finish.
        Wait(exit != exits.end() ? 1 : 3);
        std::vector<std::string> now = Screens();
        // Any change in the open screens, even one more on top, makes the old attempts
        // meaningless, as the same path may now lead out.
        if (now != open)
            tried.clear();
        open = std::move(now);
    }
    if (const std::vector<std::string> stuck = Screens(); !stuck.empty()) {
        why = fmt::format("these screens could not be left: {}", fmt::join(stuck, ", "));
        return false;
    }
    return true;
}

bool PlayGame::Shot(const std::filesystem::path& file, std::string& why)
{
    try {
        // Making the window or capturing may throw; the handler below turns that into a reason
        // like other failures here.
        const Engine::Texture picture = OffscreenWindow().renderer().Capture();
        m_LastShot = m_Window->renderer().stats();
        if (!Engine::SavePng(picture, file)) {
            why = fmt::format("cannot write '{}'", file.string());
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        why = error.what();
        return false;
    }
}

std::string PlayGame::State() const
{
    // Can be asked for without a running world: currencies and buildings are then empty, the task
    // is null and the player is left out.
    nlohmann::json state;
    state["time"] = Engine::Time::time();
    nlohmann::json currencies = nlohmann::json::object();
    for (const auto& [item, amount] : Currencies())
        currencies[item] = amount;
    nlohmann::json buildings = nlohmann::json::array();
    if (DruneEngine::IKernel* kernel = Kernel()) {
        const DruneEngine::ObjectID scene = kernel->GetScene();
        // GetNextChild is given the scene and not the current child, so the kernel keeps the place
        // in the walk; do not start another walk over the same scene inside this loop.
        for (DruneEngine::ObjectID child = kernel->GetFirstChild(scene); !child.isZero();
             child = kernel->GetNextChild(scene)) {
            // The scene holds other objects too. A building is known by this ident, and the serial
            // half of its id is its UID.
            if (child.ident() != static_cast<std::uint32_t>(Brell::Define::STATIC_BUILDING_IDENT_ID))
                continue;
            const int uid = static_cast<int>(child.serial());
            const auto* module = kernel->GetModule<Brell::BuildingModule>();
            buildings.push_back(
                {{"uid", uid},
                 {"state", module ? nlohmann::json(static_cast<int>(Brell::BuildingModule::S().GetBuildingState(uid)))
                                  : nlohmann::json(nullptr)},
                 {"star", kernel->GetInt(child, Brell::BuildingDefine::STAR_LEVEL)}});
        }
    }
    state["currencies"] = currencies;
    // The key is missing when there is no main player, so readers of the line must test for it.
    if (DruneEngine::IKernel* kernel = Kernel(); kernel && !kernel->GetMainPlayer().isZero()) {
        const Engine::Vec3 at = Brell::LocalHelper::GetPosition(kernel->GetMainPlayer());
        state["player"] = {at.x, at.y, at.z};
    }
    const Brell::TaskModule* tasks = Kernel() ? Kernel()->GetModule<Brell::TaskModule>() : nullptr;
    state["task"] = tasks ? nlohmann::json(tasks->GetTaskId()) : nlohmann::json(nullptr);
    state["buildings"] = buildings;
    state["panels"] = OpenPanels();
    state["errors"] = m_Errors;
    // From the latest Draw or Shot, and zero before the first; asking for the state draws nothing.
    state["drawCalls"] = m_LastShot.drawCalls;
    state["triangles"] = m_LastShot.triangles;
    return state.dump();
}

std::vector<int> OpenBuildings(std::string_view script)
{
    // Empty both when no world is running and when no building matches, so a caller that must tell
    // these apart has to check that the game is ready.
    std::vector<int> uids;
    DruneEngine::IKernel* kernel = Kernel();
    const auto* buildings = kernel ? kernel->GetModule<Brell::BuildingModule>() : nullptr;
    if (!buildings)
        return uids;
    std::vector<DruneEngine::ObjectID> found;
    if (script.empty())
        found = buildings->activeBuildingList();
    else
        buildings->GetBuildingIDList(script, found);
    for (const DruneEngine::ObjectID building : found)
        uids.push_back(Brell::BuildingModule::GetBuildingId(building));
    return uids;
}

} // namespace Play
