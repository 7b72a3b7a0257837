#include "pack/tables/TableRules.h"

#include <gmock/gmock.h>

#include "support/Paths.h"
#include "support/TempFolder.h"

namespace Pack {
namespace {

using testing::HasSubstr;

// The game's own tables, copied so that a case can break one cell of them.
class TableRulesTest : public testing::Test {
protected:
    TableRulesTest() { std::filesystem::copy(Testing::SourcePath("content/tables"), m_Folder.path() / "tables"); }

    // Replaces the first `from` in a table by `to`.
    bool Edit(std::string_view table, std::string_view from, std::string_view to) const
    {
        const std::string relative = "tables/" + std::string(table);
        std::string text = m_Folder.Read(relative);
        const std::size_t at = text.find(from);
        if (at == std::string::npos)
            return false;
        text.replace(at, from.size(), to);
        m_Folder.Write(relative, text);
        return true;
    }

    std::string Faults() const
    {
        std::string all;
        for (const TableError& error : CheckTableRules(m_Folder.path() / "tables"))
            all += error.ToString() + "\n";
        return all;
    }

    Testing::TempFolder m_Folder;
};

TEST_F(TableRulesTest, TheShippedTablesKeepEveryRule)
{
    EXPECT_TRUE(ExportTables(m_Folder.path() / "tables").errors.empty());
    EXPECT_EQ(Faults(), "");
}

TEST_F(TableRulesTest, EachBrokenRuleNamesItsFileRowAndCause)
{
    struct Case {
        std::string_view table, from, to, fault;
    };
    const Case cases[] = {
        {"building.csv", "70,CoinsFactory", "3,CoinsFactory", "building.csv:23:1: the UID 3 is not above 3"},
        {"building.csv", "\"0,4,0\",0,1020", "\"0,4,0\",38,1020", "building.csv:5:11: the pre-buildings form a cycle"},
        {"building.csv", "\"ItemCash,400000;", "\"ItemCash,3000000000;", "building.csv:16:20: the count 3000000000"},
        {"building.csv", "\"ItemCash,800\"", "\"ItemWood_01,800\"", "building.csv:9:20: ItemWood_01 is no currency"},
        {"building.csv", "\"ItemCash,250\"", "", "a free forklift factory never unlocks"},
        {"building.csv", ",ItemWoodBoard_01,ItemWoodBoard_02,", ",ItemWoodBoard_01,ItemWoodBoard_03,",
         "building.csv:14:7: no building that unlocks before this one gives ItemWoodBoard_03"},
        {"building.csv",
         "ItemWoodBoard_02,ItemWoodBoard_01_02,Pre_Factory_Board_01_02_1;Pre_Factory_Board_01_02_2;"
         "Pre_Factory_Board_01_02_3,\"0,4.5,0\",33,1036,2036,0,2,1,60,100",
         "ItemWoodBoard_02,ItemWoodBoard_01_02,Pre_Factory_Board_01_02_1;Pre_Factory_Board_01_02_2;"
         "Pre_Factory_Board_01_02_3,\"0,4.5,0\",33,1036,2036,0,2,1,60,40",
         "building.csv:14:18: a factory of two inputs needs room for its most porters with their largest bags (90)"},
        {"building_upgrade.csv", "102005,1020,1003,5,2,\"ItemCash,180\",,false\n", "",
         "group 1020, effect 1003: level 6 should be 5"},
        {"building_upgrade.csv", "202001,2020,1008,0,", "202001,2020,1008,3,", "level 1 should be 0"},
        {"building_upgrade.csv", "\"1003,4;1008,5\"", "\"1003,4;1008,16\"",
         "the condition 1008 at level 16 names no row of the level group 1020"},
        {"building_upgrade.csv", "103001,1030,1001,1,3,", "103001,1030,1001,1,12,",
         "a production cycle takes more than 0 and at most 10 seconds"},
        {"building_upgrade.csv", "107021,1070,1013,1,100,\"ItemCoins,200\"", "107021,1070,1013,1,100,\"ItemCoins,201\"",
         "effect 1013 of the coins factory needs the levels and costs of effect 1011"},
        {"item.csv", "Axe,false", "Axe,true", "item.csv:6:6: trucks may order only what a factory makes"},
        {"item.csv", "ui_icon_adticket,Pre_ItemGems_01", "ui_icon_adticket,Pre_AdTicket",
         "item.csv:5:4: \"Pre_AdTicket\" is none of the 15 item models"},
        {"role.csv", "Name_Role_Engineer_001,ui_head_engineer_001,ui_pic_engineer_001,1,2,",
         "Name_Role_Engineer_001,ui_head_engineer_001,ui_pic_engineer_001,1,1,",
         "role.csv:8:11: an engineer's quality"},
        {"role_upgrade.csv", "1102,11,2,2,", "1102,11,2,3,", "role_upgrade.csv:31:4: an engineer's step n has level n"},
        {"role_special_effect.csv", "20;21;22", "20;21;99", "there is no building 99"},
        {"building_pub.csv", "1,1,8000,", "1,1,8100,", "building_pub.csv:2:3: the three weights"},
        {"building_pub.csv", ",15,\"ItemCoins,2200\"", ",4,\"ItemCoins,2200\"",
         "building_pub.csv:3:12: the recruit counts"},
        {"task.csv", "\"ItemWood_01,10,30\"", "\"ItemWood_02,10,30\"",
         "task.csv:5:3: building 30 takes no ItemWood_02"},
        {"task.csv", "3,4,30,", "3,4,31,", "task.csv:4:3: building 31 cannot be unlocked before building 30"},
        {"task.csv", "3,4,30,", "3,4,99,", "task.csv:4:3: there is no building \"99\""},
        {"task.csv", "\"20,1003,2\"", "\"31,1003,2\"", "task.csv:8:3: building 31 is not open yet at this task"},
        {"task.csv", "11,4,31,", "11,4,32,", "task.csv:12:3: building 32 cannot be unlocked before building 21"},
        {"task.csv", "53,4,38,", "53,6,\"36,1\",", "the chain ends with building 38 still locked"},
        {"task.csv", "Task_ChopFirst", "Task_Nowhere", "task.csv:2:0: the language table has no key Task_Nowhere"},
        {"shop_good.csv", "vip,2,", "vipp,2,", "shop_good.csv:3:1: the first good of kind 2 is the VIP good \"vip\""},
        {"ad_placement.csv", "RewardCommon,Reward0", "RewardCommon,Reward9", "no usable ad unit serves the group"},
        {"const.csv", "TreeMaxHP,600", "TreeMaxHP,600.0", "TreeMaxHP is read as a whole number"},
        {"const.csv", "BigTruckChance,", "BigTruckChanceOld,", "the constant BigTruckChance needs a value"},
        {"language.csv", ",Taberna,Krog\n", ",Taberna,\n", "language.csv:55:14: Name_Pub has no sv text"},
        {"language.csv", "Fälle Bäume {0}/{1}", "Fälle Bäume {0}/{2}",
         "the text's placeholders differ from the English"},
        {"language.csv", "Fälle Bäume {0}/{1}", "Fälle Bäume { 0}/{1}", "a brace opens no placeholder"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.table) + ": " + std::string(test.to));
        std::filesystem::remove_all(m_Folder.path() / "tables");
        std::filesystem::copy(Testing::SourcePath("content/tables"), m_Folder.path() / "tables");
        ASSERT_TRUE(Edit(test.table, test.from, test.to));
        EXPECT_THAT(Faults(), HasSubstr(test.fault));
    }
}

} // namespace
} // namespace Pack
