/*
 * Shows the player one notice per run that progress is no longer saved, taking each text from the
 * language table and falling back to English when the table has no row or throws.
 */
#include "logic/SaveNotice.h"

#include "base/Statics.h"
#include "logic/LogicLinks.h"
#include "tables/game/TDLanguage.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace Brell::SaveNotice {
namespace {

constexpr std::string_view TitleKey = "MSG_SaveStopped_Title";
constexpr std::string_view TextKey = "MSG_SaveStopped_Content";
constexpr std::string_view EnglishTitle = "Progress is not saved";
constexpr std::string_view EnglishText =
    "Some of the game's files are damaged. Your saved game is kept as it was, but what you play now will not be "
    "saved. Install the game again to go on from your save.";

struct Told {
    bool told = false;
};

// Lives as long as the process and is never reset here, which limits the notice to one per run.
constinit Base::Static<Told> s_Told;

// The language table may be what is damaged: a row that does not read gives the English text.
std::string Text(std::string_view key, std::string_view english)
{
    try {
        return TDLanguageTable::Exists(key) ? TDLanguageTable::Get(key) : std::string(english);
    } catch (const std::exception&) {
        return std::string(english);
    }
}

} // namespace

void TellProgressIsNotSaved()
{
    // Sets the flag and tests its old value in one step, so a second call returns here.
    if (std::exchange(s_Told->told, true))
        return;
    if (IGameUI* ui = LogicLinks::Get().ui)
        ui->ShowNotice(Text(TitleKey, EnglishTitle), Text(TextKey, EnglishText));
}

} // namespace Brell::SaveNotice
