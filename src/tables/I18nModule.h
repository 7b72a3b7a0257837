#pragma once

#include "engine/platform/Device.h"
#include "kernel/modules/TLogicModule.h"

#include <string>
#include <string_view>

namespace Brell {

// The language of the user interface: the stored choice, else the device's. Its short lower-case prefix ("en", "zh",
// "tw", ...) picks the language table and the language entries of the app configuration; the table loader reads it
// from the shared instance.
class I18nModule final : public DruneEngine::TLogicModule<I18nModule> {
public:
    // The preference that holds the choice; absent or negative follows the device.
    static constexpr std::string_view LAN_KEY = "lan_key";

    Engine::SystemLanguage language() const { return m_Language; }
    // Empty until a language with a code has been applied. A language without one (Hindi) keeps the previous prefix.
    const std::string& langugePrefix() const { return m_LanguagePrefix; }

    void CheckLanguageEnvironment();
    // Keeps what comes before an underscore that is not the first character, in lower case.
    void SetLang(std::string_view code);
    // Stores the choice and announces it with OnLanguageChange; the present language changes nothing.
    void SwitchLanguage(Engine::SystemLanguage language);

    // The code of a language; empty for none.
    static std::string_view CodeOf(Engine::SystemLanguage language);

protected:
    void OnInit() override { CheckLanguageEnvironment(); }

private:
    Engine::SystemLanguage m_Language = Engine::SystemLanguage::Unknown;
    std::string m_LanguagePrefix;
};

} // namespace Brell
