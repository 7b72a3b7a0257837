/*
 * Checks records: rows of typed cells, the hooks that run on each change and the late hooks that
 * run from UpdateRecord. A direct hook hears the place and the former values at once, while a late
 * hook hears once per update that its record has changed. Hooks belong to a record's name in the
 * set, and they may remove themselves, change other records or release the owner while they run.
 * The last test fills a record from server messages.
 */
#include "kernel/data/DataFixture.h"

namespace DruneEngine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RecordTest : public DataFixture {
protected:
    // The row is there before a test attaches its hooks, so no hook reports it. m_Bag is already
    // set, since members are initialized before this body runs.
    RecordTest() { m_Bag->AddRow(VarList{"Board", 2}); }

    const std::shared_ptr<Record> m_Bag = AddRecord("bag", {VarType::String, VarType::Int32});
};

TEST_F(RecordTest, EveryChangeReportsItsPlaceAndTheFormerValues)
{
    m_Records.AddRecHook("bag", RecordHook());
    // Inserted in front, so "Board" moves to row 1; the third value has no column and is ignored.
    m_Bag->AddRow(0, VarList{"Log", 1, "ignored"});
    m_Bag->SetInt(1, 1, 3);
    m_Bag->SetInt(1, 1, 3);
    // Pairs of column and value: column 1 becomes 7, column 9 doesn't exist, column 0 becomes
    // "Beam", and the last 1 has no value. Each cell that changes is reported, then the row once
    // with all its former values, "Log" and 1.
    m_Bag->SetRowVars(0, VarList{1, 7, 9, "refused", 0, "Beam", 1});
    m_Bag->RemoveRow(0);
    m_Bag->Clear();
    // Already empty, so nothing is reported.
    m_Bag->Clear();
    EXPECT_THAT(TakeCalls(), ElementsAre("add 0,0 ", "cell 1,1 2;", "cell 0,1 1;", "cell 0,0 Log;", "row 0,0 Log;1;",
                                         "remove 0,0 Beam;7;", "clear 0,0 "));
}

TEST_F(RecordTest, WrongKindsAndMissingRowsChangeNothingAndRunNoHook)
{
    m_Records.AddRecHook("bag", RecordHook());
    // In turn: too few values, an Int64 for an Int32 column, and a row that would leave a gap
    // after row 0. Only the wrong row number is logged; wrong kinds are refused silently.
    EXPECT_FALSE(m_Bag->AddRow(VarList{"Log"}));
    EXPECT_FALSE(m_Bag->AddRow(VarList{"Log", std::int64_t{1}}));
    EXPECT_FALSE(m_Bag->AddRow(2, VarList{"Log", 1}));
    EXPECT_FALSE(m_Bag->RemoveRow(1));
    EXPECT_FALSE(m_Bag->SetInt(0, 0, 1));
    EXPECT_FALSE(m_Bag->SetInt(0, -1, 1));
    EXPECT_FALSE(m_Bag->SetRowVars(1, VarList{1, 7}));

    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_THAT(m_Log.lines(), ElementsAre("[Record:AddRow]add row overflow, current count 1 but add 2",
                                           "[Record:RemoveRow]remove row overflow, current count 1 but remove 1"));
    // The name is taken, so the existing record comes back with its columns and rows, whatever
    // kinds are asked for.
    EXPECT_EQ(AddRecord("bag", {VarType::Float}), m_Bag);
    EXPECT_EQ(m_Bag->FindString(0, "Board"), 0);
    EXPECT_EQ(m_Bag->FindInt(2, 0), -1);
}

TEST_F(RecordTest, ATrueIsFoundInBoolAndIntegerColumnsAlike)
{
    const auto flags = AddRecord("flags", {VarType::Bool, VarType::Int32});
    flags->AddRow(VarList{false, 0});
    flags->AddRow(VarList{true, 0});
    // Writes 1 into the Int32 column, which held 0 in both rows until now.
    flags->SetBool(1, 1, true);

    EXPECT_EQ(flags->GetInt(1, 1), 1);
    for (const int col : {0, 1}) {
        EXPECT_TRUE(flags->GetBool(1, col));
        EXPECT_EQ(flags->FindBool(col, true), 1);
        EXPECT_EQ(flags->FindBool(col, false), 0);
    }
}

