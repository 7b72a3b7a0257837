/*
 * Drives a game from a text script. RunScript launches the game, splits each line into words and
 * hands them to RunStep, which finds the verb, checks its arguments and calls PlayGame or one of
 * the bots. The first step that fails ends the script, but the game is still closed. A step's
 * reason travels back in `why` and is logged with the line's number, while what a step prints goes
 * to `out`.
 */
#include "play/support/Script.h"

#include "play/support/Autoplay.h"
#include "play/support/Guided.h"
#include "play/support/Monkey.h"
#include "play/support/WalkMap.h"
#include "play/support/Yard.h"

#include "base/Parse.h"
#include "base/Text.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <sstream>
#include <string>

namespace Play {

namespace {

// Splits at white space alone, with no quoting, so a node or file name with a space in it becomes
// two words. A blank line gives no words, which RunScript must skip, as RunStep reads the first
// word unchecked.
std::vector<std::string> Words(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The number of a step made of exactly a verb and a number: "wait 5" gives 5, while "wait", "wait
// 5 6" and "wait -1" give nothing. NaN fails the comparison and is turned away too.
std::optional<double> Seconds(const std::vector<std::string>& words)
{
    if (words.size() != 2)
        return std::nullopt;
    const std::optional<double> seconds = Base::Parse<double>(words[1]);
    return seconds && *seconds >= 0 ? seconds : std::nullopt;
}

// Runs one step; false, with the reason, when it fails.
bool RunStep(const std::vector<std::string>& words, PlayGame& game, std::ostream& out, std::string& why)
{
    const std::string& verb = words.front();
    if (verb == "wait") {
        const auto seconds = Seconds(words);
        // The comma sets the reason and then yields false, here and in the other argument checks.
        if (!seconds)
            return why = "wait takes a number of seconds", false;
        game.Wait(*seconds);
        return true;
    }
    if (verb == "walk") {
        if (words.size() == 3) {
            const auto x = Base::Parse<float>(words[1]);
            const auto z = Base::Parse<float>(words[2]);
            if (!x || !z)
                return why = "walk takes X Z or a node", false;
            return game.Walk(*x, *z, why);
        }
        if (words.size() == 2)
            return game.Walk(words[1], why);
        return why = "walk takes X Z or a node", false;
    }
    if (verb == "go") {
        // With the wrong number of words both stay empty, so the one check below covers the count
        // as well as the parsing.
        const auto x = words.size() == 3 ? Base::Parse<float>(words[1]) : std::nullopt;
        const auto z = words.size() == 3 ? Base::Parse<float>(words[2]) : std::nullopt;
        if (!x || !z)
            return why = "go takes X Z", false;
        if (WalkAround(game, {*x, *z}, why))
            return true;
        // WalkAround sets a reason itself only when there is no main player; otherwise any text
        // comes from the walks it made. This fills in when they left none.
        if (why.empty())
            why = fmt::format("the player did not reach ({}, {})", *x, *z);
        return false;
    }
    if (verb == "tap") {
        if (words.size() != 2)
            return why = "tap takes a node", false;
        return game.Tap(words[1], why);
    }
    // With words after it, "ui" matches no branch and ends as an unknown step; "state" does the
    // same.
    if (verb == "ui" && words.size() == 1) {
        for (const std::string& path : game.Tappable())
            out << path << '\n';
        return true;
    }
    if (verb == "restart") {
        const auto seconds = Seconds(words);
        if (!seconds)
            return why = "restart takes a number of seconds", false;
        // The clock is moved between the closing and the launch, so that the game finds the time
        // gone by when it starts again.
        game.Close();
        Engine::Time::Skip(std::chrono::duration<double>(*seconds));
        return game.Launch(why);
    }
    if (verb == "monkey") {
        const auto seconds = Seconds(words);
        if (!seconds)
            return why = "monkey takes a number of seconds", false;
        MonkeyTally tally;
        const bool passed = Monkey(game, *seconds, game.seed(), why, tally);
        // Printed before the result is returned, so a run that failed shows its tally too.
        out << fmt::format("monkey: {} actions, {} restarts; screens seen:", tally.actions, tally.restarts);
        for (const auto& [screen, times] : tally.screens)
            out << ' ' << screen << '=' << times;
        out << '\n';
        return passed;
    }
    if (verb == "buildyard") {
        // Without a number the call is made without one, so that BuildWholeYard's own default
        // holds; "raiseyard" works the same way.
        if (words.size() == 1)
            return BuildWholeYard(game, why);
        const auto seconds = Seconds(words);
        if (!seconds)
            return why = "buildyard takes nothing, or the seconds to let the yard settle", false;
        return BuildWholeYard(game, why, *seconds);
    }
    if (verb == "raiseyard") {
        if (words.size() == 1)
            return RaiseWholeYard(game, why);
        const auto seconds = Seconds(words);
        if (!seconds)
            return why = "raiseyard takes nothing, or the seconds to let the yard settle", false;
        return RaiseWholeYard(game, why, *seconds);
    }
    if (verb == "autoplay") {
        if (words.size() >= 3 && (words[2] == "guided" || words[2] == "guidedtrace")) {
            // Seconds accepts two words only, so it gets the verb and the number without the mode
            // and the shots path. A fourth word becomes that path; without it the path is empty.
            const auto seconds = Seconds({words[0], words[1]});
            if (!seconds || words.size() > 4)
                return why = "autoplay SECONDS guided|guidedtrace [SHOTS] takes a number of seconds", false;
            return GuidedPlay(
                game, *seconds, why,
                {.stuckSeconds = 900, .milestones = &out, .trace = words[2] == "guidedtrace" ? &out : nullptr}, nullptr,
                words.size() == 4 ? std::filesystem::path(words[3]) : std::filesystem::path());
        }
        // "moves" is "trace" with verbose added, so it turns both on.
        const bool moves = words.size() == 3 && words[2] == "moves";
        const bool trace = words.size() == 3 && (words[2] == "trace" || moves);
        // The mode word is dropped before the number is read: "autoplay 60 trace" is checked as
        // "autoplay 60". An unknown mode stays in, makes three words and is refused.
        const auto seconds = Seconds(trace ? std::vector(words.begin(), words.end() - 1) : words);
        if (!seconds)
            return why = "autoplay takes a number of seconds, and 'trace' to show what holds it up", false;
        return Autoplay(game, *seconds, why, {.milestones = &out, .trace = trace ? &out : nullptr, .verbose = moves});
    }
    if (verb == "shot") {
        if (words.size() != 2)
            return why = "shot takes a file", false;
        return game.Shot(words[1], why);
    }
    if (verb == "state" && words.size() == 1) {
        out << game.State() << '\n';
        return true;
    }
    why = "no such step (wait, walk, go, tap, ui, restart, monkey, autoplay, buildyard, raiseyard, shot, state)";
    return false;
}

} // namespace

bool RunScript(std::istream& script, PlayGame& game, std::ostream& out)
{
    std::string why;
    if (!game.Launch(why)) {
        Base::Log::Error("[playtest] launch: {0}", why);
        return false;
    }
    bool passed = true;
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        // Blank lines and comments are counted too, so the logged number is the line's place in
        // the script.
        ++number;
        const std::vector<std::string> words = Words(line);
        if (words.empty() || words.front().starts_with('#'))
            continue;
        // A step may succeed and still leave text here, as "go" can when a first try fails and a
        // later one arrives. Without this the text would pass for the next step's reason.
        why.clear();
        if (!RunStep(words, game, out, why)) {
            Base::Log::Error("[playtest] line {0}: {1}: {2}", number, Base::Trim(line), why);
            passed = false;
            break;
        }
        // Passes each step's output on before the next one starts, which may run for long.
        out.flush();
    }
    game.Close();
    // Read after the closing, so that an error logged there fails the script as well.
    return passed && game.errors().empty();
}

} // namespace Play
