/*
 * Settles the interface language and derives the table prefix from it. Start-up and SwitchLanguage
 * share one path, CheckLanguageEnvironment, which reads the stored preference, falls back to the
 * device and passes the code to SetLang.
 */
#include "tables/I18nModule.h"

#include "base/Text.h"
#include "engine/platform/Preferences.h"
#include "foundation/CommandID.h"
#include "kernel/IKernel.h"

#include <array>

namespace Brell {

using Engine::SystemLanguage;

namespace {

// By the engine's language number. Finnish is "fu" by old decision; Hindi has no code.
constexpr std::array<std::string_view, static_cast<std::size_t>(SystemLanguage::Unknown) + 1> Codes{
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en",      "et",      "fo", "fu", "fr",
    "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt",      "nn",      "pl", "pt", "ro",
    "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh_Hans", "tw_Hant", "",   "en"};

} // namespace

std::string_view I18nModule::CodeOf(SystemLanguage language)
{
    // A negative number turns into a very large index, so the one comparison covers both ends.
    const auto index = static_cast<std::size_t>(language);
    return index < Codes.size() ? Codes[index] : std::string_view();
}

void I18nModule::CheckLanguageEnvironment()
{
    const int stored = Engine::Preferences::GetInt(LAN_KEY, -1);
    m_Language = stored < 0 ? Engine::Device::language() : static_cast<SystemLanguage>(stored);
    const std::string_view code = CodeOf(m_Language);
    if (m_Language == SystemLanguage::Unknown)
        m_Language = SystemLanguage::English;
    // SetLang would accept an empty code and wipe the prefix in use.
    if (!code.empty())
        SetLang(code);
}

void I18nModule::SetLang(std::string_view code)
{
    const std::size_t underscore = code.find('_');
    // "zh_Hans" becomes "zh" and "tw_Hant" becomes "tw".
    if (underscore != std::string_view::npos && underscore > 0)
        code = code.substr(0, underscore);
    m_LanguagePrefix = Base::ToLower(code);
}

void I18nModule::SwitchLanguage(SystemLanguage language)
{
    if (language == m_Language)
        return;
    m_Language = language;
    // Must come before the check below, which reads the preference again and would otherwise bring
    // back the old language.
    Engine::Preferences::SetInt(LAN_KEY, static_cast<int>(language));
    CheckLanguageEnvironment();
    // Sent last, so that whoever handles the command already finds the new language and prefix.
    if (m_Kernel)
        m_Kernel->CommandDynamic(static_cast<int>(CommandID::OnLanguageChange));
}

} // namespace Brell