TEST_F(RecordTest, AHookThatRemovesItselfMakesNoOtherMissTheChange)
{
    PerfRecordChangedCallBack once;
    once = RecordHook([&] { m_Records.RemoveRecHook("later", once); });
    // The record doesn't exist yet; the hooks wait under its name and work as soon as it is added.
    m_Records.AddRecHook("later", once);
    m_Records.AddRecHook("later", RecordHook());

    const auto madeAfterItsHooks = AddRecord("later", {VarType::Int32});
    madeAfterItsHooks->AddRow(VarList{1});
    madeAfterItsHooks->AddRow(VarList{2});
    // Both hooks hear the first row although the first hook removes itself during that run; the
    // second row reaches one hook.
    EXPECT_THAT(TakeCalls(), ElementsAre("add 0,0 ", "add 0,0 ", "add 1,0 "));
}

TEST_F(RecordTest, LateHooksRunOncePerUpdateForChangesMadeWhileTheyListened)
{
    m_Records.AddRecLateHook("bag", LateHook());
    m_Owner.isDataLoaded = false;
    // Changes the cell but leaves no mark for the late hook, and neither does the row added before
    // the hook was attached.
    m_Bag->SetInt(0, 1, 3);
    m_Owner.isDataLoaded = true;
    m_Records.UpdateRecord();
    EXPECT_THAT(TakeCalls(), IsEmpty());

    m_Bag->SetInt(0, 1, 4);
    m_Bag->SetInt(0, 1, 5);
    m_Records.UpdateRecord();
    m_Records.UpdateRecord();
    // Two changes give one call, and the second update finds nothing new.
    EXPECT_THAT(TakeCalls(), ElementsAre("late bag"));
}

TEST_F(RecordTest, ALateHooksChangeReachesLaterRecordsNowAndEarlierOnesNextTime)
{
    const auto middle = AddRecord("middle", {});
    const auto last = AddRecord("last", {});
    m_Records.AddRecLateHook("bag", LateHook());
    m_Records.AddRecLateHook("last", LateHook());
    // Attached after the hook of "last", yet it runs first: the update goes through the records in
    // the order they were added. "last" is still ahead and is told in the same update, while "bag"
    // has been passed and has to wait for the next one.
    m_Records.AddRecLateHook("middle", LateHook([&] {
                                 m_Bag->Clear();
                                 last->AddRow(VarList::empty());
                             }));

    middle->AddRow(VarList::empty());
    m_Records.UpdateRecord();
    EXPECT_THAT(TakeCalls(), ElementsAre("late middle", "late last"));
    m_Records.UpdateRecord();
    EXPECT_THAT(TakeCalls(), ElementsAre("late bag"));
}

TEST_F(RecordTest, AHookThatReleasesTheOwnerEndsTheRun)
{
    m_Records.AddRecHook("bag", RecordHook([&] { m_Records.Clear(); }));
    m_Records.AddRecHook("bag", RecordHook());
    // The hook clears the set at the first cell, so the second hook, the write of "Beam" and the
    // row report are all left out. m_Bag shares ownership and keeps the record alive meanwhile.
    m_Bag->SetRowVars(0, VarList{1, 7, 0, "Beam"});
    EXPECT_THAT(TakeCalls(), ElementsAre("cell 0,1 2;"));

    auto doomed = std::make_unique<RecordSet>(m_Owner);
    for (const char* name : {"first", "second"}) {
        // Both records have a change waiting. The first late hook destroys the set, so
        // UpdateRecord must stop without looking for the second.
        doomed->AddRecLateHook(name, LateHook([&] { doomed.reset(); }));
        doomed->AddRecord(name, {})->AddRow(VarList::empty());
    }
    doomed->UpdateRecord();
    EXPECT_THAT(TakeCalls(), ElementsAre("late first"));
}

TEST_F(RecordTest, ServerMessagesAddWholeRowsAndWriteExistingCells)
{
    const auto record = m_Records.AddRecord({"remote", std::vector{OuterVarType::Word, OuterVarType::String}});
    // Enough for one row: the second gets 2 for column 0 and then runs out at column 1. The
    // unfinished row isn't added.
    ListArchive rows{1, "Log", 2};
    EXPECT_TRUE(record->AddRow(0, rows, nullptr));
    EXPECT_FALSE(record->AddRow(1, rows, nullptr));
    EXPECT_EQ(record->rowCount(), 1);
    EXPECT_THAT(m_Log.errors(), ElementsAre("[Record:AddRow]read data failed, current row 1 col 1"));

    // Row, column and value, twice; column -1 doesn't exist, so the second message is refused.
    ListArchive cells{0, 1, "Beam", 0, -1, "Lost"};
    EXPECT_TRUE(record->SetVarFromArchive(cells));
    EXPECT_FALSE(record->SetVarFromArchive(cells));
    EXPECT_EQ(record->GetString(0, 1), "Beam");
}

} // namespace
} // namespace DruneEngine
