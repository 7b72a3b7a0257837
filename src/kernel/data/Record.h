#pragma once

#include "kernel/data/CRecData.h"
#include "kernel/data/DataOwner.h"
#include "kernel/data/HookList.h"
#include "kernel/data/IArchiveReader.h"
#include "kernel/data/IRecord.h"
#include "kernel/hooks/CallBacks.h"

#include <memory>
#include <vector>

namespace DruneEngine {

class RecordSet;

using RecordHooks = HookList<PerfRecordChangedCallBack>;
using RecordLateHooks = HookList<PerfRecordChangedLateCallBack>;

// A record as the kernel and the network client see it. Made by RecordSet::AddRecord.
class Record final : public IRecord, public std::enable_shared_from_this<Record> {
public:
    Record(RecordSet& owner, CRecData recData) : m_Owner(&owner), m_RecStructData(std::move(recData)) {}

    const std::string& name() const override { return m_RecStructData.RecName; }
    std::span<const VarType> colTypes() const override { return m_RecStructData.ColTypes; }
    int rowCount() const override { return static_cast<int>(m_Datas.size()); }

    using IRecord::AddRow;
    bool AddRow(int row, const IVarList& values) override;
    bool RemoveRow(int row) override;
    void Clear() override;
    bool SetVar(int row, int col, const Var& value) override;
    bool SetRowVars(int row, const IVarList& indexAndVars) override;
    std::span<Var> GetRowVars(int row) override;

    // Inserts a row read from a server message; its strings go into `strings` when that is given.
    bool AddRow(int row, IArchiveReader& archive, const std::shared_ptr<StringContainer>& strings);
    // Reads a row number, a column number and that cell's new value from a server message.
    bool SetVarFromArchive(IArchiveReader& archive);
    // Reports a change made by other means: a server message that changes several cells of a row reports once.
    void ExecuteHooks(RecOPType opType, int row, int col, std::span<const Var> old);

    // Changes the kind of each column; the number of columns stays.
    void SetColTypes(std::span<const VarType> kinds);
    // Gives each column without a kind the one of its wire type.
    void InitColTypes();

    // The owner's lists for this record's name; null while nothing was ever attached.
    void SetHookList(std::shared_ptr<RecordHooks> hooks) { m_HookList = std::move(hooks); }
    void SetLateHookList(std::shared_ptr<RecordLateHooks> hooks) { m_LateHookList = std::move(hooks); }
    // Makes the late hooks due, if the record has any list of them.
    void SetDirty();
    // Runs the late hooks if they are due.
    void Update();

    // Called when the owner is released. The rows stay readable, but no change runs a hook any more.
    void Detach();
    bool isDetached() const { return !m_Owner; }

private:
    using Row = std::vector<Var>;

    const Var& Cell(int row, int col) const override;
    bool HasRow(int row) const { return row >= 0 && row < rowCount(); }
    bool HasCell(int row, int col) const { return HasRow(row) && col >= 0 && col < colCount(); }
    bool CanInsertAt(int row) const;
    void InsertRow(int row, Row values);
    bool reportsChanges() const;
    void ExecuteLateHooks();

    RecordSet* m_Owner;
    CRecData m_RecStructData;
    std::vector<Row> m_Datas;
    bool m_HasChanged = false;
    std::shared_ptr<RecordHooks> m_HookList;
    std::shared_ptr<RecordLateHooks> m_LateHookList;
};

} // namespace DruneEngine
