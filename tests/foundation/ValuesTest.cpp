/*
 * Pins how the value helpers treat edge cases: text that is no number, missing arguments, amounts
 * just below a unit and characters that do not fit. ParamReader computes a number from whatever
 * characters it meets, while the parsing functions give 0 unless the whole text is a number that
 * fits. The argument queries differ in which kinds they accept and in when they fall back to the
 * caller's default. The random draws share one seed, so the order of those calls matters.
 */
#include "foundation/math/RandomHelper.h"
#include "foundation/text/Amounts.h"
#include "foundation/text/HelperExtend.h"
#include "foundation/text/LongToShortHelper.h"
#include "foundation/text/TextHelper.h"
#include "foundation/values/ArgQueries.h"
#include "foundation/values/Parsing.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using namespace Helper;

enum class Tool { Axe, Saw };

TEST(ParamReaderTest, ReadsTokensWithoutValidatingThem)
{
    ParamReader reader("10, -20|2.25:x;1a,2147483648");
    EXPECT_EQ(reader.Count(), 6);
    EXPECT_EQ(reader.ReadInt(), 10);
    EXPECT_EQ(reader.ReadInt(), -20);
    EXPECT_FLOAT_EQ(reader.ReadFloat(), 2.25f);
    EXPECT_EQ(reader.ReadString(), "x");
    // The letter is treated as a digit: 1 * 10 + ('a' - '0') = 10 + 49 = 59.
    EXPECT_EQ(reader.ReadInt(), 59);
    // One more than the largest int wraps round to the smallest.
    EXPECT_EQ(reader.ReadInt(), INT32_MIN);
    EXPECT_FALSE(reader.HasData());
    EXPECT_EQ(reader.ReadInt(), 0);

    reader.SetStr("a,,b");
    // The empty token between the commas is dropped, so only positions 0 and 1 exist.
    EXPECT_TRUE(reader.SkipTo(1));
    EXPECT_FALSE(reader.SkipTo(2));
}

TEST(ParsingTest, OnlyAWholeNumberParses)
{
    EXPECT_EQ(ToInt(" +42 "), 42);
    for (const char* bad : {"", "abc", "4x", "2147483648"})
        EXPECT_EQ(ToInt(bad), 0) << bad;
    EXPECT_TRUE(ToBool("1") && ToBool("TRUE"));
    EXPECT_FALSE(ToBool("-1") || ToBool("yes"));
    EXPECT_EQ(ToVector3("1,2"), glm::vec3(1, 2, 0));
}

