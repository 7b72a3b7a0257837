/*
 * Checks launcher parts without starting a world: reading logic classes from XML, the module list
 * and its order, the stages of the loading bar and the splitting of a typed command. Each test
 * calls its part directly, so no frames are pumped and results are read at once. Collect appends
 * to the list it is given, which lets several files build up one set of classes.
 */
#include "app/LoadingModule.h"
#include "app/LogicClasses.h"
#include "app/ModuleList.h"
#include "app/SDKModule.h"
#include "shell/DebugModules.h"
#include "support/LogCapture.h"
#include "tables/core/TableMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Brell::LogicClasses::Collect;
using DruneEngine::LogicClassData;

// Reduces each class to name and parent, in stored order, so one comparison covers content and
// order together.
std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<LogicClassData>& classes)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const LogicClassData& data : classes)
        pairs.emplace_back(data.name, data.parent);
    return pairs;
}

TEST(LogicClassesTest, ParentsComeFromTheIdStoredLastOneLevelUp)
{
    std::vector<LogicClassData> classes;
    // The wrap element has no id and stores nothing at its level. Lost is on the third level, so
    // it takes the id last stored on the second, which is still Npc, although Npc is not its
    // enclosing element.
    Collect("a.xml", R"(<c id="world"><c id="Npc"><c id="TruckNpc"/></c><wrap><c id="Lost"/></wrap></c>)", classes);
    EXPECT_EQ(Pairs(classes), (std::vector<std::pair<std::string, std::string>>{
                                  {"world", ""}, {"Npc", "world"}, {"TruckNpc", "Npc"}, {"Lost", "Npc"}}));
}

TEST(LogicClassesTest, TheFirstOccurrenceOfAnIdWinsAcrossFiles)
{
    std::vector<LogicClassData> classes;
    Collect("a.xml", R"(<r><c id="Building"><c id="Home"/></c></r>)", classes);
    // Home is already known under Building from a.xml, so the second Home adds no entry and
    // changes no parent. Npc is new and is kept.
    Collect("b.xml", R"(<r><c id="Npc"><c id="Home"/></c></r>)", classes);
    EXPECT_EQ(Pairs(classes),
              (std::vector<std::pair<std::string, std::string>>{{"Building", ""}, {"Home", "Building"}, {"Npc", ""}}));
}

TEST(LogicClassesTest, TooDeepAndDamagedFilesAreLoggedAndSkipped)
{
    Testing::LogCapture log;
    std::string deep;
    // Eleven levels give L0 to L10. L10 is the eleventh, one past the ten that are accepted, so
    // ten classes remain and L9 is the last. The closing tags below keep the file well formed, so
    // depth is its one problem.
    for (int level = 0; level < 11; ++level)
        deep += "<c id=\"L" + std::to_string(level) + "\">";
    for (int level = 0; level < 11; ++level)
        deep += "</c>";
    std::vector<LogicClassData> classes;
    Collect("deep.xml", deep, classes);
    Collect("bad.xml", "<c id=\"x\"", classes);
    ASSERT_EQ(classes.size(), 10u);
    EXPECT_EQ(classes.back().name, "L9");
    EXPECT_TRUE(log.Contains("class \"L10\" is nested 11 deep"));
    EXPECT_TRUE(log.Contains("bad.xml is not readable XML"));
}

TEST(ModuleListTest, MakesEveryModuleInItsPlace)
{
    const auto entries = Brell::ModuleList::entries();
    ASSERT_EQ(entries.size(), 48u);
    EXPECT_EQ(entries.front().name, "SDKModule");
    EXPECT_EQ(entries[7].name, "TableMgr");
    EXPECT_EQ(entries.back().name, "HeadUIModule");
    const Brell::ModuleList list;
    ASSERT_EQ(list.modules().size(), 48u);
    EXPECT_EQ(std::ranges::count(list.modules(), nullptr), 0);
    ASSERT_FALSE(list.modules().empty());
    EXPECT_NE(dynamic_cast<Brell::SDKModule*>(list.modules().front()), nullptr);
    // The table manager is a singleton, so the list must hold that very instance and not a second
    // one.
    EXPECT_NE(std::ranges::find(list.modules(), &Brell::TableMgr::S()), list.modules().end());
    // Turns a name into its position in the list, so the order of two modules can be compared as
    // numbers.
    const auto named = [&](std::string_view name) {
        return std::ranges::find(entries, name, &Brell::ModuleList::Entry::name) - entries.begin();
    };
    EXPECT_LT(named("YardBridgeModule"), named("PlayerModule"));
    EXPECT_LT(named("PlayerModule"), named("AvatarModule"));
}

TEST(LoadingStageTest, EachEndStartsTheNextStageAtThePreviousEnd)
{
    Brell::LoadingModule loading;
    loading.SetEnd(0.1f);
    EXPECT_FLOAT_EQ(loading.progressStart(), 0);
    EXPECT_FLOAT_EQ(loading.progressEnd(), 0.1f);
    loading.SetEnd(0.5f);
    EXPECT_FLOAT_EQ(loading.progressStart(), 0.1f);
    EXPECT_FLOAT_EQ(loading.progressEnd(), 0.5f);
    // 1.2 lies beyond the full bar and is ignored, so the end stays at 0.5.
    loading.SetEnd(1.2f);
    EXPECT_FLOAT_EQ(loading.progressEnd(), 0.5f);
    // An end below the current one is taken, but the start stays at 0.1 and does not move up to
    // the old end of 0.5, which would put it behind the new end.
    loading.SetEnd(0.3f);
    EXPECT_FLOAT_EQ(loading.progressStart(), 0.1f);
    EXPECT_FLOAT_EQ(loading.progressEnd(), 0.3f);
    // SetRange clamps where SetEnd ignores: -1 becomes 0 and 2 becomes 1.
    loading.SetRange(-1, 2);
    EXPECT_FLOAT_EQ(loading.progressStart(), 0);
    EXPECT_FLOAT_EQ(loading.progressEnd(), 1);
}

TEST(GMModuleTest, SplitsACommandAtItsFirstBlank)
{
    struct Case {
        std::string_view line, name, parameter;
    };
    // A line without a blank is all name. Later blanks stay in the parameter, as in "cash 10", and
    // a leading blank gives an empty name.
    for (const Case& c : {Case{"add 5", "add", "5"}, Case{"reset", "reset", ""},
                          Case{"give cash 10", "give", "cash 10"}, Case{" lead", "", "lead"}}) {
        const auto split = Brell::GMModule::SplitCommand(c.line);
        EXPECT_EQ(split.name, c.name) << c.line;
        EXPECT_EQ(split.parameter, c.parameter) << c.line;
    }
}

} // namespace
