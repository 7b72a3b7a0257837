/*
 * Builds a small settings panel from template nodes, opens it in a test world and drives it with
 * taps at screen points. The fixture writes the bundle, starts the UI with the audio and language
 * modules and remembers the log level; the cases then compare taps with module state, the log
 * level, opened addresses and the panel's life. Tap points are offsets from the screen's centre
 * and have to agree with the positions in the template.
 */
#include "screens/SettingPanel.h"
#include "engine/canvas/Controls.h"
#include "engine/platform/Device.h"
#include "engine/scene/Node.h"
#include "kernel/log/Debugger.h"
#include "screens/support/ScreensWorld.h"
#include "shell/audio/AudioModule.h"
#include "tables/I18nModule.h"
#include "tables/game/TDAppConfig.h"
#include "tables/game/TDConst.h"
#include "tables/support/LoadRows.h"
#include "ui/UIModule.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using DruneEngine::Debugger;
using DruneEngine::LogLevel;
using Testing::ComponentData;
using testing::ElementsAre;
using Testing::RectAt;

// Nodes refer to each other by their index in this list: the second value is the parent, and the
// panel's fields hold indexes too, such as m_SoundBtn 4 for "Sound". A node put in the middle
// shifts the ones after it, so those numbers must move with it.
std::vector<Testing::TemplateNode> SettingNodes()
{
    // The position is relative to the parent, and the area that takes a tap is 140 by 100.
    const auto tappable = [](std::string name, int parent, Engine::Vec2 pos, std::string control) {
        return Testing::TemplateNode{
            std::move(name), parent, {RectAt(pos, {140, 100}), ComponentData("HitArea"), ComponentData(control)}};
    };
    return {
        {"SettingPanel",
         -1,
         {RectAt({0, 0}, {1920, 1080}), ComponentData("Canvas"), ComponentData("GraphicRaycaster"),
          ComponentData("SettingPanel", {{"m_MaskCloseBtn", 1},
                                         {"m_Root", 2},
                                         {"m_CloseBtn", 3},
                                         {"m_SoundBtn", 4},
                                         {"m_MusicBtn", 5},
                                         {"m_LoggerBtn", 6},
                                         {"m_PrivaryBtn", 7}})}},
        {"Mask", 0, {RectAt({0, 0}, {1920, 1080}), ComponentData("HitArea"), ComponentData("Button")}},
        {"Root", 0, {RectAt({0, 0}, {800, 600})}},
        tappable("Close", 2, {350, 250}, "Button"),
        tappable("Sound", 2, {-200, 0}, "Toggle"),
        tappable("Music", 2, {200, 0}, "Toggle"),
        tappable("Logger", 2, {0, -200}, "Button"),
        tappable("Privacy", 2, {-200, -200}, "Button"),
    };
}

class SettingPanelTest : public Testing::ScreensWorld {
protected:
    SettingPanelTest()
    {
        // The bundle has to be written before the UI starts and a panel is asked for.
        WriteUIBundles({{"ui/setting", {{"SettingPanel", SettingNodes()}}}});
        StartUI({&AudioModule::S(), &I18nModule::S()});
        m_Level = Debugger::logLevel();
    }
    // The log level is static and outlives the test, so the level found at the start is put back.
    ~SettingPanelTest() override { Debugger::SetLogLevel(m_Level); }

    // Waits until the panel exists, then runs 0.4 s more so that taps do not meet a panel that has
    // only just appeared. Gives null if it never came, which the callers assert.
    static SettingPanel* Open()
    {
        ui().OpenPanel(UIID::SettingPanel);
        RunUntil([] { return ui().FindPanel<SettingPanel>() != nullptr; }, 5);
        RunSeconds(0.4);
        return ui().FindPanel<SettingPanel>();
    }

    // Turns an offset from the centre of a 1920 by 1080 screen into a screen point: (350, 250)
    // becomes (1310, 790), the close button.
    static Engine::Vec2 At(float x, float y) { return {960 + x, 540 + y}; }

    LogLevel m_Level;
};

