/*
 * Owns an object's records, both by name and in the order they were made, together with the hook
 * lists for each record name. Hooks may be attached before their record exists: whichever comes
 * second, ConnectHooks hands the shared lists to the record. RunLateHooks lets each record run the
 * late hooks it owes, and Clear empties the lists and detaches the records, which others may still
 * hold.
 */
#include "kernel/data/RecordSet.h"

#include <utility>

namespace DruneEngine {
namespace {

template <class T>
std::shared_ptr<T> Find(const Base::StringMap<std::shared_ptr<T>>& map, std::string_view name)
{
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

template <class T>
T& FindOrAdd(Base::StringMap<std::shared_ptr<T>>& map, std::string_view name)
{
    std::shared_ptr<T>& entry = map[std::string(name)];
    if (!entry)
        entry = std::make_shared<T>();
    return *entry;
}

// A list that is running outlives the map, so each is emptied too.
template <class List>
void ClearHooks(Base::StringMap<std::shared_ptr<List>>& lists)
{
    for (const auto& [name, list] : lists)
        list->Clear();
    lists.clear();
}

} // namespace

// A record that already exists is returned as it is, and `colTypes` is then ignored.
std::shared_ptr<Record> RecordSet::AddRecord(std::string_view name, std::span<const VarType> colTypes)
{
    if (auto existing = RawFindRecord(name))
        return existing;
    return AddRecord(CRecData(std::string(name), std::vector(colTypes.begin(), colTypes.end())));
}

std::shared_ptr<Record> RecordSet::AddRecord(const CRecData& recData)
{
    std::shared_ptr<Record>& record = m_Records[recData.RecName];
    if (!record) {
        record = m_RecordList.emplace_back(std::make_shared<Record>(*this, recData));
        // Must follow the assignment above, as ConnectHooks finds the record by name and skips an
        // empty entry.
        ConnectHooks(recData.RecName);
    }
    return record;
}

std::shared_ptr<Record> RecordSet::RawFindRecord(std::string_view name) const
{
    return Find(m_Records, name);
}

bool RecordSet::GetRecordList(VarList& result) const
{
    result.Clear();
    for (const auto& record : m_RecordList)
        result.AddString(record->name());
    return true;
}

bool RecordSet::AddRecHook(std::string_view name, const PerfRecordChangedCallBack& hook)
{
    const bool added = FindOrAdd(m_RecHooks, name).Add(hook);
    // Matters for the first hook on a name, when the list has just been made; later hooks join a
    // list the record already shares.
    ConnectHooks(name);
    return added;
}

bool RecordSet::FindRecHook(std::string_view name, const PerfRecordChangedCallBack& hook) const
{
    const auto hooks = Find(m_RecHooks, name);
    return hooks && hooks->Contains(hook);
}

bool RecordSet::RemoveRecHook(std::string_view name, const PerfRecordChangedCallBack& hook)
{
    const auto hooks = Find(m_RecHooks, name);
    return hooks && hooks->Remove(hook);
}

bool RecordSet::AddRecLateHook(std::string_view name, const PerfRecordChangedLateCallBack& hook)
{
    const bool added = FindOrAdd(m_RecLateHooks, name).Add(hook);
    ConnectHooks(name);
    return added;
}

bool RecordSet::FindRecLateHook(std::string_view name, const PerfRecordChangedLateCallBack& hook) const
{
    const auto hooks = Find(m_RecLateHooks, name);
    return hooks && hooks->Contains(hook);
}

bool RecordSet::RemoveRecLateHook(std::string_view name, const PerfRecordChangedLateCallBack& hook)
{
    const auto hooks = Find(m_RecLateHooks, name);
    return hooks && hooks->Remove(hook);
}

// Makes no record: it only moves the archive past a count and that many 16-bit numbers, so a count
// of 3 consumes four numbers in all. A count of zero or less succeeds at once.
bool RecordSet::LoadRecordFromArchive(IArchiveReader& archive)
{
    std::int16_t count = 0;
    if (!archive.ReadInt16(count))
        return false;
    for (std::int16_t discarded = 0; count > 0; --count) {
        if (!archive.ReadInt16(discarded))
            return false;
    }
    return true;
}

void RecordSet::Clear()
{
    m_NeedUpdateRecord = false;
    // Lists are emptied before the records go, so a run in progress has no further hook to call.
    ClearHooks(m_RecHooks);
    ClearHooks(m_RecLateHooks);
    m_Records.clear();
    for (const auto& record : std::exchange(m_RecordList, {}))
        record->Detach();
}

void RecordSet::RunLateHooks()
{
    m_NeedUpdateRecord = false;
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as an update may add records
    for (std::size_t i = 0; i < m_RecordList.size(); ++i) {
        // Held by value, because a hook may add records, which can move the list's entries, or
        // clear the set. After a clear the record is detached, and the loop returns without
        // touching the set again. Records added meanwhile are visited in this same pass.
        const std::shared_ptr<Record> record = m_RecordList[i];
        record->Update();
        if (record->isDetached())
            return;
    }
}

void RecordSet::ConnectHooks(std::string_view name)
{
    if (const auto record = RawFindRecord(name)) {
        // A name without a list gives null, which the record takes as having no hooks.
        record->SetHookList(Find(m_RecHooks, name));
        record->SetLateHookList(Find(m_RecLateHooks, name));
    }
}

} // namespace DruneEngine
