/*
 * Checks how I18nModule picks a language and its text prefix, and what a switch stores and
 * announces. The stored number under LAN_KEY and the engine's device language are shared by both
 * tests, so each sets what it depends on before it asks the module. The first test uses a module
 * outside any world, the second the shared instance inside a started one, because it listens for a
 * kernel command.
 */
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "shell/support/ShellWorld.h"
#include "tables/I18nModule.h"

using namespace Brell;
using namespace DruneEngine;
using Engine::SystemLanguage;

namespace {

class LanguageTest : public Testing::ShellWorld {
protected:
    I18nModule& Start()
    {
        StartWorld({&I18nModule::S()});
        return I18nModule::S();
    }
};

TEST_F(LanguageTest, ThePrefixComesFromTheStoredChoiceElseTheDevice)
{
    const struct {
        int stored;
        SystemLanguage device;
        std::string_view prefix;
        SystemLanguage language;
    } cases[] = {
        {-1, SystemLanguage::Finnish, "fu", SystemLanguage::Finnish},
        {-1, SystemLanguage::Unknown, "en", SystemLanguage::English},
        {40, SystemLanguage::German, "zh", SystemLanguage::ChineseSimplified},
        {41, SystemLanguage::German, "tw", SystemLanguage::ChineseTraditional},
        {42, SystemLanguage::German, "", SystemLanguage::Hindi},
        {-1, SystemLanguage::French, "fr", SystemLanguage::French},
    };
    // A stored value of -1 stands for no choice: the key is removed, so that the number of an
    // earlier row cannot decide this one.
    for (const auto& [stored, device, prefix, language] : cases) {
        Engine::Device::SetLanguage(device);
        if (stored >= 0)
            Engine::Preferences::SetInt(I18nModule::LAN_KEY, stored);
        else
            Engine::Preferences::Remove(I18nModule::LAN_KEY);
        I18nModule module;
        module.CheckLanguageEnvironment();
        EXPECT_EQ(module.langugePrefix(), prefix) << stored << " " << static_cast<int>(device);
        EXPECT_EQ(module.language(), language) << stored << " " << static_cast<int>(device);
    }
}

TEST_F(LanguageTest, SwitchingStoresTheChoiceAndAnnouncesItOnce)
{
    Engine::Device::SetLanguage(SystemLanguage::English);
    I18nModule& i18n = Start();
    int heard = 0;
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnLanguageChange,
                                    [&](ObjectID, ObjectID, const IVarList&) { ++heard; });

    // English is already in use, so nothing is announced.
    i18n.SwitchLanguage(SystemLanguage::English);
    EXPECT_EQ(heard, 0);

    i18n.SwitchLanguage(SystemLanguage::German);
    EXPECT_EQ(i18n.langugePrefix(), "de");
    EXPECT_EQ(Engine::Preferences::GetInt(I18nModule::LAN_KEY), static_cast<int>(SystemLanguage::German));

    // Hindi has an empty prefix in the table above; after this switch the German prefix stays.
    i18n.SwitchLanguage(SystemLanguage::Hindi);
    EXPECT_EQ(i18n.langugePrefix(), "de");

    // Unknown is stored as it is, while language() answers with English.
    i18n.SwitchLanguage(SystemLanguage::Unknown);
    EXPECT_EQ(Engine::Preferences::GetInt(I18nModule::LAN_KEY), static_cast<int>(SystemLanguage::Unknown));
    EXPECT_EQ(i18n.language(), SystemLanguage::English);
    EXPECT_EQ(i18n.langugePrefix(), "en");
    // German, Hindi and Unknown make three.
    EXPECT_EQ(heard, 3);
}

} // namespace
