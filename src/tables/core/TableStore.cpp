#include "tables/core/TableStore.h"

#include "base/Format.h"
#include "base/Log.h"
#include "foundation/files/PackageFaults.h"
#include "kernel/log/Debugger.h"
#include "tables/core/TableStringDB.h"

namespace Brell {
namespace {

using DruneEngine::Debugger;

// How each kind of key maps to the code that rows are indexed by.
template <class Key>
struct Keys;

template <>
struct Keys<int> {
    static int Of(const TableRecord& record) { return record.key().intVal(); }
    static std::uint32_t ReadCode(IDataStreamReader& reader) { return Encode(reader.ReadInt()); }
    static bool ReadIs(IDataStreamReader& reader, int key) { return reader.ReadInt() == key; }
    static std::uint32_t Encode(int key) { return static_cast<std::uint32_t>(key); }
    static int Decode(std::uint32_t code) { return static_cast<int>(code); }
};

template <>
struct Keys<std::string_view> {
    static std::string_view Of(const TableRecord& record) { return record.key().stringVal(); }
    static std::uint32_t ReadCode(IDataStreamReader& reader) { return TableStringDB::GenHashCode(reader.ReadString()); }
    static bool ReadIs(IDataStreamReader& reader, std::string_view key) { return reader.ReadString() == key; }
    static std::uint32_t Encode(std::string_view key) { return TableStringDB::GetHashCode(key); }
    static std::string Decode(std::uint32_t code) { return TableStringDB::GetStr(code); }
};

} // namespace

template <class Key>
TableStore<Key>::TableStore(std::string_view recordName, Records records)
    : m_RecordName(recordName), m_IsReadAllData(records == Records::AllDuringParse)
{}

template <class Key>
TableStore<Key>::~TableStore() = default;

template <class Key>
void TableStore<Key>::PreParse()
{
    ClearExtend();
    m_DataR.reset();
}

template <class Key>
void TableStore<Key>::Parse(TableBytes fileData, const std::string& filePath)
{
    SetParsing(true);
    m_DataCache.clear();
    m_DataList.clear();
    m_IndexCache.clear();
    m_IndexOrder.clear();
    m_DataR.reset();

    m_CachedKey = NoCachedKey;
    m_CachedData = nullptr;
    m_DataR = TableHelper::CreateDataStreamReader(std::move(fileData), filePath);
    m_FieldIndex = m_DataR->GetFieldIndex(MakeRecord()->GetFieldHeadIndex());
    IndexRows();
    if (m_IsReadAllData)
        ReadAllData();
    SetParsing(false);
    Debugger::LogDebugF("Parse Success {0}", m_RecordName);
}

template <class Key>
void TableStore<Key>::PostParse()
{
    // A parse that failed left the flag raised: the table's own indexes stay as empty as its rows.
    if (isParsing()) {
        PackageFaults::Report(Base::Format("the table of {0} could not be read", m_RecordName));
        return;
    }
    try {
        ExcuteReadCallBack();
    } catch (...) {
        PackageFaults::Report(
            Base::Format("a row of the table of {0} is damaged ({1})", m_RecordName, Base::CurrentExceptionMessage()));
        throw;
    }
}

template <class Key>
const TableRecord* TableStore<Key>::Find(Key key, bool showErrorTips)
{
    // No key, as the empty text stands for.
    if constexpr (std::is_same_v<Key, std::string_view>) {
        if (key.empty())
            return nullptr;
    }
    const std::scoped_lock lock(m_Mutex);
    if (m_IsParsing)
        return nullptr;
    if (IsCached(key))
        return m_CachedData;
    if (const auto made = m_DataCache.find(key); made != m_DataCache.end()) {
        Cache(key, made->second);
        return made->second;
    }

    const auto row = m_IndexCache.find(Keys<Key>::Encode(key));
    if (row != m_IndexCache.end() && !m_DataR)
        return nullptr;
    // Another text key may share the code: the row's first cell tells, before anything is built.
    const bool isKeysRow = row != m_IndexCache.end() && [&] {
        m_DataR->BeginDataRow(row->second);
        return Keys<Key>::ReadIs(*m_DataR, key);
    }();
    if (!isKeysRow) {
        if (showErrorTips)
            Debugger::LogWarningF("Can't find key {0} in {1}", key, m_RecordName);
        return nullptr;
    }
    TableRecord* read = nullptr;
    try {
        read = &ReadRecord(row->second);
    } catch (...) {
        PackageFaults::Report(Base::Format("the row of {0} in the table of {1} is damaged ({2})", key, m_RecordName,
                                           Base::CurrentExceptionMessage()));
        throw;
    }
    TableRecord& record = *read;
    record.Reset();
    CompleteRowAdd(record);
    Cache(Keys<Key>::Of(record), &record);
    return Keys<Key>::Of(record) == key ? &record : nullptr;
}

template <class Key>
bool TableStore<Key>::IsCached(Key key) const
{
    if constexpr (std::is_same_v<Key, int>)
        return m_CachedKey == key;
    else
        return m_CachedKey && *m_CachedKey == key;
}

template <class Key>
void TableStore<Key>::Cache(Key key, const TableRecord* record)
{
    m_CachedKey = CachedKey(key);
    m_CachedData = record;
}

template <class Key>
std::vector<const TableRecord*> TableStore<Key>::dataList() const
{
    const std::scoped_lock lock(m_Mutex);
    if (!m_IsReadAllData || m_IsParsing)
        return {};
    return {m_DataList.begin(), m_DataList.end()};
}

template <class Key>
std::string TableStore<Key>::Dump() const
{
    const std::scoped_lock lock(m_Mutex);
    std::string text;
    if (!m_IsParsing) {
        for (const TableRecord* record : m_DataList)
            text.append(record->ToString()).push_back('\n');
    }
    return text;
}

template <class Key>
bool TableStore<Key>::isParsing() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_IsParsing;
}

