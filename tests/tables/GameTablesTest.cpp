/*
 * Pins down what the lookups of the game tables answer for small hand-made rows. LoadRows fills a
 * table from a list of columns and rows, and the tests then query its static functions. The tables
 * are shared statics, so a test that needs an empty table relies on the reset after each test in
 * main.cpp. Some answers draw on a second table, which the test loads as well, before or after the
 * first.
 */
#include "tables/format/TableWriter.h"
#include "tables/game/PropHelper.h"
#include "tables/game/TDAdConfig.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRemoteConfig.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/game/TDShopGood.h"
#include "tables/game/TDTask.h"
#include "tables/support/LoadRows.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using Testing::LoadRows;
using testing::Pointee;

TEST(GameTablesTest, ADefaultStandsOnlyForAMissingRow)
{
    // Nothing is loaded yet, so the default is the answer.
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::TreeMaxHP, 600), 600);
    // The rows hold one odd case each: a fraction, a name in the wrong case, the name Max, which
    // must not be found, and a vector with two of its three numbers.
    LoadRows(
        TDConstTable::metaData(), {"ID", "Value"},
        {{"TreeMaxHP", "750"}, {"TrunkMaxGems", "1.5"}, {"cashboxtimes", "9"}, {"Max", "1"}, {"CashBoxCD", "1,2"}});
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::TreeMaxHP, 600), 750);
    EXPECT_EQ(TDConstTable::QueryFloat(ConstType::TrunkMaxGems, 200), 1.5f);
    // The row exists, so its text counts even though "1.5" is no whole number: the answer is 0 and
    // not the default of 200. The misspelt "cashboxtimes" on the next line counts as missing and
    // gives the default.
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::TrunkMaxGems, 200), 0);
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::CashBoxTimes, 50), 50);
    EXPECT_EQ(TDConstTable::QueryVector3(ConstType::CashBoxCD, {}), glm::vec3(1, 2, 0));
    EXPECT_EQ(TDConstTable::GetData(ConstType::Max), nullptr);

    LoadRows(TDRemoteConfigTable::metaData(), {"Id", "Value"}, {{"blank", ""}});
    // An empty value is still a row and reads as 0; the default of 5 is left to the absent key.
    EXPECT_EQ(TDRemoteConfigTable::QueryInt("blank", 5), 0);
    EXPECT_EQ(TDRemoteConfigTable::QueryInt("absent", 5), 5);
}

TEST(GameTablesTest, ATableWhoseReadFailsHalfwayAnswersNothing)
{
    // A good load comes first, so that the end of the test can tell an emptied table from one that
    // kept its old rows.
    LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"TreeMaxHP", "750"}});
    ASSERT_EQ(TDConstTable::QueryInt(ConstType::TreeMaxHP, 600), 750);

    // The second row's value claims to be a number in a column of texts: the first row is read, then the read fails.
    TableWriter writer({{"ID", "string"}, {"Value", "string"}});
    writer.AddRow(std::vector<FieldData>{"TreeMaxHP", "800"});
    writer.AddRow(std::vector<FieldData>{"TrunkMaxGems", "BROKEN"});
    std::vector<std::uint8_t> file = writer.bytes();
    const std::string_view broken = "BROKEN";
    const auto text = std::ranges::search(file, broken);
    // Without a match the write below would hit the last bytes of the file instead of the cell's
    // kind.
    ASSERT_FALSE(text.empty());
    constexpr std::ptrdiff_t KindAndLengthBytes = 2;
    *(text.begin() - KindAndLengthBytes) = static_cast<std::uint8_t>(CellKind::INT1TYPE);

    const TDTableMetaData table = TDConstTable::metaData();
    // The steps are called by hand so that the exception from the parse can be seen here. The last
    // step still runs after it, and must leave neither the old 750 nor the 800 that was read
    // before the failure.
    table.onPreParse();
    EXPECT_ANY_THROW(table.onParse(std::move(file), table.tableName));
    table.onPostParse();
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::TreeMaxHP, 600), 600);
    EXPECT_EQ(TDConstTable::GetData("TreeMaxHP"), nullptr);
    EXPECT_THAT(TDConstTable::dataList(), testing::IsEmpty());
}

