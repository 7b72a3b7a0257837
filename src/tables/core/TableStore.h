#pragma once

#include "tables/core/TableHelper.h"
#include "tables/core/TableRecord.h"

#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace Brell {

// The rows of one table, whatever its record class. `Key` is int or std::string_view. Parse may run on another thread;
// the rest belongs to the main thread. Records stay valid, at their address, across later loads.
template <class Key>
class TableStore {
public:
    enum class Records { OnFirstLookup, AllDuringParse };

    TableStore(std::string_view recordName, Records records);
    virtual ~TableStore();

    void PreParse();
    // When it throws, the table answers nothing until it is parsed again.
    void Parse(TableBytes fileData, const std::string& filePath);
    // Builds the table's own indexes; nothing after a failed parse.
    void PostParse();

    // Null for an unknown or empty key and while the table is parsed. A damaged row throws.
    const TableRecord* Find(Key key, bool showErrorTips);
    // Empty unless the table is read whole.
    std::vector<const TableRecord*> dataList() const;
    // The records made so far, one to a line.
    std::string Dump() const;

protected:
    // The steps of a table's secondary indexes.
    virtual void ClearExtend() {}
    // For each row of a table that is not read whole; `row` stands at its start, for named reads.
    virtual void CompleteRowHead(Key, IDataStreamReader& /*row*/) {}
    virtual void CompleteRowAdd(const TableRecord&) {}
    virtual void CompleteExtend() {}

private:
    virtual std::unique_ptr<TableRecord> MakeRecord() const = 0;

    // The last key looked up, which a parse sets to a key that no lookup gives.
    using CachedKey = std::conditional_t<std::is_same_v<Key, int>, int, std::optional<std::string>>;
    static constexpr auto NoCachedKey = [] {
        if constexpr (std::is_same_v<Key, int>)
            return std::numeric_limits<int>::min();
        else
            return std::nullopt;
    }();

    bool IsCached(Key key) const;
    void Cache(Key key, const TableRecord* record);
    bool isParsing() const;
    void SetParsing(bool parsing);
    void IndexRows();
    void ReadAllData();
    TableRecord& ReadRecord(int offset);
    void OnAddRow(TableRecord& record);
    void ExcuteReadCallBack();

    const std::string_view m_RecordName;
    const bool m_IsReadAllData;

    // Held throughout a lookup, whose hooks may look up again. While m_IsParsing is raised, the fields after it belong
    // to Parse.
    mutable std::recursive_mutex m_Mutex;
    bool m_IsParsing = false;
    std::unique_ptr<IDataStreamReader> m_DataR;
    std::vector<int> m_FieldIndex;
    // Row offsets by key code, and those codes in the order of their first rows.
    std::unordered_map<std::uint32_t, int> m_IndexCache;
    std::vector<std::uint32_t> m_IndexOrder;
    // A text key points into its record.
    std::unordered_map<Key, TableRecord*> m_DataCache;
    std::vector<TableRecord*> m_DataList;
    std::vector<std::unique_ptr<TableRecord>> m_EveryRecord;
    CachedKey m_CachedKey = NoCachedKey;
    const TableRecord* m_CachedData = nullptr;
};

} // namespace Brell
