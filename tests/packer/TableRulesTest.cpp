/*
 * Checks the rules of the game's tables by breaking them one at a time. Each test starts from a
 * fresh copy of the shipped tables and struct folders, changes a cell or a file on disk with Edit
 * or Write, and reads the outcome through Faults, which runs CheckTableRules anew on the copy.
 * Because the shipped tables are themselves expected to be free of faults, a fault that appears
 * after an edit comes from that edit. The cases therefore depend on the keys and values of the
 * real tables and may need a new value when the game's balance changes.
 */
#include "pack/tables/TableRules.h"

#include <gmock/gmock.h>

#include "base/Format.h"
#include "base/Text.h"
#include "pack/tables/Csv.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace Pack {
namespace {

using testing::HasSubstr;

// Writes a cell so that it parses back to the same text. A cell without comma, quote or line break
// stays as it is; 1003,4 becomes "1003,4", and a quote inside a quoted cell is doubled. Line
// breaks must be covered too, since one case puts a real one into a translation.
std::string Quoted(const std::string& cell)
{
    if (cell.find_first_of(",\"\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (const char letter : cell)
        quoted += letter == '"' ? std::string("\"\"") : std::string(1, letter);
    return quoted + "\"";
}

// The game's own tables, copied so that a case can change one cell of them.
class TableRulesTest : public testing::Test {
protected:
    TableRulesTest() { Reset(); }

    // Puts both folders back to their shipped state. They are removed first because the copy
    // refuses to overwrite a file that exists, and because files that a test added would otherwise
    // stay. On the first call, from the constructor, there is nothing to remove, which is no
    // error. The struct folder comes along since the rules find it beside the tables.
    void Reset() const
    {
        for (const std::string_view folder : {"tables", "struct"}) {
            std::filesystem::remove_all(m_Folder.path() / folder);
            std::filesystem::copy(Testing::SourcePath("content/" + std::string(folder)), m_Folder.path() / folder);
        }
    }

    // Sets the cell of a column in the row of a key, and gives the row's number; 0 when there is no such cell.
    int Edit(std::string_view table, std::string_view key, std::string_view column, std::string_view value) const
    {
        const std::string relative = "tables/" + std::string(table);
        CsvText csv = ParseCsv(m_Folder.Read(relative));
        if (csv.fault || csv.rows.empty())
            return 0;
        const auto& header = csv.rows.front().cells;
        const auto at = std::ranges::find(header, column);
        // Rows are found by their first cell, and the first match wins. Once an edit has changed
        // the key itself, as with the UID of building 70, the row answers only to its new key.
        const auto row = std::ranges::find_if(csv.rows, [&](const CsvRow& row) { return row.cells.front() == key; });
        if (at == header.end() || row == csv.rows.end())
            return 0;
        // A row may have fewer cells than the header, so it is filled up with empty ones before
        // the column is written. Taking the larger size keeps a longer row from being cut.
        row->cells.resize(std::max(row->cells.size(), header.size()));
        row->cells[at - header.begin()] = value;
        std::string text;
        for (const CsvRow& each : csv.rows) {
            for (std::size_t cell = 0; cell < each.cells.size(); ++cell)
                text += (cell > 0 ? "," : "") + Quoted(each.cells[cell]);
            text += "\n";
        }
        // The whole table is written anew, so quotes that a cell does not need disappear, while
        // the cells and the order of the rows stay the same.
        m_Folder.Write(relative, text);
        // The number comes from the parse before the edit. It still fits the written file because
        // the edit neither adds nor moves rows.
        return row->row;
    }

    // Gives one line per fault, and an empty string when there is none. A line reads file, row,
    // column, message, as in "tables/app_config.csv:3:1: ...". Columns count from 1, and a 0
    // stands where a fault belongs to no single row or column.
    std::string Faults() const
    {
        std::string all;
        for (const TableError& error : CheckTableRules(m_Folder.path() / "tables"))
            all += error.ToString() + "\n";
        return all;
    }

    Testing::TempFolder m_Folder;
};

// The ground that the other tests stand on: if this one fails, their faults may come from the
// shipped tables and not from their edits, so look here first.
TEST_F(TableRulesTest, TheShippedTablesKeepEveryRule)
{
    EXPECT_TRUE(ExportTables(m_Folder.path() / "tables").errors.empty());
    EXPECT_EQ(Faults(), "");
}

TEST_F(TableRulesTest, EachBrokenRuleNamesItsFileRowAndCause)
{
    // Where the fault is reported: on the edited row, on the whole file, or on a row that the edit put out of order.
    enum class Where { Edited, File, Elsewhere };
    // One edit and a part of the message it must cause. The fields are filled by position, so a
    // case that names a second row must also state its place, even if that is the default.
    struct Case {
        std::string_view table, key, column, value, fault;
        Where where = Where::Edited;
        // A second row changed in the same column, where one edit cannot break the rule.
        std::string_view alsoKey, alsoValue;
    };
    // Values are chosen close to the rule they break. 3000000000 is more than a 32-bit count
    // holds, 2e-1 equals a permitted 0.2 but is not written in plain digits, and level 6 in place
    // of 5 leaves a gap. A second row is changed where another would still satisfy the rule: the
    // trash can 11 has to wait for building 52 as well as 12, or one can would still be open when
    // the trucks come. New cases need a key that exists in the shipped table.
    const Case cases[] = {
        {"building.csv", "70", "UID", "3", "the UID 3 is not above 3"},
        {"building.csv", "20", "PreBuildingUID", "38", "the pre-buildings form a cycle"},
        {"building.csv", "38", "UnlockCost", "ItemCash,3000000000", "the count 3000000000 is not from 1 to 2147483647"},
        {"building.csv", "31", "UnlockCost", "ItemWood_01,500", "ItemWood_01 is no currency"},
        {"building.csv", "31", "UnlockCost", "ItemCash,500;ItemCash,5", "ItemCash stands twice in the cost"},
        {"building.csv", "40", "UnlockCost", "", "a free forklift factory never unlocks"},
        {"building.csv", "36", "InStoreItem2", "ItemWoodBoard_03",
         "no building that unlocks before this one gives ItemWoodBoard_03"},
        {"building.csv", "36", "MaterialStoreCapacity", "40",
         "a factory of two inputs needs room for its most porters"},
        // An engineer of the factories' type who brings two porters more.
        {"role_upgrade.csv", "1201", "Props", "1002,150;1003,2",
         "needs room for its most porters with their largest bags (126)", Where::Elsewhere},
        {"building.csv", "60", "StarUpgradeID", "2020", "only stores, factories and the forklift factory take stars"},
        {"building.csv", "60", "LimitEngineerTyps", "1",
         "only stores, factories and the forklift factory take engineers"},
        {"building.csv", "30", "StoreCapacity", "0", "the product store needs room, or the factory makes nothing"},
        {"building.csv", "30", "LvUpgradeID", "1020",
         "a building of the class Factory needs the effect 1001 in its level group 1020"},
        {"building.csv", "40", "LvUpgradeID", "1030",
         "a building of the class ForkliftFactory needs the effect 1006 in its level group 1030"},
        {"building.csv", "20", "LvUpgradeID", "1030",
         "a building of the class Store needs the effect 1005 in its level group 1030"},
        {"building.csv", "20", "StarPrefabNames", "Pre_Store_01_1;Pre_Store_01_2", "an entry for each of the 3 stars"},
        {"building.csv", "20", "UnlockCost", "ItemCash,10", "no building that is free at the start earns cash",
         Where::File},
        {"building.csv", "12", "PreBuildingUID", "52", "no trash can is open when the trucks come", Where::File, "11",
         "52"},
        {"building.csv", "12", "Script", "Home",
         "the yard has 1 building(s) of the class TrashCan; it needs at least 2", Where::File},
        {"building.csv", "50", "StarPrefabNames", "Pre_Store_01_1", "a parking space loads no model"},
        {"building.csv", "40", "StarUpgradeID", "1020", "the forklift factory's stars may not raise bag or speed"},
        {"item.csv", "ItemWoodBlock_01", "RecyclePrice", "0", "a good that trucks order needs a recycle price above 0"},
        {"building.csv", "30", "InitStarLevel", "1", "the game does not read InitStarLevel"},
        {"building_upgrade.csv", "202004", "UpgradeCost", "ItemCoins,5",
         "from the group's first effect, 1008, only: this one is never read"},
        {"shop_good.csv", "coins_small", "RewardParam", "0", "the good pays nothing"},
        // The oak store costs: the first task has the player chop before any grove is open.
        {"building.csv", "20", "UnlockCost", "ItemCash,10", "no building of the class Store is open yet at this task",
         Where::Elsewhere},
        {"building_upgrade.csv", "202001", "UpgradeLim", "1003, 4;1008,5", "holds a blank"},
        {"role_upgrade.csv", "1401", "Props", "1003,2e-1", "holds a number that is not plain digits"},
        {"role_special_effect.csv", "111", "BuildingId", "20;;21", "holds an empty entry"},
        {"role_special_effect.csv", "111", "Props", "1006,30", "building 20 does not read the effect 1006"},
        {"role_special_effect.csv", "111", "BuildingId", "20;21;30",
         "building 30 takes no engineer of the type of Engineer_001"},
        {"role_upgrade.csv", "101", "Props", "1004,8;1005,100;1017,0;1010,0",
         "the player's step names the effect 1014"},
        // Engineer_004 works at the stores, which have no forklift speed.
        {"role_upgrade.csv", "1401", "Props", "1003,0.2;1006,1",
         "no building that takes engineers of the type 1 reads the effect 1006"},
        {"shop_good.csv", "coins_small", "IsDayFirstDouble", "false",
         "no exchange shows the first of the day paying double", Where::File, "cash_small", "false"},
        {"role.csv", "Engineer_004", "EffectGroupID", "11",
         "no row shows an engineer without special effects (EffectGroupID 0)", Where::File},
        {"building_upgrade.csv", "102005", "UpgradeLevel", "6", "group 1020, effect 1003: level 6 should be 5"},
        {"building_upgrade.csv", "202001", "UpgradeLevel", "3", "level 1 should be 0", Where::Elsewhere},
        {"building_upgrade.csv", "202001", "UpgradeLim", "1003,4;1008,16",
         "the condition 1008 at level 16 names no row"},
        {"building_upgrade.csv", "103001", "Param", "12",
         "a production cycle takes more than 0 and at most 10 seconds"},
        {"building_upgrade.csv", "102016", "Param", "0", "effect 1004 needs a value above 0"},
        {"building_upgrade.csv", "102046", "Param", "60", "trees grow back after more than 60 seconds"},
        {"building_upgrade.csv", "107021", "UpgradeCost", "ItemCoins,1",
         "effect 1013 of the coins factory needs the levels and costs of effect 1011"},
        {"building_upgrade.csv", "102002", "UpgradeCost", "", "a level below the top needs the cost of its next step"},
        {"item.csv", "ItemWood_01", "IsShip", "true", "trucks may order only what a factory makes"},
        {"item.csv", "ItemWoodBlock_01", "Price", "0", "a good that trucks order needs a price above 0"},
        {"building_upgrade.csv", "104046", "Param", "2", "the first order price (2, effect 1016) buys no product",
         Where::Elsewhere},
        // The cheap block comes from a factory that is still locked when the first trucks come.
        {"item.csv", "ItemWoodBlock_01", "Price", "200", "buys no product of a factory open when the trucks come",
         Where::Elsewhere},
        {"building_upgrade.csv", "104046", "Param", "1000", "every shipped good costs at most the first order price",
         Where::Elsewhere},
        {"building_upgrade.csv", "102002", "UpgradeLevel", "1", "group 1020, effect 1003 has level 1 twice"},
        {"role_upgrade.csv", "102", "Step", "1", "group 1 has step 1 twice"},
        {"building_pub.csv", "2", "PubLv", "1", "the pub has level 1 twice"},
        {"building_upgrade.csv", "202005", "UpgradeLevel", "3",
         "group 2020, effect 1017 has other stars than its first effect 1008", Where::Elsewhere},
        {"building_upgrade.csv", "107025", "UpgradeCost", "ItemCoins,1",
         "effect 1013 of the coins factory needs the levels and costs of effect 1011"},
        {"item.csv", "ItemAdTicket", "PrefabName", "Pre_AdTicket", "\"Pre_AdTicket\" is none of the 15 item models"},
        {"prop.csv", "1014", "ShowType", "1", "a bonus shows as a percentage: ShowType 2"},
        {"role.csv", "Engineer_001", "ManagerQuality", "1", "an engineer's quality is 2, 3 or 4"},
        {"role.csv", "Engineer_001", "UpgradeGroupId", "99", "the role upgrade table has no group 99"},
        {"role_upgrade.csv", "1102", "Level", "3", "an engineer's step n has level n"},
        {"role_upgrade.csv", "102", "Step", "5", "group 1: the steps run from 1 without gaps", Where::Elsewhere},
        {"role_upgrade.csv", "128", "Level", "9", "the player's top step stands alone in a last level",
         Where::Elsewhere},
        {"role_upgrade.csv", "102", "CostMoneyValue", "0", "a price of 0 can never be bought"},
        {"role_special_effect.csv", "111", "BuildingId", "20;21;99", "there is no building 99"},
        {"role_upgrade.csv", "1102", "CostChip", "0", "an engineer's step costs at least one piece"},
        {"building_pub.csv", "2", "RecruitCost3", "", "every recruit has a price"},
        {"building_pub.csv", "2", "LvupCost", "", "a level below the top needs the price of the next"},
        {"building_pub.csv", "1", "Probability1", "8100", "the three weights are above 0 and sum to 10000"},
        {"building_pub.csv", "2", "RecruitTimes", "4", "the recruit counts add up over the levels and rise"},
        {"building_pub.csv", "2", "PubLv", "7", "the pub's levels run from 1 without gaps", Where::Elsewhere},
        {"task.csv", "4", "Target", "ItemWood_02,10,30", "building 30 takes no ItemWood_02"},
        {"task.csv", "3", "Target", "99", "there is no building \"99\""},
        {"task.csv", "3", "Target", "31", "building 31 cannot be unlocked before building 30"},
        {"task.csv", "7", "Target", "31,1003,2", "building 31 is not open yet at this task"},
        {"task.csv", "7", "Target", "20,1003,99", "names no level above 1 of a building's upgrade"},
        {"task.csv", "9", "Target", "40", "strength counts from 1 to"},
        {"task.csv", "24", "Target", "13,1", "asks for more engineers or a higher level than there are"},
        {"task.csv", "6", "Type", "12", "12 is no task kind from 1 to 11"},
        {"task.csv", "53", "Type", "6", "the chain ends with building 38 still locked", Where::File},
        {"task.csv", "1", "Text", "Task_Nowhere", "the language table has no key Task_Nowhere"},
        {"role.csv", "Porter_001", "Script", "PorterNPC", "struct/logic_class.xml has no logic class \"PorterNPC\""},
        {"role.csv", "Truck_001", "Script", "EngineerNpc",
         "the logic class \"EngineerNpc\" does not descend from TruckNpc in struct/logic_class.xml"},
        {"building.csv", "70", "Script", "Porter", "the logic class \"Porter\" does not descend from StaticBuilding"},
        {"shop_good.csv", "vip", "ProductID", "vipp", "the first good of kind 2 is the VIP good \"vip\""},
        {"shop_good.csv", "coins_small", "BuyCost", "20.5", "an exchange costs a whole number of gems"},
        {"shop_good.csv", "gems_80", "FirstBouns", "100", "the first-time bonus is a multiple of the reward"},
        {"ad_placement.csv", "RewardCommon", "AdGroup", "Reward9", "no usable ad unit serves the group"},
        {"ad_placement.csv", "RewardCommon", "AdGroup", "Inter0", "the placement RewardCommon shows the group Reward0"},
        {"ad_placement.csv", "RewardCommon", "IsEnable", "false", "the placement RewardCommon is enabled"},
        {"ad_placement.csv", "RewardCommon", "TimeInterval", "30", "a rewarded ad waits no interval"},
        {"ad_config.csv", "reward_backup", "AdType", "1", "the units of the group Reward0 are of the ad type 2"},
        {"ad_config.csv", "inter_main", "AdPlatform", "other", "the ad platform is"},
        {"shop_good.csv", "vip", "DayReward", "0", "the VIP good pays a daily reward above 0"},
        {"shop_good.csv", "adticket_10", "GroupId", "1", "a good of kind 3 shows in section 2"},
        {"shop_good.csv", "gems_80", "ProductID", "gems;80", "a product id may not hold a list separator"},
        {"const.csv", "CashBoxDurationTime", "Value", "60.0", "CashBoxDurationTime is read as a whole number"},
        {"const.csv", "PubRecruitRate", "Value", "120;100;80", "without the fourth, golden cards always come last"},
        {"const.csv", "DailyFreeCash", "Value", "50;3", "a daily free good is its amount, the claims a day"},
        {"const.csv", "TrunkShopTypeValue", "Value", "-3", "TrunkShopTypeValue needs a value above 0"},
        {"const.csv", "CashBoxPointerMoveTime", "Value", "-0.5", "CashBoxPointerMoveTime needs a value above 0"},
        {"const.csv", "BigTruckChance", "Value", "", "the constant BigTruckChance needs a value", Where::File},
        {"const.csv", "InitItemInfo", "Value", "ItemCash;150|ItemWood;5", "there is no item ItemWood"},
        {"language.csv", "Name_Pub", "sv", " ", "Name_Pub has no sv text"},
        // A key that only a screen names.
        {"language.csv", "UI_GMPanel_Run", "da", "", "UI_GMPanel_Run has no da text"},
        {"language.csv", "Task_Chop", "de", "Fälle Bäume {0}/{2}",
         "the text's placeholders differ from the English ones"},
        {"language.csv", "Task_Chop", "de", "Fälle Bäume { 0}/{1}", "a brace opens no placeholder"},
        {"language.csv", "Task_Unlock", "en", "Unlock the {0} ({1})",
         "a task's text has the placeholders {0} to {0} only"},
        {"language.csv", "UI_Car_Probation_Content", "en", "Try the motorbike!",
         "the text needs 1 placeholders, the seconds of the trial ride"},
        {"language.csv", "Name_Pub", "fr", "La\nTaverne", "the text holds a real line break: write line breaks as \\n"},
        {"language.csv", "Name_Pub", "de", "<b >Kneipe</b>", "a tag such as <color=#fff> holds no blanks"},
        {"language.csv", "Des_Effect_1002", "en", "Machines run faster",
         "the text needs 1 placeholders, one per effect"},
    };
    for (const Case& test : cases) {
        // The cases share the same lines of code, so a failure is told apart only by this trace of
        // its table, key, column and value.
        SCOPED_TRACE(Base::Format("{0} {1} {2} = \"{3}\"", test.table, test.key, test.column, test.value));
        // Without this the edits would pile up, and a fault left by an earlier case could satisfy
        // a later one.
        Reset();
        const int row = Edit(test.table, test.key, test.column, test.value);
        // A row of 0 means that the table has no such key or column, for instance after a rename.
        // Nothing was edited then, so the test stops here and does not go on to blame the rule.
        ASSERT_GT(row, 0);
        if (!test.alsoKey.empty()) {
            ASSERT_GT(Edit(test.table, test.alsoKey, test.column, test.alsoValue), 0);
        }
        const std::string faults = Faults();
        // Looks for a part of the text only, since one edit may break several rules at once.
        EXPECT_THAT(faults, HasSubstr(test.fault));
        if (test.where != Where::Elsewhere) {
            // A fault of the whole file is reported on row 0, so a File case for building.csv
            // looks for "tables/building.csv:0:". An Elsewhere case skips this and checks the
            // message alone.
            const int shown = test.where == Where::File ? 0 : row;
            EXPECT_THAT(faults, HasSubstr(Base::Format("tables/{0}:{1}:", test.table, shown)));
        }
    }
}

// A translation is a formatting pattern: a placeholder may carry a width or a style, and "{{" writes a brace.
TEST_F(TableRulesTest, APlaceholderMayCarryAWidthOrAStyle)
{
    // The braces around the noun are doubled and so are plain text. What remains are the
    // placeholders 0, with a style, and 1, with a width, the same two as in the English text.
    ASSERT_GT(Edit("language.csv", "Task_Chop", "de", "Fälle {{Bäume}} {0:0}/{1,3}"), 0);
    EXPECT_EQ(Faults(), "");
    // Only the number 1 becomes 2 here, which shows that the number is still read when a width
    // follows it.
    ASSERT_GT(Edit("language.csv", "Task_Chop", "de", "Fälle {{Bäume}} {0:0}/{2,3}"), 0);
    EXPECT_THAT(Faults(), HasSubstr("the text's placeholders differ from the English ones"));
}

// A key that the code looks up by name and the language table lacks shows as the bare key.
TEST_F(TableRulesTest, EveryLanguageKeyThatTheCodeNamesIsChecked)
{
    // Finds a whole string literal that starts with one of the prefixes and goes on in letters,
    // digits or underscores up to the closing quote; the key is captured without its quotes. The
    // raw string needs its own delimiter, because the pattern holds a bracket followed by a quote,
    // which would end a plain one.
    const std::regex literal(R"re("((?:MSG|UI|Tips|Com|Save)_\w+)")re");
    const std::span<const std::string_view> keys = CodeLanguageKeys();
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Testing::SourcePath("src"))) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // The match iterators point into this string, so it must have a name and outlive the loop
        // below.
        const std::string source = text.str();
        for (auto match = std::sregex_iterator(source.begin(), source.end(), literal); match != std::sregex_iterator();
             ++match) {
            const std::string key = (*match)[1];
            // A prefix that the code completes with a number; the list names each full key.
            if (key.ends_with("_"))
                continue;
            ++seen;
            // Works in one direction: a key in the code must be in the list, while a listed key
            // that no literal spells out is no failure. The check goes on after a miss, so one run
            // names them all.
            EXPECT_NE(std::ranges::find(keys, key), keys.end()) << key << " in " << entry.path().filename();
        }
    }
    // Keeps the test from passing without having compared a key, as it would if the pattern or the
    // folder no longer fitted the sources.
    EXPECT_GT(seen, 0);
}

