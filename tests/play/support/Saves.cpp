/*
 * Makes the two starting saves by playing the game itself. Each maker launches a game on the given
 * folder, brings it to the wanted state with Autoplay or BuildWholeYard, and closes it through
 * CloseClean. A step that fails ends the maker at once, with the reason in `why`. MakeSave only
 * picks between the two by name.
 */
#include "play/support/Saves.h"

#include "play/support/Autoplay.h"
#include "play/support/PlayGame.h"
#include "play/support/Yard.h"

#include "app/GameLauncher.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <utility>

namespace Play {

namespace {

// Enough of each kind for a good while of upgrades and draws, and far from where a sum could overflow.
constexpr std::array<std::pair<std::string_view, std::int64_t>, 4> LatePurse = {{
    {"ItemCash", 50'000'000},
    {"ItemCoins", 20'000},
    {"ItemGems", 5'000},
    {"ItemAdTicket", 50},
}};

Options SaveOptions(const std::filesystem::path& folder, const std::filesystem::path& packageFile)
{
    // A folder that is already there is no error here; one that cannot be made throws, and so does
    // not come back through `why`.
    std::filesystem::create_directories(folder);
    Options options;
    options.dataFolder = folder;
    options.packageFile = packageFile;
    return options;
}

// Closes the game, so that it saves, and reports the first error it logged on the way.
bool CloseClean(PlayGame& game, std::string& why)
{
    // Closing comes before the look at the errors, so that one logged during the closing also
    // fails the save.
    game.Close();
    if (game.errors().empty())
        return true;
    why = fmt::format("an error was logged: {}", game.errors().front());
    return false;
}

} // namespace

bool MakeEarlySave(const std::filesystem::path& folder, const std::filesystem::path& packageFile, std::string& why,
                   double seconds)
{
    PlayGame game(SaveOptions(folder, packageFile));
    // The order matters: the bot plays only once the launch has succeeded.
    if (!game.Launch(why) || !Autoplay(game, seconds, why))
        return false;
    return CloseClean(game, why);
}

bool MakeLateSave(const std::filesystem::path& folder, const std::filesystem::path& packageFile, std::string& why)
{
    PlayGame game(SaveOptions(folder, packageFile));
    if (!game.Launch(why) || !BuildWholeYard(game, why))
        return false;
    DruneEngine::GameWorld* world = Brell::GameLauncher::gameWorld();
    auto* purse = world ? world->kernel().GetModule<Brell::DataBaseModule>() : nullptr;
    if (!purse) {
        why = "the game has no purse";
        return false;
    }
    for (const auto& [item, amount] : LatePurse)
        purse->AddCurrency(item, amount, "Normal");
    // Gives the game a second of its own time with the filled purse before it is closed.
    game.Wait(1);
    return CloseClean(game, why);
}

bool MakeSave(std::string_view kind, const std::filesystem::path& folder, const std::filesystem::path& packageFile,
              std::string& why)
{
    // Leaves the length of play to the default, 240 seconds.
    if (kind == "early")
        return MakeEarlySave(folder, packageFile, why);
    if (kind == "late")
        return MakeLateSave(folder, packageFile, why);
    why = fmt::format("there is no save '{}' (early, late)", kind);
    return false;
}

} // namespace Play
