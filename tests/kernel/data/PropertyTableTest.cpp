/*
 * Checks how a property table stores values, when a write counts as a change and how its hooks
 * run. A write that changes a value calls the hooks of that name in turn with the old value, and
 * these may themselves add or remove hooks, write, clear or even destroy the table. The expected
 * calls therefore spell out the exact order. The later tests reach properties through indexes
 * bound in m_Server and through server messages, and look up the tables of ServerData itself.
 */
#include "kernel/data/DataFixture.h"

#include <limits>

namespace DruneEngine {
namespace {

using testing::ElementsAre;
using PropertyTableTest = DataFixture;

TEST_F(PropertyTableTest, ANeutralWriteStoresNothingAndAnyOtherReplacesTheKind)
{
    m_Props.SetString("Name", "");
    m_Props.AddPropHook("Coins", PropHook("a"));
    // Succeeds, yet there is no value to change, so the type stays None and the hook isn't called.
    EXPECT_TRUE(m_Props.SetInt("Coins", 0));
    EXPECT_EQ(m_Props.GetType("Coins"), VarType::None);

    m_Props.SetInt("Coins", 5);
    // Equal to the stored value, so the hook stays silent.
    m_Props.SetInt("Coins", 5);
    // A 0 of another kind than the stored one is dropped, and the Int32 5 stays.
    m_Props.SetInt64("Coins", 0);
    EXPECT_EQ(m_Props.GetInt("Coins"), 5);
    // A value that isn't neutral replaces the kind, so the Int32 read below gives 0 although 7 is
    // stored.
    m_Props.SetInt64("Coins", 7);
    EXPECT_EQ(m_Props.GetInt("Coins"), 0);
    // The stored kind is now Int64 as well, so this 0 counts as a change from 7.
    m_Props.SetInt64("Coins", 0);
    EXPECT_THAT(TakeCalls(), ElementsAre("a:", "a:5", "a:7"));

    EXPECT_FALSE(m_Props.SetProp("Refused", Var::zero));
    EXPECT_THAT(m_Log.errors(), ElementsAre("[GameObject:SetProp]invalid prop:Refused type:None "));
    EXPECT_EQ(m_Props.GetInt("OnlyRead"), 0);
    VarList names{"stale"};
    m_Props.GetPropList(names);
    // The list is emptied first, so "stale" is gone. "Name" is listed although it was only set to
    // an empty text, whereas a refused write and a mere read leave no name behind.
    EXPECT_EQ(names.ToString(), "Name;Coins;");
}

TEST_F(PropertyTableTest, TextsCompareByContentBytesByAddressAndNaNAlwaysDiffers)
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    const auto bytes = std::make_shared<Bytes>(2);
    const std::tuple<Var, Var, bool> cases[] = {
        {"oak", "oak", false}, {"oak", "", true}, {bytes, bytes, false}, {bytes, std::make_shared<Bytes>(2), true},
        {NaN, NaN, true},
    };
    m_Props.AddPropHook("Value", PropHook("a"));
    for (const auto& [first, second, isChange] : cases) {
        m_Props.SetProp("Value", first);
        // Drops the call made by the first value, so that only the second write is judged.
        TakeCalls();
        m_Props.SetProp("Value", second);
        EXPECT_EQ(!TakeCalls().empty(), isChange) << ToString(first.type());
    }
}

TEST_F(PropertyTableTest, HooksRunInOrderOnceTheDataIsLoadedAndSurviveAThrow)
{
    // The hook notes its call before it throws, so "a:1" is listed; the exception is logged and
    // "b" still runs.
    const auto throwing = PropHook("a", [] { throw std::runtime_error("broken hook"); });
    EXPECT_TRUE(m_Props.AddPropHook("Level", throwing));
    EXPECT_FALSE(m_Props.AddPropHook("Level", throwing));
    m_Props.AddPropHook("Level", PropHook("b"));

    m_Owner.isDataLoaded = false;
    // Stored without running a hook; the old value 1 in the calls below proves that it was
    // written.
    m_Props.SetInt("Level", 1);
    m_Owner.isDataLoaded = true;
    m_Props.SetInt("Level", 2);
    EXPECT_THAT(TakeCalls(), ElementsAre("a:1", "b:1"));
    EXPECT_EQ(m_Log.Count("broken hook"), 1);
}

TEST_F(PropertyTableTest, RemovingHooksDuringARunSkipsNoOtherAndAnAppendedOneIsReached)
{
    const auto first = PropHook("a");
    // Declared before it is assigned, so that the hook can capture itself by reference and name
    // itself in RemovePropHook.
    PerfPropChangedCallBack second;
    second = PropHook("b", [&] {
        m_Props.RemovePropHook("Level", first);
        m_Props.RemovePropHook("Level", second);
        m_Props.AddPropHook("Level", PropHook("d"));
    });
    for (const auto& hook : {first, second, PropHook("c")})
        m_Props.AddPropHook("Level", hook);

    m_Props.SetInt("Level", 1);
    m_Props.SetInt("Level", 2);
    // In the first run "b" removes "a" and itself, which moves "c" forward in the list; "c" must
    // still run, and so must the newly added "d". The second run has just these two left.
    EXPECT_THAT(TakeCalls(), ElementsAre("a:", "b:", "c:", "d:", "c:1", "d:1"));
}

TEST_F(PropertyTableTest, AHookThatAttachesItselfAgainHearsEachChangeOnce)
{
    PerfPropChangedCallBack hook;
    hook = PropHook("a", [&] {
        m_Props.RemovePropHook("Level", hook);
        // Bounds the test: if the hook were reached again within the same run, it would otherwise
        // attach itself forever.
        if (m_Calls.size() < 10)
            m_Props.AddPropHook("Level", hook);
    });
    m_Props.AddPropHook("Level", hook);
    m_Props.AddPropHook("Level", PropHook("b"));

    m_Props.SetInt("Level", 1);
    m_Props.SetInt("Level", 2);
    // Attached again, "a" isn't called a second time for the change it has already heard, but it
    // now stands behind "b".
    EXPECT_THAT(TakeCalls(), ElementsAre("a:", "b:", "b:1", "a:1"));
}

TEST_F(PropertyTableTest, AWriteFromAHookRunsAllHooksNested)
{
    m_Props.AddPropHook("Level", PropHook("a", [&] { m_Props.SetInt("Level", 3); }));
    m_Props.AddPropHook("Level", PropHook("b"));
    m_Props.SetInt("Level", 9);
    // Writing 9 calls "a" with no old value. Its write of 3 starts an inner run with the old value
    // 9, in which "a" writes 3 again; that is no change and ends the nesting. The outer run then
    // goes on to "b", still with its own old value.
    EXPECT_THAT(TakeCalls(), ElementsAre("a:", "a:9", "b:9", "b:"));
}

TEST_F(PropertyTableTest, AHookThatClearsOrDestroysTheTableEndsTheRun)
{
    m_Props.AddPropHook("Level", PropHook("clear", [&] {
                            m_Props.Clear();
                            // Belongs to the table's new contents, so the run that began before
                            // Clear must not reach it.
                            m_Props.AddPropHook("Level", PropHook("next life"));
                        }));
    m_Props.AddPropHook("Level", PropHook("too late"));
    m_Props.SetInt("Level", 1);

    auto doomed = std::make_unique<PropertyTable>(m_Owner);
    // The table is destroyed while its own SetInt is still running, so the run must notice this
    // before it touches the table again.
    doomed->AddPropHook("Level", PropHook("destroy", [&] { doomed.reset(); }));
    doomed->AddPropHook("Level", PropHook("too late"));
    doomed->SetInt("Level", 1);
    EXPECT_THAT(TakeCalls(), ElementsAre("clear:", "destroy:"));
}

TEST_F(PropertyTableTest, ABoundIndexStandsForItsNameAndAnUnboundOneForNothing)
{
    EXPECT_TRUE(m_Server.BindPropIndex("Level", 255));
    // Index 255 is taken, which is logged, and 256 is out of range. Neither call changes the
    // binding to "Level".
    EXPECT_FALSE(m_Server.BindPropIndex("Other", 255));
    EXPECT_FALSE(m_Server.BindPropIndex("Other", 256));
    EXPECT_TRUE(m_Log.Contains("[Kernel:BindPropIndex]index 255 has binded to Level."));

    for (const int unbound : {-1, 3, 256})
        EXPECT_FALSE(m_Props.SetInt(unbound, 1)) << unbound;
    // An unbound index must not end up as a property with an empty name.
    EXPECT_FALSE(m_Props.HasProp(""));

    EXPECT_FALSE(m_Props.HasProp(255));
    m_Props.SetInt("Level", 4);
    EXPECT_EQ(m_Props.GetInt(255), 4);

    m_Props.Clear();
    // Written first, so that "Other" comes before "Level" in the refilled table; index 255 must
    // still find "Level" by its name and not by an earlier place.
    m_Props.SetInt("Other", 9);
    EXPECT_TRUE(m_Props.SetInt(255, 5));
    EXPECT_EQ(m_Props.GetInt("Level"), 5);
    EXPECT_EQ(m_Props.GetInt("Other"), 9);
}

TEST_F(PropertyTableTest, AServerMessageIsAppliedUpToItsFirstFault)
{
    m_Server.SetPropDatas({{"Level", OuterVarType::Word}, {"Name", OuterVarType::WideStr}});
    Performance::SetStatisticalDeeply(true);

    // Three entries are announced. 0x1000 stands for index 0 with encoding VarInt1, and 0xA001 for
    // index 1 with encoding Valid. Index 2 isn't in the table of two, so loading fails there, but
    // "Ann" stays set.
    ListArchive unknownThird{3, 0x1000, 5, 0xA001, "Ann", 2, 1};
    EXPECT_FALSE(m_Props.LoadPropFromArchive(unknownThird));
    EXPECT_THAT(unknownThird.encodings, ElementsAre(NetworkDataType::VarInt1, NetworkDataType::Valid));
    EXPECT_EQ(m_Props.GetString("Name"), "Ann");
    EXPECT_EQ(PropertyTable::propTotalSize().at("Name"), 6);

    ListArchive whole{1, 0, 6};
    EXPECT_TRUE(m_Props.LoadPropFromArchive(whole));
    EXPECT_EQ(m_Props.GetInt("Level"), 6);
    // Names "Level" but has no value for it, so ReadVar fails.
    ListArchive cutShort{1, 0};
    EXPECT_FALSE(m_Props.LoadPropFromArchive(cutShort));
}

TEST(ServerDataTest, LookupsFollowTheLatestTablesWhichAResetKeeps)
{
    ServerData server;
    EXPECT_EQ(server.GetPropData("b"), nullptr);
    EXPECT_EQ(server.GetRecDataIndex("bag"), -1);
    server.SetPropDatas({{"a"}, {"b"}});
    EXPECT_EQ(server.GetPropDataIndex("b"), 1);

    server.SetPropDatas({{"b"}, {"c"}});
    server.SetRecDatas({{"bag", std::vector{OuterVarType::Word, OuterVarType::WideStr, OuterVarType::None}}});
    server.Reset();
    // "b" was found at 1 before the tables were replaced, so an index remembered from then would
    // be wrong.
    EXPECT_EQ(server.GetPropDataIndex("b"), 0);
    // -1 is what a failed lookup returns, so it can be passed on and gives null.
    EXPECT_EQ(server.GetRecData(-1), nullptr);
    ASSERT_EQ(server.GetRecDataIndex("bag"), 0);
    EXPECT_THAT(server.GetRecData(0)->ColTypes, ElementsAre(VarType::Int32, VarType::String, VarType::None));
}

} // namespace
} // namespace DruneEngine
