#include "play/support/Monkey.h"

#include "engine/core/Time.h"
#include "engine/input/Screen.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string_view>

namespace Play {

namespace {

// The panels that stay open while the player is in the yard.
constexpr std::array<std::string_view, 7> HudPanels = {"MainPanel",          "JoystickTouchPanel", "WorldNormalUIPanel",
                                                       "FlyItemRewardPanel", "FloatMessagePanel",  "TipsPanel",
                                                       "LoadingPanel"};

// Node names that a player takes for a way out of a screen, the surest first.
constexpr std::array<std::string_view, 8> WayOut = {"Close", "CloseBtn", "Dim", "Mask", "Cancel", "Back", "Ok", "OK"};

bool IsHud(std::string_view panel)
{
    return std::ranges::find(HudPanels, panel) != HudPanels.end();
}

std::vector<std::string> Screens(const PlayGame& game)
{
    std::vector<std::string> screens;
    for (std::string& panel : game.OpenPanels()) {
        if (!IsHud(panel))
            screens.push_back(std::move(panel));
    }
    return screens;
}

std::string_view LastName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == path.npos ? path : path.substr(slash + 1);
}

// The breaches that any moment may show.
bool Healthy(const PlayGame& game, std::string& why)
{
    if (!game.errors().empty()) {
        why = fmt::format("an error was logged: {}", game.errors().front());
        return false;
    }
    for (const auto& [item, amount] : game.Currencies()) {
        if (amount < 0) {
            why = fmt::format("{} stands at {}", item, amount);
            return false;
        }
    }
    return true;
}

// Taps ways out until only the HUD is open; false, with the screens that stay, when that takes too long.
bool LeaveScreens(PlayGame& game, std::string& why)
{
    for (int round = 0; round < 20 && !Screens(game).empty(); ++round) {
        const std::vector<std::string> tappable = game.Tappable();
        const auto exit = std::ranges::find_first_of(
            tappable, WayOut, [](const std::string& path, std::string_view name) { return LastName(path) == name; });
        std::string ignored;
        if (exit != tappable.end())
            game.Tap(*exit, ignored);
        // A screen that is waiting (an ad, a draw, a fade) gets time to finish.
        game.Wait(exit != tappable.end() ? 1 : 3);
    }
    if (const std::vector<std::string> stuck = Screens(game); !stuck.empty()) {
        why = fmt::format("these screens could not be left: {}", fmt::join(stuck, ", "));
        return false;
    }
    return true;
}

} // namespace

bool Monkey(PlayGame& game, double seconds, unsigned seed, std::string& why)
{
    std::mt19937 random(seed);
    const auto chance = [&random] { return std::uniform_real_distribution<double>(0, 1)(random); };
    const auto between = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    // Game time starts again at every launch, so the time played is summed action by action.
    double played = 0;
    while (played < seconds) {
        const double before = Engine::Time::time();
        const double roll = chance();
        std::string ignored;
        if (roll < 0.50) {
            // A tap, or below 0.50 a double tap, on anything that takes one.
            const std::vector<std::string> tappable = game.Tappable();
            if (!tappable.empty()) {
                const std::string& target = tappable[random() % tappable.size()];
                game.Tap(target, ignored);
                if (roll >= 0.40) {
                    game.RunFrames(2);
                    game.Tap(target, ignored);
                }
            }
        } else if (roll < 0.75) {
            const float angle = static_cast<float>(between(0, 6.2831853));
            const float push = static_cast<float>(between(0.3, 1.2));
            game.Steer(glm::vec2(std::cos(angle), std::sin(angle)) * push, between(0.2, 3), ignored);
        } else if (roll < 0.82) {
            // A press anywhere, held a little: on the ground, between buttons, on a label.
            const glm::vec2 point(between(0, Engine::Screen::width()), between(0, Engine::Screen::height()));
            game.PressAt(point, between(0, 0.6));
        } else if (roll < 0.86) {
            game.Background(between(1, 4000));
        } else if (roll < 0.88) {
            game.Close();
            Engine::Time::Skip(std::chrono::duration<double>(between(0, 4000)));
            if (!game.Launch(why))
                return false;
        } else {
            game.Wait(between(0.1, 2));
        }
        if (!Healthy(game, why))
            return false;
        played += std::max(0.0, Engine::Time::time() - before);
    }
    return LeaveScreens(game, why) && Healthy(game, why);
}

} // namespace Play
