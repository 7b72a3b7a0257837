/*
 * Switches the language of a running world and checks which text table ends up loaded. A package
 * with three one-row tables is written first, then the modules start, and a dynamic command counts
 * the finished switches in m_Finished. Tests call SwitchLanguage, wait on that counter and look up
 * one Id.
 */
#include "app/LanguageModule.h"
#include "engine/platform/Device.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "shell/support/ShellWorld.h"
#include "tables/I18nModule.h"
#include "tables/core/TableMgr.h"
#include "tables/format/TableWriter.h"
#include "tables/game/TDLanguage.h"
#include "tables/support/Package.h"

#include <thread>

using namespace Brell;
using namespace DruneEngine;

namespace {

// Builds a table with one row whose Id is fixed at "Hello". Since the Id is the same in each file,
// the Content returned by a lookup tells which file was read.
std::vector<std::uint8_t> Texts(std::string_view text)
{
    TableWriter writer({{"Id", "string"}, {"Content", "string"}});
    writer.AddRow(std::vector<FieldData>{std::string("Hello"), std::string(text)});
    return writer.bytes();
}

class LanguageSwitchTest : public Testing::ShellWorld {
protected:
    void SetUp() override
    {
        Testing::WritePackage(m_Folder.path() / "assets.zip", {{"config/language.xc", Texts("Hello")},
                                                               {"config/language_fr.xc", Texts("Bonjour")},
                                                               {"config/language_de.xc", Texts("Hallo")}});
        Engine::Device::SetLanguage(Engine::SystemLanguage::English);
        TableMgr::S().SetServices({.startCoroutineGlobal = &KernelExtend::StartCoroutineGlobal, .languagePrefix = {}});
        StartWorld({&TableMgr::S(), &I18nModule::S(), Make<LanguageModule>()}, [this] {
            KernelExtend::AddDynamicCommand(kernel(), CommandID::OnLanguageTableSwitchFinish,
                                            [this](ObjectID, ObjectID, const IVarList&) { ++m_Finished; });
        });
    }

    // The reads take real time on the loader's worker, while frames take none.
    bool RunUntilFinished(int count)
    {
        // The deadline uses the wall clock rather than a frame count, so a switch that fails to
        // finish ends as a test failure and not as a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_Finished < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames();
            // The short sleep gives the worker time between frames instead of spinning through
            // them.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Counts from the start of the test and is not reset, so RunUntilFinished takes a total and
    // not a number of further switches.
    int m_Finished = 0;
};

TEST_F(LanguageSwitchTest, AChangeReadsTheNewLanguageAndAnnouncesIt)
{
    I18nModule::S().SwitchLanguage(Engine::SystemLanguage::French);
    ASSERT_TRUE(RunUntilFinished(1));
    EXPECT_EQ(TDLanguageTable::Get("Hello"), "Bonjour");
    EXPECT_TRUE(m_Log.Contains("OnLanguageSwitchLoadFinish."));
}

TEST_F(LanguageSwitchTest, TwoQuickChangesEndInTheLastLanguage)
{
    I18nModule::S().SwitchLanguage(Engine::SystemLanguage::French);
    // No frame runs between the two calls, so the second change arrives before the first can be
    // finished by a frame. Both still announce an end, which is why the wait is for 2.
    I18nModule::S().SwitchLanguage(Engine::SystemLanguage::German);
    ASSERT_TRUE(RunUntilFinished(2));
    // Extra frames give a late French result the chance to overwrite the German one before the
    // lookup.
    RunFrames(3);
    EXPECT_EQ(TDLanguageTable::Get("Hello"), "Hallo");
    EXPECT_TRUE(m_Log.errors().empty());
}

} // namespace
