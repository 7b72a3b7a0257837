#pragma once

#include "base/Handle.h"
#include "engine/platform/Device.h"
#include "ui/AbstractPage.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Dropdown;
class Label;
class Node;
class Toggle;
} // namespace Engine

namespace Brell {

// The settings: version, music and sound switches, the language, the privacy policy, and a hidden diagnostics switch
// on the logger button (nine taps).
class SettingPanel final : public AbstractPanel {
public:
    static constexpr int LoggerTaps = 9;
    static constexpr float ScaleSeconds = 0.3f;

    static void Describe(Engine::Fields<SettingPanel>& fields);

    // The row of the application settings that holds the address of the privacy policy page. The privacy button is
    // shown only while that row holds an address.
    static constexpr std::string_view PrivacyUrlSetting = "privacy_url";

    // What uploads the diagnostics; set by the application.
    static void SetDiagnosticUpload(std::function<void()> upload) { Upload() = std::move(upload); }

    static const std::vector<Engine::SystemLanguage>& availableLangs() { return s_AvailableLangs; }

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

private:
    static std::function<void()>& Upload();
    // Empty when the build names no privacy page.
    static std::string PrivacyUrl();

    void PlayOpen();
    void Refresh();
    void AddLangToDropdown();
    void OnDDSelect(int index);
    void OnSoundBtnEvent(bool isOn);
    void OnMusicBtnEvent(bool isOn);
    void OnPrivaryBtnEvent();
    void OnLoggerBtnEvent();
    void OnCloseBtnEvent();

    Base::Handle<Engine::Node> m_Root;
    Base::Handle<Engine::Button> m_MaskCloseBtn;
    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Toggle> m_SoundBtn;
    Base::Handle<Engine::Toggle> m_MusicBtn;
    Base::Handle<Engine::Button> m_PrivaryBtn;
    Base::Handle<Engine::Label> m_VersionText;
    Base::Handle<Engine::Button> m_LoggerBtn;
    Base::Handle<Engine::Dropdown> m_LangDropdown;
    int m_LoggerShowCount = 0;
    bool m_IsClosing = false;

    static std::vector<Engine::SystemLanguage> s_AvailableLangs;
};

} // namespace Brell