TEST(GameTablesTest, TextsAreRepairedButTagsKeepTheirSpaces)
{
    // Each pair is the stored text and the shown one. A backslash followed by n becomes a line
    // break. Spaces before the first tag and after the last become U+00A0, while those inside a
    // tag and between two tags stay plain. In the last case a line break splits the tag, and its
    // inner space is replaced too.
    const std::pair<std::string, std::string> cases[] = {
        {"Hello\\nWorld", "Hello\nWorld"},
        {"go <a href=x>on", "go\u00A0<a href=x>on"},
        {"x <quad a/> y <quad b/> z", "x\u00A0<quad a/> y <quad b/>\u00A0z"},
        {"<quad a\\n/> z", "<quad\u00A0a\n/>\u00A0z"},
    };
    for (const auto& [stored, shown] : cases) {
        LoadRows(TDLanguageTable::metaData(), {"Id", "Content"}, {{"Key", stored}});
        EXPECT_EQ(TDLanguageTable::Get("Key"), shown);
    }
    // No such row exists, so the key comes back as it is, without the 1 put in for {0}.
    EXPECT_EQ(HelperExtend::ToLanguageF("No{0}Row", 1), "No{0}Row");
}

TEST(GameTablesTest, ABuildingHasAModelPerStarAndAListOfCosts)
{
    LoadRows(TDBuildingTable::metaData(), {"UID", "StarPrefabNames", "UnlockCost"},
             {{4, "a;b;c", "ItemCash,10;ItemGems,2"}});
    const TDBuilding& building = *TDBuildingTable::GetData(4);
    // An index outside the list is moved to its nearest end: -1 gives the first name and 7 the
    // last of three.
    EXPECT_EQ(building.GetModePrefabName(-1), "a");
    EXPECT_EQ(building.GetModePrefabName(1), "b");
    EXPECT_EQ(building.GetModePrefabName(7), "c");
    EXPECT_THAT(building.costItemList(), ElementsAre(ItemGroup{"ItemCash", 10}, ItemGroup{"ItemGems", 2}));
}

TEST(GameTablesTest, AnUpgradeIsFoundByGroupEffectAndLevelAndTheFirstRowCounts)
{
    // Rows 12 and 13 share group, effect and level, so the earlier one must win. The row with UID
    // 0 must not be found, and the trailing "9" in UpgradeLim has no second number and is dropped.
    LoadRows(TDBuildingUpgradeTable::metaData(), {"UID", "GroupID", "UpgradeType", "UpgradeLevel", "UpgradeLim"},
             {{11, 5, 1004, 3, "1001,3;1002,5;9"}, {12, 5, 1001, 1, ""}, {13, 5, 1001, 1, ""}, {0, 5, 1001, 2, ""}});
    EXPECT_EQ(TDBuildingUpgradeTable::GetData(5, 1001, 1)->uID(), 12);
    EXPECT_EQ(TDBuildingUpgradeTable::GetData(5, 1001, 2), nullptr);
    EXPECT_EQ(TDBuildingUpgradeTable::GetUpgradeStarMaxLevel(5), 3);
    EXPECT_THAT(TDBuildingUpgradeTable::GetData(11)->starLimitDataList(),
                ElementsAre(FieldsAre(1001, 3), FieldsAre(1002, 5)));
    // The list starts with a stray 1 to show that the call empties it. The types then come once
    // each, in the order of their first rows.
    std::vector<int> types = {1};
    TDBuildingUpgradeTable::GetUpgradeTypeData(5, types);
    EXPECT_THAT(types, ElementsAre(1004, 1001));
}

