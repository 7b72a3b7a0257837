#pragma once

#include "base/Text.h"
#include "kernel/data/Record.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace DruneEngine {

// The records of one kernel object, and their hooks. Hooks are kept by record name, so they may be attached before
// the record is made.
class RecordSet {
public:
    explicit RecordSet(const DataOwner& owner) : m_Owner(owner) {}
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    ~RecordSet() { Clear(); }

    const DataOwner& owner() const { return m_Owner; }

    // An existing record of that name is returned as it is, whatever its columns.
    std::shared_ptr<Record> AddRecord(std::string_view name, std::span<const VarType> colTypes);
    std::shared_ptr<Record> AddRecord(const CRecData& recData);
    // Null when there is none.
    RecordPtr FindRecord(std::string_view name) const { return RawFindRecord(name); }
    std::shared_ptr<Record> RawFindRecord(std::string_view name) const;
    // Replaces `result` with the names, in the order the records were made.
    bool GetRecordList(VarList& result) const;

    // These hooks run at each change, in the order they were attached. Adding one twice is refused.
    bool AddRecHook(std::string_view name, const PerfRecordChangedCallBack& hook);
    bool FindRecHook(std::string_view name, const PerfRecordChangedCallBack& hook) const;
    bool RemoveRecHook(std::string_view name, const PerfRecordChangedCallBack& hook);

    // Late hooks run once in the next UpdateRecord, however many changes came before.
    bool AddRecLateHook(std::string_view name, const PerfRecordChangedLateCallBack& hook);
    bool FindRecLateHook(std::string_view name, const PerfRecordChangedLateCallBack& hook) const;
    bool RemoveRecLateHook(std::string_view name, const PerfRecordChangedLateCallBack& hook);

    // Runs the late hooks that are due; costs one flag test when none is. The hooks may clear or destroy this set.
    void UpdateRecord()
    {
        if (m_NeedUpdateRecord)
            RunLateHooks();
    }
    void SetRecordDirty() { m_NeedUpdateRecord = true; }

    // Skips the record summary of a server message; the rows arrive in messages of their own.
    static bool LoadRecordFromArchive(IArchiveReader& archive);

    // Forgets every record and hook, and ends the hook runs in progress.
    void Clear();

private:
    void RunLateHooks();
    void ConnectHooks(std::string_view name);

    const DataOwner& m_Owner;
    Base::StringMap<std::shared_ptr<Record>> m_Records;
    std::vector<std::shared_ptr<Record>> m_RecordList;
    Base::StringMap<std::shared_ptr<RecordHooks>> m_RecHooks;
    Base::StringMap<std::shared_ptr<RecordLateHooks>> m_RecLateHooks;
    bool m_NeedUpdateRecord = false;
};

} // namespace DruneEngine
