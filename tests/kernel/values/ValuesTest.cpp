/*
 * Checks the basic values: object ids, typed lists, stored strings, digests and the reading of
 * numbers. A Var keeps the kind it was made with, a VarList holds Vars in order, and a
 * StringContainer stores bytes that are decoded when they are read by id. Most bad input gives a
 * neutral result such as 0, an empty text or an invalid id, and some of it is logged as well.
 */
#include "kernel/values/StringContainer.h"
#include "kernel/values/StringUtil.h"
#include "kernel/values/VarList.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace DruneEngine {
namespace {

using testing::ElementsAre;

struct Note : IUserData {};

// The text and one spare byte, since a range may not reach the end of its data.
int Store(StringContainer& strings, std::string_view text, EncodingType encoding = EncodingType::Default)
{
    Bytes data(text.begin(), text.end());
    data.push_back(0);
    return strings.Create(encoding, data, 0, static_cast<int>(text.size()));
}

TEST(ObjectIDTest, ReadsItsTextFormAndForgivesBadOnes)
{
    const std::pair<std::string_view, ObjectID> cases[] = {
        {"[3-1001]", {3, 1001}}, {"[7]", {7, 0}}, {"[x-5]", {0, 5}}, {"[4294967296-4294967295]", {0, 4294967295}},
        {"3-1001", {}},          {"abc", {}},     {"", {}},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(ObjectID(text), id) << text;
    EXPECT_EQ(ObjectID(3, 4294967295).ToString(), "[3-4294967295]");
    EXPECT_EQ(ObjectID(3, 1001).value(), (std::int64_t{1001} << 32) + 3);
    // Ids are ordered by their signed 64-bit value; a second part of 1 << 31 sets the sign bit, so
    // this id is negative and comes before 0.
    EXPECT_LT(ObjectID(0, 1u << 31), ObjectID(0, 0));
}

TEST(VarListTest, TheStaticTypePicksTheKind)
{
    // Neither type may turn silently into one of the integer kinds; the caller has to choose one
    // with a cast.
    static_assert(!std::constructible_from<Var, std::size_t> && !std::constructible_from<Var, VarType>);
    VarList list;
    list << true << 5 << std::int64_t{6} << 0.5f << 0.25 << "a" << std::string("b") << ObjectID(0, 2)
         << std::make_shared<Note>() << std::make_shared<Bytes>(3);

    std::vector<VarType> kinds;
    for (const Var& value : list.values())
        kinds.push_back(value.type());
    using enum VarType;
    EXPECT_THAT(kinds, ElementsAre(Bool, Int32, Int64, Float, Double, String, String, Object, UserData, Binary));
    // User data and binary have no text, so each leaves just its semicolon.
    EXPECT_EQ(list.ToString(), "True;5;6;0.5;0.25;a;b;[0-2];;;");
}

TEST(VarListTest, ReadsNeverConvertAndNeverLeaveTheList)
{
    const VarList list{5, std::int64_t{6}, 0.5f};
    // Even a wider integer kind isn't filled from a narrower one: the 5 is an Int32 and reads as 0
    // here.
    EXPECT_EQ(list.GetInt64(0), 0);
    EXPECT_FALSE(list.GetBool(0));
    EXPECT_EQ(list.GetString(0), "");
    EXPECT_EQ(list.GetInt32(1), 0);
    EXPECT_TRUE(list.GetObject(1).isZero());
    EXPECT_EQ(list.GetDouble(2), 0);
    EXPECT_TRUE(list.GetVar(-1).isZero());
    EXPECT_TRUE(list.GetVar(3).isZero());
}

TEST(VarListTest, RefusesBadPositionsAndReportsBadAppends)
{
    Testing::LogCapture log;
    VarList list{1};
    // The position right after the last value is allowed and appends. With two values then in the
    // list, 3 is too far for Insert and 2 for RemoveAt.
    EXPECT_TRUE(list.Insert(1, 2));
    EXPECT_FALSE(list.Insert(3, 9));
    EXPECT_THROW(list.RemoveAt(2), std::out_of_range);

    // All three are reported but still carried out: the list doubles to 1;2;1;2, and each null
    // pointer adds an empty value.
    list << list << static_cast<const char*>(nullptr) << BinaryPtr();
    EXPECT_EQ(list.ToString(), "1;2;1;2;;;");
    EXPECT_THAT(log.errors(), ElementsAre("[VarList:AddVarList]VarList want to add self, please check it.",
                                          "[VarList:AddString]string is null.", "[VarList:AddBinary]binary is null."));
}

TEST(VarListTest, TemporaryListsStayPutUntilTheFrameEndsAndComeBackEmpty)
{
    auto note = std::make_shared<Note>();
    std::vector<VarList*> lists;
    // Appending returns the list itself, so its address can be kept. Each list holds two values
    // and one share of the note.
    for (int i = 0; i < 200; ++i)
        lists.push_back(&(VarList::AllocAutoVarList() << i << note));
    for (int i = 0; i < 19; ++i)
        *lists[0] << i; // Now too long to be kept.
    const VarList kept = lists[1]->Clone();
    EXPECT_EQ(lists[1]->GetInt32(0), 1);

    VarList::AutoRelease();
    // The two owners left are `note` and the cloned list. All the temporary lists gave up their
    // share, the overlong one with 2 + 19 = 21 values included.
    EXPECT_EQ(note.use_count(), 2);
    EXPECT_EQ(kept.GetInt32(0), 1);
    VarList& reused = VarList::AllocAutoVarList();
    // The next list handed out is one of the old ones, now empty, so a pointer kept from before
    // the release must not be used any more.
    EXPECT_EQ(&reused, lists[20]);
    EXPECT_EQ(reused.count(), 0);
}

TEST(StringContainerTest, DecodesEachEncodingAndComparesByBytes)
{
    using namespace std::string_view_literals;
    Testing::LogCapture log;
    const auto strings = std::make_shared<StringContainer>(0);
    const auto others = std::make_shared<StringContainer>(0);
    const Var oak(strings, Store(*strings, "oak"));

    // Two bytes for each character, low byte first: 0x28 0x67 is U+6728. The sv suffix keeps the
    // zero byte, at which a plain C string would end.
    EXPECT_EQ((*strings)[Store(*strings, "a\0\x28\x67"sv, EncodingType::Unicode)], "a木");
    // Storing accepts the unknown encoding; it is the read that reports it and gives an empty
    // text.
    EXPECT_EQ((*strings)[Store(*strings, "x", EncodingType{7})], "");
    EXPECT_THAT(log.errors(), ElementsAre("[StringContainer:this[]]invalid encoding type 7"));

    EXPECT_TRUE(oak.StringEquals("oak"));
    EXPECT_TRUE(oak.StringEquals(Var(strings, Store(*strings, "oak"))));
    EXPECT_FALSE(oak.StringEquals(Var(strings, Store(*strings, "ash"))));
    // The same bytes in another container don't count as equal, unlike the plain text "oak" above.
    EXPECT_FALSE(oak.StringEquals(Var(others, Store(*others, "oak"))));
    // A number has no text and is compared as an empty one.
    EXPECT_TRUE(Var("").StringEquals(5));
}

TEST(StringContainerTest, AFullStoreRefusesUnlessItMayReuseOrGrow)
{
    StringContainer strings(100);
    EXPECT_EQ(strings.Create(Bytes{1, 2, 3}, 1, 2), StringContainer::INVALID_ID);
    // Asked for 100, the store takes a text of 255 bytes but not one of 256.
    EXPECT_EQ(Store(strings, std::string(256, 'a')), StringContainer::INVALID_ID);
    const int id = Store(strings, std::string(255, 'a'));
    EXPECT_EQ(strings[id].size(), 255u);

    strings.Release(id);
    EXPECT_EQ(strings[id], "");
    // The released place isn't given out again until reuse is allowed; then "oak" gets the old id.
    EXPECT_EQ(Store(strings, "oak"), StringContainer::INVALID_ID);
    strings.SetCanReuse(true);
    EXPECT_EQ(Store(strings, "oak"), id);

    strings.SetCanExpand(true);
    EXPECT_EQ(strings[Store(strings, "birch")], "birch");
    // The store has grown to fit "birch", and the earlier id must still lead to its text.
    EXPECT_EQ(strings[id], "oak");
    EXPECT_EQ(strings.capacity(), 512);
    EXPECT_EQ(StringContainer::TrimLength(1048577), 1048577);
}

TEST(StringUtilTest, DigestsTextsAndWholeFiles)
{
    const Testing::TempFolder folder;
    const std::string large(40000, 'x');
    EXPECT_EQ(StringUtil::BytesToString(Bytes{10, 255}), "0AFF");
    EXPECT_EQ(StringUtil::GetMD5String("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The file must give the same digest as its text in memory. A missing file and a folder give
    // an empty text instead of an error.
    EXPECT_EQ(StringUtil::GetMD5File(folder.Write("large", large)), StringUtil::GetMD5String(large));
    EXPECT_EQ(StringUtil::GetMD5File(folder.path() / "missing"), "");
    EXPECT_EQ(StringUtil::GetMD5File(folder.path()), "");
}

TEST(StringUtilTest, WhatIsNoNumberReadsAsZero)
{
    EXPECT_EQ(StringUtil::StringToInt(" -7 "), -7);
    // One more than an int holds gives 0 here, not the nearest value as in PropListText::Read.
    EXPECT_EQ(StringUtil::StringToInt("2147483648"), 0);
    EXPECT_EQ(StringUtil::StringToLong("2147483648"), 2147483648);
    // The comma is skipped: 1234.5 times 10 is 12345.
    EXPECT_EQ(StringUtil::StringToDouble("1,234.5e1"), 12345);
    // 1e99 is a valid number but too large for a float, so it reads as 0, like "nan" and "-inf".
    for (const char* text : {"", "12x", "1e99", "nan", "-inf"})
        EXPECT_EQ(StringUtil::StringToFloat(text), 0) << text;
}

} // namespace
} // namespace DruneEngine