TEST(GameTablesTest, PubProgressCountsFromThePreviousLevelAndIsZeroWithoutARow)
{
    LoadRows(TDBuildingPubTable::metaData(), {"UID", "PubLv", "RecruitTimes"}, {{7, 1, 10}, {8, 2, 30}});
    // Each case is level, recruits, progress made and progress needed. Level 2 starts at the 10 of
    // level 1, so 25 recruits give 25 - 10 = 15 made of 30 - 10 = 20 needed. With 5 recruits the
    // difference would be -5 and is held at 0.
    const std::array<int, 4> cases[] = {{1, 7, 7, 10}, {2, 25, 15, 20}, {2, 5, 0, 20}, {3, 40, 0, 0}};
    for (const auto& [level, recruits, made, needed] : cases) {
        // Starting from -1 shows that zeros are written, and not just left over, when the level
        // has no row.
        std::pair progress(-1, -1);
        TDBuildingPubTable::GetExpByCntAndLv(level, recruits, progress.first, progress.second);
        EXPECT_EQ(progress, std::pair(made, needed)) << "level " << level;
    }
}

TEST(GameTablesTest, ASpecialEffectHoldsFromItsLevelOnAndDescribesItsValues)
{
    // The description needs three tables: the show type of each property, the text with its
    // places, and the effect itself. Show type 2 turns 125 into +1.25%, and type 1 turns 12345
    // into 12.34K.
    LoadRows(TDPropTable::metaData(), {"ID", "ShowType"}, {{1002, 2}, {1008, 1}});
    LoadRows(TDLanguageTable::metaData(), {"Id", "Content"}, {{"Des", "{0}/{1}"}});
    LoadRows(TDRoleSpecialEffectTable::metaData(), {"SID", "GroupID", "Level", "BuildingId", "Props", "Des"},
             {{1, 3, 10, "", "", ""}, {2, 3, 5, "4|6", "1002,125;1008,12345", "Des"}});

    EXPECT_EQ(TDRoleSpecialEffectTable::GetData(3, 4), nullptr);
    // Level 10 has its own row, whose empty building list matches no building, not even 0. Level 9
    // falls back to the row of level 5, and level 4 lies below the lowest row.
    EXPECT_FALSE(TDRoleSpecialEffectTable::GetData(3, 10)->IsActiveEffect(0));
    const TDRoleSpecialEffect& effect = *TDRoleSpecialEffectTable::GetData(3, 9);
    EXPECT_TRUE(effect.IsActiveEffect(6));
    EXPECT_EQ(effect.GetPropDes(), "+1.25%/12.34K");
    EXPECT_THAT(TDRoleSpecialEffectTable::GetAllLvData(3), Pointee(ElementsAre(5, 10)));
}

TEST(GameTablesTest, TwoLevelsOfEffectsMergeIntoRows)
{
    std::vector<PropData> rows;
    // The first text gives the old values and the second the new ones. 1001 is in both and goes
    // from 500 to 800; 1002 is new and starts at 0; the lone 7 has no value and is left out.
    PropHelper::GetPropAddInfo("1001,500;7", "1002,200;1001,800", rows);
    EXPECT_THAT(rows, ElementsAre(PropData{1001, 500, 800}, PropData{1002, 0, 200}));
}

TEST(GameTablesTest, RolesAreListedByKindAndTheirStepsByLevel)
{
    LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type"}, {{"Ann", 3}, {"Bo", 2}, {"Cy", 3}});
    EXPECT_THAT(TDRoleTable::GetConfigDataByType(RoleType::Porter), Pointee(ElementsAre("Ann", "Cy")));
    // There is a single Lumberjack, so the random choice has one possible result. A kind without
    // roles gives an empty name.
    EXPECT_EQ(TDRoleTable::RandomID(RoleType::Lumberjack), "Bo");
    EXPECT_EQ(TDRoleTable::RandomID(RoleType::Truck), "");

    LoadRows(TDRoleUpgradeTable::metaData(), {"UID", "GroupID", "Step", "Level"},
             {{7, 1, 1, 1}, {8, 1, 2, 2}, {9, 1, 3, 2}});
    // A step below the first gives the first row, but one past the last gives none. With a bool as
    // second argument the first one is a UID and not a group.
    EXPECT_EQ(TDRoleUpgradeTable::GetData(1, -3)->uID(), 7);
    EXPECT_EQ(TDRoleUpgradeTable::GetData(1, 4), nullptr);
    EXPECT_EQ(TDRoleUpgradeTable::GetData(9, false)->step(), 3);
    // The list holds the steps that belong to level 2, not the UIDs of their rows.
    EXPECT_THAT(TDRoleUpgradeTable::GetAllLevelData(1, 2), Pointee(ElementsAre(2, 3)));
}