// The pub draws a quality first and then an engineer of it, so each quality needs one.
TEST_F(TableRulesTest, TheEngineersCoverEveryQualityTheyAreDrawnFrom)
{
    // These three are the only engineers of quality 4, so moving them to 3 leaves that quality
    // empty. No single row is to blame, hence row 0 with the column still named.
    for (const std::string_view engineer : {"Engineer_010", "Engineer_011", "Engineer_012"})
        ASSERT_GT(Edit("role.csv", engineer, "ManagerQuality", "3"), 0);
    EXPECT_THAT(Faults(), HasSubstr("tables/role.csv:0:11: no engineer is of quality 4"));
    Reset();
    // Gives the engineers 001 to 009 another type, so that only 010, 011 and 012 still count:
    // three, one short of four. The reset comes first so that the missing quality plays no part.
    for (int engineer = 1; engineer <= 9; ++engineer)
        ASSERT_GT(Edit("role.csv", Base::Format("Engineer_00{0}", engineer), "Type", "2"), 0);
    EXPECT_THAT(Faults(), HasSubstr("the yard needs at least 4 engineers, not 3"));
}

// "count,level" needs that many engineers whose steps reach the level, not one engineer with the highest level.
TEST_F(TableRulesTest, AnEngineerTaskCountsOnlyTheEngineersWhoReachItsLevel)
{
    // The target asks for 12 engineers at level 10. That is the whole staff, so it passes only
    // while each of them can reach the level.
    const int row = Edit("task.csv", "50", "Target", "12,10");
    ASSERT_GT(row, 0);
    EXPECT_EQ(Faults(), "");
    // One engineer now ends at level 9. Eleven others still reach 10, so a check of the highest
    // level alone would pass; counting heads finds 11 where 12 are asked for.
    ASSERT_GT(Edit("role_upgrade.csv", "2210", "Level", "9"), 0);
    EXPECT_THAT(Faults(), HasSubstr(Base::Format("tables/task.csv:{0}:3: \"12,10\" asks for more engineers or a "
                                                 "higher level than there are",
                                                 row)));
}

