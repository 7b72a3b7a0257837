#include "play/support/Monkey.h"

#include "engine/core/Time.h"
#include "engine/input/Screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string_view>

namespace Play {

namespace {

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
    return game.LeaveScreens(why) && Healthy(game, why);
}

} // namespace Play