TEST(GameTablesTest, AFreeGoodTakesItsAmountFromTheConstants)
{
    LoadRows(TDShopGoodTable::metaData(), {"ProductID", "IAPType", "GroupId", "RewardParam"},
             {{"free", 10, 4, 1}, {"gems", 4, 2, 80}});
    EXPECT_EQ(TDShopGoodTable::GetData("gems")->rewardParamValue(), 80);
    // No constants are loaded yet, so the free good falls back to 50, not to its own RewardParam
    // of 1. The constants come after the shop table, which shows that the amount is looked up on
    // each call; it is the first number of "35;3;300".
    EXPECT_EQ(TDShopGoodTable::GetData("free")->rewardParamValue(), 50);
    LoadRows(TDConstTable::metaData(), {"ID", "Value"}, {{"DailyFreeCash", "35;3;300"}});
    EXPECT_EQ(TDShopGoodTable::GetData("free")->rewardParamValue(), 35);
    EXPECT_THAT(TDShopGoodTable::GetIdListByIAP(IAPType::BuyGem), Pointee(ElementsAre("gems")));
}

// The number only makes distinct types. Parse appends, so a target parsed twice would read "33"
// instead of "3".
template <int Kind>
struct Target : ITaskTarget {
    void Parse(std::string_view target) override { text += target; }
    std::string text;
};

TEST(GameTablesTest, ATaskParsesItsTargetOnceAndMayHaveNoReward)
{
    LoadRows(TDTaskTable::metaData(), {"ID", "Target", "Reward"}, {{9, "3", "ItemCash,5"}, {2, "", ""}});
    // The list keeps the order of the rows, so UID 9 comes before 2.
    const TDTask& first = *TDTaskTable::dataList().at(0);
    EXPECT_EQ(first.rewardItem(), (ItemGroup{"ItemCash", 5}));
    EXPECT_FALSE(TDTaskTable::GetData(2)->rewardItem());
    first.GetTarget<Target<1>>();
    EXPECT_EQ(first.GetTarget<Target<1>>()->text, "3");
    // The task already holds a Target<1>, so asking it for another type gives null.
    EXPECT_EQ(first.GetTarget<Target<2>>(), nullptr);
}

TEST(GameTablesTest, ItemsAndAdUnitsAreFoundByExactName)
{
    LoadRows(TDItemTable::metaData(), {"ConfigID", "Name"}, {{"ItemCash", "Name_Cash"}});
    EXPECT_EQ(TDItemTable::GetItemName("ItemCash"), "Name_Cash");
    EXPECT_EQ(TDItemTable::GetItemName("itemcash"), "");

    LoadRows(TDAdConfigTable::metaData(), {"Id", "AdGroup"}, {{"b", "Reward"}, {"c", "reward"}, {"a", "Reward"}});
    std::vector<const TDAdConfig*> units;
    TDAdConfigTable::GetAdDataByGroupName("Reward", units);
    // The group name is matched by case as well, and the units keep the order of their rows, b
    // before a.
    EXPECT_THAT(units, ElementsAre(TDAdConfigTable::GetData("b"), TDAdConfigTable::GetData("a")));
}

} // namespace
} // namespace Brell
