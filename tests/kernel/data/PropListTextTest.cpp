/*
 * Checks the text form of properties and records in both directions. Entries are split by '|' and
 * their fields by ','; a property is its name, the number of its kind and its value, while a
 * record starts with '@' and splits its kinds and cells by '^'. Read fills m_Props and m_Records
 * from such a text and may run hooks on the way, and Write builds the text again for the names it
 * is given.
 */
#include "kernel/data/PropListText.h"

#include "kernel/data/DataFixture.h"

#include <limits>

namespace DruneEngine {
namespace {

using testing::Contains;
using testing::ElementsAre;

class PropListTextTest : public DataFixture {
protected:
    std::string Write(const VarList& names) const { return PropListText::Write(m_Props, m_Records, names, ',', '|'); }
    void Read(std::string_view text) { PropListText::Read(m_Props, m_Records, text, ',', '|'); }
};

TEST_F(PropListTextTest, ASavedTextReadsIntoItsValuesAndWritesBackUnchanged)
{
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so it would come back changed if it
    // passed through one. 4294967296 is 1 << 32, the value of ObjectID(0, 1). The cells of "@bag"
    // fill rows of three: A, 10, -1 and then an empty text, 20, 0. The '^' in "Name" is plain
    // text, since a property's value isn't split there.
    const std::string saved = "Open,1,True|Level,2,-5|Coins,3,9007199254740993|X,4,0.1|Time,5,2.5|Name,6,木 a^b|"
                              "Boss,8,4294967296|@bag,6^3^8,A^10^-1^^20^0";
    Read(saved);
    EXPECT_TRUE(m_Props.GetBool("Open"));
    EXPECT_EQ(m_Props.GetObjectID("Boss"), ObjectID(0, 1));
    EXPECT_EQ(m_Records.FindRecord("bag")->GetInt64(1, 1), 20);
    EXPECT_EQ(Write({"Open", "Level", "Coins", "X", "Time", "Name", "Boss", "@bag"}), saved);
}

TEST_F(PropListTextTest, FractionsComeBackExactly)
{
    using Float = std::numeric_limits<float>;
    using Double = std::numeric_limits<double>;
    const VarList numbers{1.0f / 3,          -1234567.9f, 1e-7f,  Float::max(),  Float::denorm_min(),
                          Float::infinity(), 0.1 + 0.2,   1.5e21, Double::max(), -Double::infinity()};
    for (const Var& number : numbers.values()) {
        m_Props.SetProp("X", number);
        const std::string text = Write({"X"});
        // Without this the old value would still be there, and the check would pass even if Read
        // did nothing.
        m_Props.Clear();
        Read(text);
        EXPECT_TRUE(m_Props.GetProp("X").ReadsAs(number)) << text;
    }
}

TEST_F(PropListTextTest, WhatIsMissingOrEmptyIsLeftOutAndWhatHasNoTextIsReported)
{
    m_Props.SetInt("A", 1);
    m_Props.SetInt("Neutral", 0);
    m_Props.SetBinary("Bytes", std::make_shared<Bytes>(1));
    AddRecord("empty", {VarType::Int32});
    AddRecord("flags", {VarType::Bool, VarType::Int32})->AddRow(VarList{true, 3});

    // "Neutral" was set to 0 and so has nothing to write. "Bytes" and the Bool cell of "@flags"
    // keep their place with an empty value and one log line each. The last '|' stays because
    // "@missing", the last name, adds nothing after it.
    EXPECT_EQ(Write({"Neutral", "A", "@empty", "Bytes", "@flags", "@missing"}), "A,2,1|Bytes,10,|@flags,1^2,^3|");
    EXPECT_THAT(m_Log.lines(), ElementsAre("[Kernel:SerializeProp]can't serialize prop Bytes type Binary",
                                           "[Kernel:GetPropListSerialized]invalid rec var type Bool"));
}

TEST_F(PropListTextTest, DamagedEntriesCostOnlyThemselves)
{
    m_Props.SetInt("Huge", 1);
    // An entry with too few fields, an unreadable kind or binary data is skipped. "Yes" ignores
    // case, but "One" holds a 1, which doesn't read as true. Kind 258 is taken as 2 (258 - 256),
    // and "Cut" ends at the next comma. "@odd" has two columns and three cells, so 1 and x make a
    // row and the 3 is dropped.
    Read("||Short,2|Kind,x,1|Bytes,10,|Huge,2,99999999999|Yes,1,tRUE|One,1,1|Wrapped,258,4|Cut,7,a,b|@odd,2^2,1^x^3|");

    VarList names;
    m_Props.GetPropList(names);
    // "One" is listed although it is false; Write below leaves it out as neutral.
    EXPECT_EQ(names.ToString(), "Huge;Yes;One;Wrapped;Cut;");
    names << "@odd";
    // A whole number beyond its kind is the nearest that the kind holds, not 0; other text still reads as 0.
    EXPECT_EQ(Write(names), "Huge,2,2147483647|Yes,1,True|Wrapped,2,4|Cut,6,a|@odd,2^2,1^0");
    EXPECT_THAT(m_Log.lines(),
                Contains("[Kernel:SetPropListSerialized]99999999999 is beyond what a 32-bit value holds; "
                         "2147483647 is taken."));
}

TEST_F(PropListTextTest, WholeNumbersBeyondTheirKindAreTheNearestItHolds)
{
    AddRecord("Currency_Rec", {VarType::String, VarType::Int64});
    Read("Low,2,-3000000000|High,3,100000000000000000000000|@Currency_Rec,6^3,ItemCash^100000000000000000000000^"
         "ItemCoins^-100000000000000000000000^ItemGems^12x");
    EXPECT_EQ(m_Props.GetProp("Low").intValue(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(m_Props.GetProp("High").longValue(), std::numeric_limits<std::int64_t>::max());
    const RecordPtr balances = m_Records.FindRecord("Currency_Rec");
    ASSERT_EQ(balances->rowCount(), 3);
    EXPECT_EQ(balances->GetInt64(0, 1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(balances->GetInt64(1, 1), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(balances->GetInt64(2, 1), 0);
    // Low, High, ItemCash and ItemCoins are reported; "12x" is no number at all and turns into 0
    // without this message.
    EXPECT_EQ(m_Log.Count("is beyond what a"), 4);
}

TEST_F(PropListTextTest, AnExistingRecordIsEmptiedAndTakesOnlyRowsThatFit)
{
    const auto bag = AddRecord("bag", {VarType::String, VarType::Int32});
    bag->AddRow(VarList{"Old", 1});
    m_Records.AddRecHook("bag", RecordHook());

    // The first text fits and replaces the old row with two. The second names Int64 for an Int32
    // column, so the record is emptied but its row is refused. The third lacks a kind for the
    // second column, which is logged; the record is already empty, so no further "clear" is heard.
    Read("@bag,6^2,A^1^B^2");
    Read("@bag,6^3,C^3");
    Read("@bag,6,D^4^E^5|After,2,1");
    EXPECT_THAT(TakeCalls(), ElementsAre("clear 0,0 ", "add 0,0 ", "add 1,0 ", "clear 0,0 "));
    EXPECT_THAT(m_Log.errors(), ElementsAre("[Kernel:SetRecordSerialized]invalid var type None in bag"));
    // The damaged record doesn't keep the next entry from being read.
    EXPECT_EQ(m_Props.GetInt("After"), 1);
}

TEST_F(PropListTextTest, ReadingStopsWhenAHookReleasesTheObject)
{
    // The hook clears the table in the middle of Read, which must notice this and not write "B"
    // into the emptied table.
    m_Props.AddPropHook("A", PropHook("release", [&] { m_Props.Clear(); }));
    Read("A,2,1|B,2,2");
    EXPECT_FALSE(m_Props.HasProp("B"));
}

} // namespace
} // namespace DruneEngine