TEST(ParsingTest, CostListsKeepCountsBeyond32Bits)
{
    // The list starts with an old entry to show that the call replaces the contents. The empty
    // entry between the two bars is skipped.
    std::vector<ItemGroup> costs{{"stale", 1}};
    ToListItemGroup("ItemCash,3000000000||ItemGems,5", costs, "|", ",");
    EXPECT_EQ(costs, (std::vector<ItemGroup>{{"ItemCash", 3'000'000'000}, {"ItemGems", 5}}));
}

TEST(ArgQueriesTest, EachQueryAcceptsOnlyItsOwnKinds)
{
    const Args args{"x", 2.5, Tool::Saw, std::int64_t{0}, 0, "Saw"};
    // A string is an accepted kind here and is parsed, which gives 0 for x. The default of 7 is
    // not used.
    EXPECT_EQ(QueryIntArgs(args, 0, 7), 0);
    // The argument is a double, not a float, so it is refused and the default comes back.
    EXPECT_EQ(QueryFloatArgs(args, 1, 7), 7);
    EXPECT_EQ(QueryIntArgs(args, 2, 7), 1);
    EXPECT_EQ(QueryInt64Args(args, 2, 7), 7);
    // A 64-bit zero is not taken as a bool and leaves the default true, while the int zero after
    // it reads as false.
    EXPECT_TRUE(QueryBoolArgs(args, 3, true));
    EXPECT_FALSE(QueryBoolArgs(args, 4, true));
    EXPECT_EQ(QueryEnumArgs<Tool>(args, 5), Tool::Saw);
    EXPECT_EQ(QueryIntArgs(args, 6, 7), 7);
}

TEST(ArgQueriesTest, APanelIdIsANumberOrAPanelsName)
{
    SetPanelNameLookup([](std::string_view name) { return name == "Shop:Goods" ? UIID{40} : UIID::NONE; });
    // Only the low 32 bits make the id, so the 5 above them is dropped and 27 remains.
    constexpr std::int64_t HighBitsAndRolePanel = (std::int64_t{5} << 32) | 27;
    const Args args{UIID::ShopPanel, Tool::Saw, 20, HighBitsAndRolePanel, "Shop:Goods", "MainPanel", 2.0f,
                    std::int16_t{3}, nullptr};
    EXPECT_EQ(QueryUIIDArgs(args, 0), UIID::ShopPanel);
    EXPECT_EQ(QueryUIIDArgs(args, 1), UIID{1});
    EXPECT_EQ(QueryUIIDArgs(args, 2), UIID::EngineerPanel);
    EXPECT_EQ(QueryUIIDArgs(args, 3), UIID::RolePanel);
    EXPECT_EQ(QueryUIIDArgs(args, 4), UIID{40});
    // The names the installed table does not know are unknown, member names included.
    EXPECT_EQ(QueryUIIDArgs(args, 5, UIID::GMPanel), UIID::NONE);
    // A value of the wrong kind gives NONE. The default is kept for positions that do not exist,
    // such as 9 and -1 below.
    for (const int otherKind : {6, 7, 8})
        EXPECT_EQ(QueryUIIDArgs(args, otherKind, UIID::GMPanel), UIID::NONE) << otherKind;
    EXPECT_EQ(QueryUIIDArgs(args, 9, UIID::GMPanel), UIID::GMPanel);
    EXPECT_EQ(QueryUIIDArgs(args, -1, UIID::GMPanel), UIID::GMPanel);
}

TEST(AmountsTest, DecimalsAreCutExactly)
{
    // Digits past the second decimal are cut, not rounded, and trailing zeros go: 1009 is 1.00 and
    // becomes 1K, 1999 stays below 2K. Negative amounts are not shortened.
    const std::map<std::int64_t, std::string> shortForms{{-5000, "-5000"},    {999, "999"},           {1009, "1K"},
                                                         {1050, "1.05K"},     {1500, "1.5K"},         {1999, "1.99K"},
                                                         {999999, "999.99K"}, {INT64_MAX, "9223.37Q"}};
    for (const auto& [amount, text] : shortForms)
        EXPECT_EQ(LongToShortHelper::Long2ShortStr(amount), text);

    // Returns the key itself, so the expected text shows which unit name was asked for.
    const auto unit = [](std::string_view key) { return std::string(key); };
    EXPECT_EQ(FormatAmount(1150, true, true, unit), "1.15k");
    EXPECT_EQ(FormatAmount(123456, true, true, unit), "123k");
    // With the first flag off the unit is ten thousand: 123456 / 10000 = 12.3456, cut to 12.3.
    EXPECT_EQ(FormatAmount(123456, false, true, unit), "12.3UI_Common_Wan");
    EXPECT_EQ(FormatAmount(123456, true, false, unit), "123,456");
    EXPECT_EQ(GetByteSizeStr(1048576), "1,024.00KB");
    EXPECT_EQ(BigIntHelper::Convert2CurrencyFormat("1234567"), "1,234,567");
}

TEST(TextTest, CutsNeverSplitACharacter)
{
    // Each of these characters counts as two, so two fit into 5 and a third would need 6. The dots
    // are not counted against the limit.
    EXPECT_EQ(SubString("木材加工厂", 5), "木材...");
    EXPECT_EQ(SubString("a🌲b", 4), "a...");
    EXPECT_EQ(SubString("fits", 4), "fits");
}

TEST(TextTest, ABrokenFormatIsLoggedAndShownAsItIs)
{
    Testing::LogCapture log;
    // Two placeholders but one argument: the format text comes back unfilled.
    EXPECT_EQ(HelperExtend::SafeFormat("{0} of {1}", 3), "{0} of {1}");
    EXPECT_EQ(log.Count("[HelperExtend:SafeFormat]"), 1);
}

TEST(RandomHelperTest, DrawsFollowTheSeed)
{
    EXPECT_EQ(RandomHelper::Range(0, 10), 1);
    EXPECT_EQ(RandomHelper::Range(0, 360, 0), RandomHelper::Range(0, 360, 0));
    EXPECT_EQ(RandomHelper::seed(), 9'165'414);
    // Reversed bounds give the lower argument, yet the draw still moves the seed, as the next
    // check shows.
    EXPECT_EQ(RandomHelper::Range(7, 3), 7);
    EXPECT_NE(RandomHelper::seed(), 9'165'414);
}

} // namespace
} // namespace Brell
