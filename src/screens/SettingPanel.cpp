/*
 * Runs the settings page: it mirrors the current audio, language and privacy state into its
 * controls and passes each change straight to the audio or translation module. Creation attaches
 * the listeners and parses the language list, while each opening resets the counters, plays the
 * grow animation and fills the controls again. Controls are filled without notifying, so drawing
 * the state does not count as the player changing it. Closing first shrinks the root, and the page
 * goes when that tween completes.
 */
#include "screens/SettingPanel.h"

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/Names.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/values/ParamReader.h"
#include "kernel/log/Debugger.h"
#include "shell/audio/AudioModule.h"
#include "shell/audio/SoundButton.h"
#include "tables/I18nModule.h"
#include "tables/game/TDAppConfig.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDLanguage.h"

#include <algorithm>

namespace Brell {

namespace {

// Used when the constants table has no language list. Each name must match a SystemLanguage
// enumerator, or OnPageCreate drops it. The order is the order of the dropdown, and the first
// entry stands in for a language not in the list.
constexpr std::string_view DefaultLanguages = "English;Danish;German;Spanish;French;Indonesian;ChineseSimplified;"
                                              "ChineseTraditional;Japanese;Korean;Norwegian;Portuguese;Swedish";

} // namespace

// Shared by all instances and empty until a page has been created. A dropdown index is an index
// into this list, so the two must be filled in the same order.
std::vector<Engine::SystemLanguage> SettingPanel::s_AvailableLangs;

// Handing out a reference lets SetDiagnosticUpload replace the function in place. Until it does,
// the function is empty, so callers test it before the call.
std::function<void()>& SettingPanel::Upload()
{
    static constinit Base::Static<std::function<void()>> upload;
    return *upload;
}

void SettingPanel::Describe(Engine::Fields<SettingPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_Root", &SettingPanel::m_Root)
        .Add("m_MaskCloseBtn", &SettingPanel::m_MaskCloseBtn)
        .Add("m_CloseBtn", &SettingPanel::m_CloseBtn)
        .Add("m_SoundBtn", &SettingPanel::m_SoundBtn)
        .Add("m_MusicBtn", &SettingPanel::m_MusicBtn)
        .Add("m_PrivaryBtn", &SettingPanel::m_PrivaryBtn)
        .Add("m_VersionText", &SettingPanel::m_VersionText)
        .Add("m_LoggerBtn", &SettingPanel::m_LoggerBtn)
        .Add("m_LangDropdown", &SettingPanel::m_LangDropdown);
}

void SettingPanel::OnPageCreate()
{
    if (m_VersionText)
        m_VersionText->SetText("v" + std::string(Engine::Device::applicationVersion()));
    // Bound to this panel, so that a click or a tween that comes after it has gone does nothing.
    if (m_MaskCloseBtn)
        m_MaskCloseBtn->onClick().Add({this, &SettingPanel::OnCloseBtnEvent});
    if (m_CloseBtn)
        m_CloseBtn->onClick().Add({this, &SettingPanel::OnCloseBtnEvent});
    if (m_MusicBtn)
        m_MusicBtn->onValueChanged().Add({this, &SettingPanel::OnMusicBtnEvent});
    if (m_SoundBtn)
        m_SoundBtn->onValueChanged().Add({this, &SettingPanel::OnSoundBtnEvent});
    if (m_PrivaryBtn)
        m_PrivaryBtn->onClick().Add({this, &SettingPanel::OnPrivaryBtnEvent});
    if (m_LoggerBtn)
        m_LoggerBtn->onClick().Add({this, &SettingPanel::OnLoggerBtnEvent});

    // Cleared first because the list is static: creating the page a second time would otherwise
    // add each language again.
    s_AvailableLangs.clear();
    ParamReader reader(TDConstTable::QueryString(ConstType::LanguageList, DefaultLanguages));
    while (reader.HasData()) {
        const std::string_view name = reader.ReadToken();
        // Unknown names are skipped entirely and not kept as blanks, so positions in the list and
        // in the dropdown still agree.
        if (const auto language = EnumFromName<Engine::SystemLanguage>(name))
            s_AvailableLangs.push_back(*language);
    }
}

// The closing flag must be reset here, or a page opened again would ignore its close buttons. The
// tap count of the logger button also starts over.
void SettingPanel::OnOpen(ArgSpan)
{
    m_LoggerShowCount = 0;
    m_IsClosing = false;
    PlayOpen();
    Refresh();
}

void SettingPanel::PlayOpen()
{
    if (!m_Root)
        return;
    // A shrink left from an earlier close would work against the growth started here, so it is
    // stopped before the scale is set to 0.
    Engine::Tweens::Kill(*m_Root);
    m_Root->SetLocalScale(Engine::Vec3(0));
    Engine::Tweens::Scale(*m_Root, Engine::Vec3(1), ScaleSeconds);
}

void SettingPanel::Refresh()
{
    const AudioModule& audio = AudioModule::S();
    // The toggles mean "muted": a volume of 0 or less shows as on. Set with notification, they
    // would run the handlers, play a click and overwrite the volume.
    if (m_MusicBtn)
        m_MusicBtn->SetIsOnWithoutNotify(audio.musicVolume() <= 0);
    if (m_SoundBtn)
        m_SoundBtn->SetIsOnWithoutNotify(audio.soundVolume() <= 0);
    // A build that names no privacy page shows no button that would open nothing.
    Helper::SafeSetActive(m_PrivaryBtn, !PrivacyUrl().empty());
    AddLangToDropdown();
}

void SettingPanel::AddLangToDropdown()
{
    if (!m_LangDropdown)
        return;
    std::vector<std::string> options;
    options.reserve(s_AvailableLangs.size());
    for (const Engine::SystemLanguage language : s_AvailableLangs)
        options.push_back(HelperExtend::ToLanguage(EnumName(language)));
    // Detached while the options change, so that filling the dropdown cannot switch the language.
    // It also keeps one listener after several openings, as this runs on each of them.
    m_LangDropdown->onValueChanged().Clear();
    m_LangDropdown->SetOptions(std::move(options));
    const auto found = std::find(s_AvailableLangs.begin(), s_AvailableLangs.end(), I18nModule::S().language());
    // With the current language fourth in the list the value is 3. If it is not listed, entry 0 is
    // shown but the language itself is not changed.
    m_LangDropdown->SetValueWithoutNotify(
        found == s_AvailableLangs.end() ? 0 : static_cast<int>(found - s_AvailableLangs.begin()));
    m_LangDropdown->onValueChanged().Add({this, &SettingPanel::OnDDSelect});
}

void SettingPanel::OnDDSelect(int index)
{
    // The range check also covers an empty list, where index 0 has no language behind it.
    if (index >= 0 && index < static_cast<int>(s_AvailableLangs.size()))
        I18nModule::S().SwitchLanguage(s_AvailableLangs[static_cast<std::size_t>(index)]);
}

void SettingPanel::OnSoundBtnEvent(bool isOn)
{
    // The click is started before the volume changes, so it is requested under the old setting.
    AudioModule::S().PlaySound(SoundButton::defaultClickSound());
    // On is muted. The signs match Refresh: -100 reads back as on, 100 as off.
    AudioModule::S().SetSoundVolume(isOn ? -100 : 100);
}

void SettingPanel::OnMusicBtnEvent(bool isOn)
{
    AudioModule::S().PlaySound(SoundButton::defaultClickSound());
    AudioModule::S().SetMusicVolume(isOn ? -100 : 100);
}

std::string SettingPanel::PrivacyUrl()
{
    const TDAppConfig* const setting = TDAppConfigTable::GetData(PrivacyUrlSetting);
    return setting ? setting->value() : std::string();
}

void SettingPanel::OnPrivaryBtnEvent()
{
    const std::string url = PrivacyUrl();
    if (url.empty() || !Engine::Device::OpenUrl(url))
        Base::Log::Warning("[SettingPanel.OnPrivaryBtnEvent] no privacy policy page could be opened");
}

// Below Debug, eight taps only count and the ninth raises the level and runs the upload if one is
// set. At Debug or above, a tap sets the level to Info. The count is cleared only by OnOpen, so
// after such a switch back, a single further tap in the same opening is enough: 10 is still at
// least 9.
void SettingPanel::OnLoggerBtnEvent()
{
    using DruneEngine::Debugger;
    using DruneEngine::LogLevel;
    if (Debugger::logLevel() < LogLevel::Debug) {
        if (++m_LoggerShowCount >= LoggerTaps) {
            Debugger::SetLogLevel(LogLevel::Debug);
            if (Upload())
                Upload()();
        }
        return;
    }
    Debugger::SetLogLevel(LogLevel::Info);
}

void SettingPanel::OnCloseBtnEvent()
{
    // Later taps during the shrink are dropped; each would kill the tween and start the wait for
    // its completion again.
    if (m_IsClosing)
        return;
    m_IsClosing = true;
    // Without a root there is no tween whose completion could close the page, so it closes at
    // once.
    if (!m_Root) {
        CloseSelf();
        return;
    }
    Engine::Tweens::Kill(*m_Root);
    Engine::Tweens::Scale(*m_Root, Engine::Vec3(0), ScaleSeconds).OnComplete({this, &SettingPanel::CloseSelfPanel});
}

} // namespace Brell