TEST_F(TableRulesTest, TheSettingsTablesHoldOnlyWhatTheGameReads)
{
    // No setting of this table is read, so the fault falls on its first row of data, with column 0
    // because no cell is at fault.
    m_Folder.Write("tables/remote_config.csv", "Id,Value\noffline_max_hours,2\n");
    // The header is row 1 and privacy_url row 2, so the unknown feedback_mail is row 3, with its
    // name in column 1. An empty value is accepted for privacy_url.
    m_Folder.Write("tables/app_config.csv", "Id,Value\nprivacy_url,\nfeedback_mail,\n");
    const std::string faults = Faults();
    EXPECT_THAT(faults, HasSubstr("tables/remote_config.csv:2:0: nothing reads this table"));
    EXPECT_THAT(faults, HasSubstr("tables/app_config.csv:3:1: nothing reads the setting \"feedback_mail\""));
    EXPECT_THAT(faults, testing::Not(HasSubstr("privacy_url")));
}

// Quality 1 is never drawn, so a weight of 0 for it is no fault; one for a drawn quality is.
TEST_F(TableRulesTest, TheRecruitWeightOfTheUndrawnQualityMayBeZero)
{
    // The four weights stand for the qualities 1 to 4 in order. Here the 0 is at quality 1; in the
    // next edit it is at quality 3, which the pub does draw.
    ASSERT_GT(Edit("const.csv", "PubRecruitRate", "Value", "0;100;80;60"), 0);
    EXPECT_EQ(Faults(), "");
    ASSERT_GT(Edit("const.csv", "PubRecruitRate", "Value", "120;100;0;60"), 0);
    EXPECT_THAT(Faults(), HasSubstr("above 0 from quality 2"));
}