template <class Key>
void TableStore<Key>::SetParsing(bool parsing)
{
    const std::scoped_lock lock(m_Mutex);
    m_IsParsing = parsing;
}

template <class Key>
void TableStore<Key>::IndexRows()
{
    for (int row = m_DataR->GetRowCount(); row > 0; --row) {
        m_DataR->ParseDataRowHead();
        const std::uint32_t code = Keys<Key>::ReadCode(*m_DataR);
        if (m_IndexCache.insert_or_assign(code, m_DataR->GetCurRowDataOffset()).second)
            m_IndexOrder.push_back(code);
        m_DataR->SkipToNextDataRow();
    }
}

template <class Key>
void TableStore<Key>::ReadAllData()
{
    for (const std::uint32_t code : m_IndexOrder)
        ReadRecord(m_IndexCache.at(code));
    m_DataR.reset();
}

template <class Key>
TableRecord& TableStore<Key>::ReadRecord(int offset)
{
    std::unique_ptr<TableRecord> made = MakeRecord();
    m_DataR->BeginDataRow(offset);
    made->ReadRow(*m_DataR, m_FieldIndex);
    TableRecord& record = *m_EveryRecord.emplace_back(std::move(made));
    OnAddRow(record);
    return record;
}

template <class Key>
void TableStore<Key>::OnAddRow(TableRecord& record)
{
    const Key key = Keys<Key>::Of(record);
    if (m_DataCache.emplace(key, &record).second)
        m_DataList.push_back(&record);
    else
        Debugger::LogErrorF("Invaild,  {0}Table Id already exists {1}", m_RecordName, key);
}

template <class Key>
void TableStore<Key>::ExcuteReadCallBack()
{
    if (m_DataR) {
        for (const std::uint32_t code : m_IndexOrder) {
            m_DataR->BeginDataRow(m_IndexCache.at(code));
            CompleteRowHead(Keys<Key>::Decode(code), *m_DataR);
        }
    }
    // A hook that looks a key up may add records.
    for (TableRecord* record : std::vector(m_DataList)) {
        record->Reset();
        CompleteRowAdd(*record);
    }
    CompleteExtend();
}

template class TableStore<int>;
template class TableStore<std::string_view>;

} // namespace Brell
