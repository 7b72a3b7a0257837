/*
 * Packs the game's content in memory once, writes it to a temporary archive once, and points each
 * test world at that archive. A global test environment triggers the packing early when a selected
 * suite needs it. Tables are parsed straight from the packed files in memory, not from the
 * archive.
 */
#include "ui/support/PackedUI.h"

#include "engine/core/Registry.h"
#include "engine/platform/Paths.h"
#include "pack/Archive.h"
#include "pack/Packer.h"
#include "support/Paths.h"
#include "support/TempFolder.h"
#include "tables/game/TDLanguage.h"

#include <gtest/gtest.h>

namespace Testing {

const std::map<std::string, Engine::Bytes>& PackedContent()
{
    static const std::map<std::string, Engine::Bytes> files = [] {
        Engine::Registry registry;
        Pack::RegisterContentClasses(registry);
        Pack::Diagnostics loading;
        Pack::Content content;
        content.Load(SourcePath("content"), loading);
        Pack::Build build(content, registry);
        Pack::Run(Pack::StandardPipeline(), build);
        // Messages from loading and from the build both become test failures, one for each line,
        // but the files are still returned.
        for (const auto& lines : {loading.lines(), build.diagnostics().lines()}) {
            for (const std::string& line : lines)
                ADD_FAILURE() << line;
        }
        return Pack::PackageFiles(build);
    }();
    return files;
}

namespace {

// Packing takes pictures of models in the engine's own scene and screen, so it runs before any test has built its
// world, and only in a run that holds a test of the packed content.
class PackingEnvironment : public testing::Environment {
    void SetUp() override
    {
        const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
        for (int index = 0; index < tests.total_test_suite_count(); ++index) {
            const testing::TestSuite& suite = *tests.GetTestSuite(index);
            // The prefix is a rule for naming fixtures: a suite of packed content called otherwise
            // would pack only on first use, after a world exists.
            if (suite.should_run() && std::string_view(suite.name()).starts_with("Packed")) {
                PackedContent();
                return;
            }
        }
    }
};

// Registered during static initialisation; the test framework takes ownership of the environment.
[[maybe_unused]] const testing::Environment* const s_Packing =
    testing::AddGlobalTestEnvironment(new PackingEnvironment);

} // namespace

PackedUIWorld::PackedUIWorld()
{
    // Written once a run too; the game only reads it.
    static const TempFolder folder;
    // Declared after the folder it writes into. Both are static, so the archive outlives every
    // single world.
    static const std::string zip = [] {
        const auto path = folder.path() / "assets.zip";
        EXPECT_EQ(Pack::WriteArchive(path, PackedContent()), "");
        return path.string();
    }();
    Engine::Paths::SetPackageFile(zip);
}

void PackedUIWorld::LoadPackedTable(const Brell::TDTableMetaData& table, std::string_view path)
{
    // Package names carry a leading folder: "config/item.xc" is looked up as
    // "assets/config/item.xc".
    const auto file = PackedContent().find("assets/" + std::string(path));
    ASSERT_NE(file, PackedContent().end()) << path;
    table.onPreParse();
    table.onParse(file->second, table.tableName);
    table.onPostParse();
}

void PackedUIWorld::LoadLanguage(std::string_view prefix)
{
    // A copy, so the suffix stays local. Prefix "de" appends "_de" to the table name and thereby
    // to the file name too.
    Brell::TDTableMetaData table = Brell::TDLanguageTable::metaData();
    if (!prefix.empty())
        table.tableName += "_" + std::string(prefix);
    LoadPackedTable(table, "config/" + table.tableName + ".xc");
}

} // namespace Testing