TEST_F(TableRulesTest, TheTrucksRecordDeclaresTheGoodsColumns)
{
    const std::string record = m_Folder.Read("struct/TruckNpc.xml");
    // Drops an int32 column that is the last of its record, which leaves truck_goods_rec with
    // string and int32. The search text holds the file's exact indentation.
    const std::string shortened =
        Base::ReplaceAll(record, "      <col type=\"int32\"/>\n    </record>", "    </record>");
    // If the XML is laid out anew, the replacement finds nothing and the test stops here, before
    // it expects a fault from an unchanged file.
    ASSERT_NE(shortened, record);
    m_Folder.Write("struct/TruckNpc.xml", shortened);
    EXPECT_THAT(Faults(), HasSubstr("struct/TruckNpc.xml:0:0: the record truck_goods_rec has the columns string, "
                                    "int32, int32, not string, int32"));
    // Starts again from the untouched text, so the column is back and only the record's name is
    // gone.
    m_Folder.Write("struct/TruckNpc.xml", Base::ReplaceAll(record, "truck_goods_rec", "truck_goods"));
    EXPECT_THAT(Faults(), HasSubstr("it is not declared"));
}

// Trucks are loaded only by forklifts whose class descends from the workers' class, which gives them a bag; the code
// saves the people and buildings by their classes' parents.
TEST_F(TableRulesTest, TheClassesThatTheCodeNamesDescendFromTheClassesItReachesThemBy)
{
    const std::string classes = m_Folder.Read("struct/logic_class.xml");
    // The inner replacement takes XTruckNpc out of its old place, and the outer one puts it next
    // to TruckNpc. The class is still declared, so only its descent can be at fault. The search
    // for TruckNpc does not hit XTruckNpc, because the quote stands right before the name.
    const std::string moved =
        Base::ReplaceAll(Base::ReplaceAll(classes, "      <class id=\"XTruckNpc\"/>\n", ""), "<class id=\"TruckNpc\"/>",
                         "<class id=\"TruckNpc\"/><class id=\"XTruckNpc\"/>");
    ASSERT_NE(moved, classes);
    m_Folder.Write("struct/logic_class.xml", moved);
    EXPECT_THAT(Faults(), HasSubstr("struct/logic_class.xml:0:0: the logic class \"XTruckNpc\" does not descend from "
                                    "EmployeeNpc"));
    // The trucks' class beside the other classes of the game's people, and no class of the scene object.
    m_Folder.Write("struct/logic_class.xml",
                   Base::ReplaceAll(Base::ReplaceAll(classes, "    <class id=\"TruckNpc\"/>\n", ""),
                                    "<class id=\"scene\"/>", "<class id=\"TruckNpc\"/>"));
    const std::string faults = Faults();
    EXPECT_THAT(faults, HasSubstr("the logic class \"TruckNpc\" does not descend from Npc: trucks are not saved"));
    EXPECT_THAT(faults, HasSubstr("there is no logic class \"scene\""));
}

} // namespace
} // namespace Pack
