/*
 * Holds the rows of one record, and tells hooks about each change after it has been made, handing
 * them the former values where there are any to show. Changes pass through ExecuteHooks, which
 * marks the record for its late hooks and then runs the immediate ones; Update later runs the late
 * hooks once, however many changes came before. Nothing is reported while the owner's data is
 * still loading or after Detach. Hooks may release the owner, so methods that go on after a run
 * hold a reference to the record.
 */
#include "kernel/data/Record.h"

#include "kernel/data/RecordSet.h"
#include "kernel/log/Debugger.h"

#include <algorithm>
#include <utility>

namespace DruneEngine {
namespace {

// Shows hooks the former values where they lie, without copying them into a list.
class VarSpan final : public IVarList {
public:
    explicit VarSpan(std::span<const Var> values) : m_Values(values) {}
    std::span<const Var> values() const override { return m_Values; }

private:
    std::span<const Var> m_Values;
};

bool IsWritable(VarType kind)
{
    return kind >= VarType::Int32 && kind <= VarType::Object;
}

// The form in which a single write stores a value: a bool as a number, and a string outside any container.
Var ToCell(const Var& value)
{
    if (value.type() == VarType::Bool)
        return value.boolValue() ? 1 : 0;
    if (value.flag() == VarFlag::StringInContainer)
        return value.stringValue();
    return value;
}

} // namespace

// The row is built in full before it is inserted, so a value of the wrong kind leaves the record
// as it was. Kinds must match exactly: unlike SetVar, this does not turn a bool into a number.
// Values beyond the last column are ignored.
bool Record::AddRow(int row, const IVarList& values)
{
    if (!CanInsertAt(row))
        return false;
    Row cells;
    cells.reserve(colTypes().size());
    for (int col = 0; const VarType kind : colTypes()) {
        if (cells.emplace_back(values.GetVar(col++)).type() != kind)
            return false;
    }
    InsertRow(row, std::move(cells));
    return true;
}

bool Record::AddRow(int row, IArchiveReader& archive, const std::shared_ptr<StringContainer>& strings)
{
    if (!CanInsertAt(row))
        return false;
    Row cells(colTypes().size());
    for (std::size_t col = 0; col < cells.size(); ++col) {
        if (!archive.ReadVar(m_RecStructData.OuterColTypes[col], strings, cells[col], NetworkDataType::UnKnow)) {
            Debugger::LogErrorF("[Record:AddRow]read data failed, current row {0} col {1}", row, col);
            return false;
        }
    }
    InsertRow(row, std::move(cells));
    return true;
}

bool Record::RemoveRow(int row)
{
    if (!HasRow(row)) {
        Debugger::LogErrorF("[Record:RemoveRow]remove row overflow, current count {0} but remove {1}", rowCount(), row);
        return false;
    }
    const auto position = m_Datas.begin() + row;
    // Taken out before the erase, so that hooks can be shown the old cells while the record
    // already lacks the row.
    const Row removed = std::move(*position);
    m_Datas.erase(position);
    ExecuteHooks(RecOPType::RemoveRow, row, 0, removed);
    return true;
}

void Record::Clear()
{
    if (m_Datas.empty())
        return;
    m_Datas.clear();
    ExecuteHooks(RecOPType::Clear, 0, 0, {});
}

bool Record::SetVar(int row, int col, const Var& value)
{
    Var written = ToCell(value);
    const auto column = static_cast<std::size_t>(col);
    // HasCell must come first: it keeps a negative or too large column from being used as an index
    // into the kinds.
    if (!HasCell(row, col) || !IsWritable(written.type()) || written.type() != colTypes()[column])
        return false;
    Var& cell = GetRowVars(row)[column];
    if (cell.ReadsAs(written))
        return true;
    const Var old = std::exchange(cell, std::move(written));
    ExecuteHooks(RecOPType::ValueChange, row, col, {&old, 1});
    return true;
}

// The list holds pairs of column and value: (0, 5, 2, 7) writes 5 to column 0 and 7 to column 2,
// and an unpaired last entry is ignored. Each cell that changes reports itself, then the row
// reports once with all its former cells, even if no write took effect.
bool Record::SetRowVars(int row, const IVarList& indexAndVars)
{
    if (!HasRow(row))
        return false;
    const auto keepAlive = shared_from_this();
    const Row old = m_Datas[static_cast<std::size_t>(row)];
    for (int i = 0; i + 1 < indexAndVars.count(); i += 2)
        SetVar(row, indexAndVars.GetInt32(i), indexAndVars.GetVar(i + 1));
    ExecuteHooks(RecOPType::RowValueChange, row, 0, old);
    return true;
}

bool Record::SetVarFromArchive(IArchiveReader& archive)
{
    std::int16_t row = 0;
    std::int8_t col = 0;
    if (!archive.ReadInt16(row) || !archive.ReadInt8(col) || !HasCell(row, col))
        return false;
    const OuterVarType wireType = m_RecStructData.OuterColTypes[static_cast<std::size_t>(col)];
    Var value;
    return archive.ReadVar(wireType, nullptr, value, NetworkDataType::UnKnow) && SetVar(row, col, value);
}

// Writing through the span runs no hook; the caller reports such changes with ExecuteHooks.
std::span<Var> Record::GetRowVars(int row)
{
    return HasRow(row) ? std::span(m_Datas[static_cast<std::size_t>(row)]) : std::span<Var>();
}

void Record::SetColTypes(std::span<const VarType> kinds)
{
    // With 3 columns and 2 kinds given, the third keeps its kind; surplus kinds are ignored.
    std::copy_n(kinds.begin(), std::min(kinds.size(), colTypes().size()), m_RecStructData.ColTypes.begin());
}

void Record::InitColTypes()
{
    std::vector<VarType>& kinds = m_RecStructData.ColTypes;
    std::ranges::transform(kinds, m_RecStructData.OuterColTypes, kinds.begin(), [](VarType kind, OuterVarType wire) {
        return kind == VarType::None ? ToVarType(wire) : kind;
    });
}

void Record::SetDirty()
{
    if (!m_LateHookList || isDetached())
        return;
    m_HasChanged = true;
    m_Owner->SetRecordDirty();
}

void Record::Update()
{
    // The flag is lowered before the hooks run, so a change made by a late hook makes them due
    // again at the next Update.
    if (std::exchange(m_HasChanged, false))
        ExecuteLateHooks();
}

void Record::Detach()
{
    m_Owner = nullptr;
}

const Var& Record::Cell(int row, int col) const
{
    return HasCell(row, col) ? m_Datas[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] : Var::zero;
}

bool Record::CanInsertAt(int row) const
{
    // A row equal to the count is allowed and appends: with 3 rows, 0 to 3 are accepted.
    if (row >= 0 && row <= rowCount())
        return true;
    Debugger::LogErrorF("[Record:AddRow]add row overflow, current count {0} but add {1}", rowCount(), row);
    return false;
}

void Record::InsertRow(int row, Row values)
{
    m_Datas.insert(m_Datas.begin() + row, std::move(values));
    ExecuteHooks(RecOPType::AddRow, row, 0, {});
}

bool Record::reportsChanges() const
{
    return !isDetached() && m_Owner->owner().isDataLoaded;
}

void Record::ExecuteHooks(RecOPType opType, int row, int col, std::span<const Var> old)
{
    if (!reportsChanges())
        return;
    SetDirty();
    if (!m_HookList)
        return;
    // A hook may clear the owner and with it the last other reference to this record, whose name
    // and hook list are still in use during the run. The object's id is copied for the same
    // reason.
    const auto keepAlive = shared_from_this();
    m_HookList->Run(ObjectID(m_Owner->owner().id), name(), opType, row, col, VarSpan(old));
}

void Record::ExecuteLateHooks()
{
    if (!reportsChanges() || !m_LateHookList)
        return;
    const auto keepAlive = shared_from_this();
    m_LateHookList->Run(ObjectID(m_Owner->owner().id), name());
}

} // namespace DruneEngine
