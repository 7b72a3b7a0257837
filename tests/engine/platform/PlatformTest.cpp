#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Download.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

using PlatformTest = Testing::EngineTest;

TEST_F(PlatformTest, ReplacingAFileLeavesNoTemporaryEvenWhenItFails)
{
    const std::filesystem::path file = m_Folder.Write("saves/slot", "old and long");
    m_Folder.Write("saves/folder/inside", "");

    EXPECT_TRUE(Files::Replace(file, "new"));
    EXPECT_FALSE(Files::Replace(file.parent_path() / "folder", "new"));
    EXPECT_EQ(m_Folder.Read("saves/slot"), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2);
}

TEST_F(PlatformTest, PreferencesAreSavedInTheBackgroundAndDamageReadsAsEmpty)
{
    Preferences::SetInt("volume", 7);
    Runtime::SetPaused(true);
    Preferences::SetString("unsaved", "lost");
    RestartEngine();
    EXPECT_EQ(Preferences::GetInt("volume"), 7);
    EXPECT_EQ(Preferences::GetString("volume", "other type"), "other type");
    EXPECT_FALSE(Preferences::Has("unsaved"));

    m_Folder.Write("data/preferences", "rubbish");
    RestartEngine();
    EXPECT_FALSE(Preferences::Has("volume"));
}

TEST_F(PlatformTest, DownloadGivesTheBodyOrAnError)
{
    const std::string url = "file://" + m_Folder.Write("body", "ab").string();
    Download found(url);
    Download missing(url + "-missing");
    ASSERT_TRUE(RunUntil([&] { return found.isDone() && missing.isDone(); }));
    EXPECT_EQ(found.bytes(), (Bytes{'a', 'b'}));
    EXPECT_EQ(found.error(), "");
    EXPECT_NE(missing.error(), "");
}

TEST_F(PlatformTest, DeviceKnowsLanguagesAndOpensOnlyWebAddresses)
{
    EXPECT_EQ(Device::LanguageOf("zh", "TW"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Device::LanguageOf("vi"), SystemLanguage::Vietnamese);
    EXPECT_EQ(Device::LanguageOf("xx"), SystemLanguage::Unknown);

    Device::SetUrlOpener([](const std::string&) { return true; });
    EXPECT_TRUE(Device::OpenUrl("https://example.org"));
    EXPECT_FALSE(Device::OpenUrl("file:///bin/sh"));
}

} // namespace
} // namespace Engine
