#include "play/support/Monkey.h"

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "screens/BuildingLabels.h"
#include "world/buildings/BuildingController.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <string_view>

namespace Play {

namespace {

// Actions after which a screen that stays open must be left.
constexpr int MostActionsOnAScreen = 8;
// The chance that the monkey tries the way out of the screens open after an action.
constexpr double LeaveChance = 0.2;
// Actions kept to tell what led to a breach.
constexpr std::size_t TrailLength = 8;

// Once the screens are left, the HUD must take taps again: nothing that a screen left behind may cover it.
bool HudAnswers(const PlayGame& game, std::string& why)
{
    const std::vector<std::string> handlers = game.TapHandlers();
    if (std::ranges::any_of(handlers, [&game](const std::string& path) {
            return path.find("/MainPanel/") != std::string::npos && game.IsFree(path);
        }))
        return true;
    why = "no button of the HUD takes a tap once the screens are left";
    return false;
}

} // namespace

bool Monkey(PlayGame& game, double seconds, unsigned seed, std::string& why)
{
    MonkeyTally ignored;
    return Monkey(game, seconds, seed, why, ignored);
}

bool Monkey(PlayGame& game, double seconds, unsigned seed, std::string& why, MonkeyTally& tally)
{
    std::mt19937 random(seed);
    const auto chance = [&random] { return std::uniform_real_distribution<double>(0, 1)(random); };
    const auto between = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::deque<std::string> trail;
    const auto did = [&trail](std::string action) {
        trail.push_back(std::move(action));
        if (trail.size() > TrailLength)
            trail.pop_front();
    };
    const auto fail = [&](double played) {
        why = fmt::format("{} (at {:.1f} s played, after: {})", why, played, fmt::join(trail, "; "));
        return false;
    };
    // Game time starts again at every launch, so the time played is summed action by action.
    double played = 0;
    int actionsOnScreens = 0;
    while (played < seconds) {
        const double before = Engine::Time::time();
        const double roll = chance();
        ++tally.actions;
        std::string ignored;
        if (roll < 0.45) {
            // A tap, or above 0.37 a double tap, on anything that takes one: drawn among all that would until one is
            // free, which is cheaper than finding every free one.
            std::vector<std::string> handlers = game.TapHandlers();
            std::ranges::shuffle(handlers, random);
            const auto free =
                std::ranges::find_if(handlers, [&game](const std::string& path) { return game.IsFree(path); });
            if (free != handlers.end()) {
                const std::string& target = *free;
                did(fmt::format("{} {}", roll >= 0.37 ? "double tap" : "tap", target));
                game.Tap(target, ignored);
                if (roll >= 0.37) {
                    game.RunFrames(2);
                    game.Tap(target, ignored);
                }
            }
        } else if (roll < 0.67) {
            const float angle = static_cast<float>(between(0, 6.2831853));
            const float push = static_cast<float>(between(0.3, 1.2));
            const double hold = between(0.2, 3);
            did(fmt::format("steer {:.2f} rad for {:.1f} s", angle, hold));
            game.Steer(glm::vec2(std::cos(angle), std::sin(angle)) * push, hold, ignored);
        } else if (roll < 0.74) {
            // A swipe across the screen: over a list, the camera, the joystick or nothing.
            const glm::vec2 from(between(0, Engine::Screen::width()), between(0, Engine::Screen::height()));
            const glm::vec2 to(between(0, Engine::Screen::width()), between(0, Engine::Screen::height()));
            did(fmt::format("drag ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", from.x, from.y, to.x, to.y));
            game.Drag(from, to, between(0.05, 1));
        } else if (roll < 0.81) {
            // A press anywhere, held a little: on the ground, between buttons, on a label.
            const glm::vec2 point(between(0, Engine::Screen::width()), between(0, Engine::Screen::height()));
            did(fmt::format("press at ({:.0f}, {:.0f})", point.x, point.y));
            game.PressAt(point, between(0, 0.6));
        } else if (roll < 0.85) {
            const double away = between(1, 4000);
            did(fmt::format("background for {:.0f} s", away));
            game.Background(away);
        } else if (roll < 0.87) {
            const double away = between(0, 4000);
            did(fmt::format("restart after {:.0f} s", away));
            ++tally.restarts;
            game.Close();
            Engine::Time::Skip(std::chrono::duration<double>(away));
            if (!game.Launch(why))
                return fail(played);
        } else if (roll < 0.91) {
            // A walk to a building that stands, where its bubbles and lock areas wait.
            const std::vector<Brell::BuildingController*> buildings =
                Engine::Scenes::FindComponents<Brell::BuildingController>();
            if (!buildings.empty()) {
                const Engine::Node& building = buildings[random() % buildings.size()]->node();
                const Engine::Node* trigger = building.Find("ActiveRoot/MainTrigger");
                const Engine::Vec3 at = (trigger ? *trigger : building).position();
                did(fmt::format("walk to {}", building.name()));
                game.Walk(at.x, at.z, ignored, 20, 0.5f);
                // Then, as often as not, a tap on a bubble that shows there.
                game.Wait(0.6);
                if (chance() < 0.5) {
                    for (const Brell::UpgradeDesc* bubble : Engine::Scenes::FindComponents<Brell::UpgradeDesc>()) {
                        if (game.Tap(bubble->node(), ignored)) {
                            did(fmt::format("tap {}", bubble->node().path()));
                            break;
                        }
                    }
                }
            }
        } else {
            const double wait = between(0.1, 2);
            did(fmt::format("wait {:.1f} s", wait));
            game.Wait(wait);
        }
        if (!game.Healthy(why))
            return fail(played);
        // Every screen must let the player out: now and then, and always once the monkey has stayed a while.
        const std::vector<std::string> screens = game.Screens();
        for (const std::string& screen : screens)
            ++tally.screens[screen];
        if (screens.empty()) {
            actionsOnScreens = 0;
        } else if (++actionsOnScreens >= MostActionsOnAScreen || chance() < LeaveChance) {
            did(fmt::format("leave {}", fmt::join(screens, ", ")));
            if (!game.LeaveScreens(why) || !HudAnswers(game, why) || !game.Healthy(why))
                return fail(played);
            actionsOnScreens = 0;
        }
        played += std::max(0.0, Engine::Time::time() - before);
    }
    return (game.LeaveScreens(why) && HudAnswers(game, why) && game.Healthy(why)) || fail(played);
}

} // namespace Play