TEST_F(SettingPanelTest, TheSwitchesShowAndSetTheVolumes)
{
    // The two volumes start opposite, so a switch wired to the wrong one is noticed. A toggle is
    // on at volume -100 and off at 100.
    AudioModule::S().SetSoundVolume(100);
    AudioModule::S().SetMusicVolume(-100);
    SettingPanel* const panel = Open();
    ASSERT_TRUE(panel);
    auto* const sound = panel->node().Find("Root/Sound")->GetComponent<Engine::Toggle>();
    auto* const music = panel->node().Find("Root/Music")->GetComponent<Engine::Toggle>();
    EXPECT_FALSE(sound->isOn());
    EXPECT_TRUE(music->isOn());

    Tap(At(-200, 0));
    EXPECT_EQ(AudioModule::S().soundVolume(), -100);
    Tap(At(200, 0));
    EXPECT_EQ(AudioModule::S().musicVolume(), 100);
}

TEST_F(SettingPanelTest, NineLoggerTapsSwitchDebugLoggingOnAndTheNextOneBack)
{
    Debugger::SetLogLevel(LogLevel::Info);
    int uploads = 0;
    SettingPanel::SetDiagnosticUpload([&uploads] { ++uploads; });
    ASSERT_TRUE(Open());
    // Eight taps must leave the level alone; the ninth sets Debug and runs the upload once, and
    // the tenth returns to Info.
    for (int tap = 1; tap <= 8; ++tap)
        Tap(At(0, -200));
    EXPECT_EQ(Debugger::logLevel(), LogLevel::Info);
    Tap(At(0, -200));
    EXPECT_EQ(Debugger::logLevel(), LogLevel::Debug);
    EXPECT_EQ(uploads, 1);
    Tap(At(0, -200));
    EXPECT_EQ(Debugger::logLevel(), LogLevel::Info);
    // The hook is static and captures a local counter by reference, so it is cleared before the
    // counter goes away.
    SettingPanel::SetDiagnosticUpload({});
}

TEST_F(SettingPanelTest, ThePrivacyButtonShowsOnlyWithAnAddressAndOpensIt)
{
    std::vector<std::string> opened;
    Engine::Device::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    SettingPanel* panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->node().Find("Root/Privacy")->activeSelf()) << "no address is set";
    // Taps the place where the hidden button would be, which must open nothing.
    Tap(At(-200, -200));
    EXPECT_THAT(opened, testing::IsEmpty());
    // The address is loaded only after this close, and the panel is then looked up anew, since the
    // old pointer does not belong to the next opening.
    ui().ClosePanel(UIID::SettingPanel);
    RunFrames();

    Testing::LoadRows(TDAppConfigTable::metaData(), {"Id", "Value"},
                      {{std::string(SettingPanel::PrivacyUrlSetting), "https://example.org/privacy"}});
    panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->node().Find("Root/Privacy")->activeSelf());
    Tap(At(-200, -200));
    EXPECT_THAT(opened, ElementsAre("https://example.org/privacy"));
}

TEST_F(SettingPanelTest, ClosingTwiceShrinksOnceAndClosesOnce)
{
    SettingPanel* const panel = Open();
    ASSERT_TRUE(panel);
    Engine::Node& root = *panel->node().Find("Root");
    Tap(At(350, 250));
    // This point lies outside the 800 by 600 root, which reaches 400 and 300 from the centre, so
    // it hits the mask: a second request to close while the first is still shrinking.
    Tap(At(-700, 400));
    RunSeconds(0.1);
    EXPECT_TRUE(ui().IsOpened(UIID::SettingPanel));
    EXPECT_LT(root.localScale().x, 1);
    RunSeconds(0.3);
    EXPECT_FALSE(ui().IsOpened(UIID::SettingPanel));
    // Time for a leftover second close to show itself before the panel is opened again.
    RunSeconds(0.5);
    // A fresh instance on the next open.
    ASSERT_TRUE(Open());
    EXPECT_TRUE(ui().IsOpened(UIID::SettingPanel));
}

TEST_F(SettingPanelTest, OnlyKnownLanguageNamesAreOffered)
{
    // "Germann" matches no known language and is dropped; the other two keep their order.
    Testing::LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"LanguageList", "English;Germann;Japanese"}});
    ASSERT_TRUE(Open());
    EXPECT_THAT(SettingPanel::availableLangs(),
                ElementsAre(Engine::SystemLanguage::English, Engine::SystemLanguage::Japanese));
}

} // namespace
} // namespace Brell
