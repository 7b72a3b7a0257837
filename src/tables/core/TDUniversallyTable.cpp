/*
 * Reads a table of any layout into rows whose cells are found by column name. Parse opens a
 * reader, makes a new column header, then builds one row after another, and OnAddRow enters the
 * row under its key unless that key is taken. Rows share the header they were read with, so a
 * later Parse gives the table a new one and leaves theirs alone. The row objects belong to
 * m_EveryRow, while the key map and the ordered list just point at them.
 */
#include "tables/core/TDUniversallyTable.h"

#include "kernel/log/Debugger.h"

#include <stdexcept>

namespace Brell {

using DruneEngine::Debugger;

int TDUniversallySchemeHeader::GetFieldTypeIndex(std::string_view fieldName) const
{
    // The first column also has index 0, so the result alone can't tell a missing name from that
    // column.
    const auto found = fieldTypeIndex.find(fieldName);
    return found == fieldTypeIndex.end() ? 0 : found->second;
}

TDUniversally::TDUniversally(std::shared_ptr<const TDUniversallySchemeHeader> schemeHeader, IDataStreamReader& dataR)
    : m_SchemeHeader(std::move(schemeHeader))
{
    ReadRow(dataR);
}

void TDUniversally::ReadRow(IDataStreamReader& dataR)
{
    m_ListData.assign(dataR.GetFieldTypes().size(), {});
    // The reader gives the index of the next cell's column, and a negative one ends the row; a
    // column it passes over keeps the default value from the line above.
    for (int column = dataR.MoreFieldOnRow(); column >= 0; column = dataR.MoreFieldOnRow()) {
        FieldType type = dataR.NextFiledType();
        if (type == FieldType::Unkown)
            type = FieldType::String;
        // at() throws for a column beyond the declared types, which ends the Parse that builds the
        // row.
        m_ListData.at(static_cast<std::size_t>(column)) = FieldData::Read(dataR, type);
    }
}

FieldType TDUniversally::GetFieldData(std::string_view fieldName) const
{
    const auto found = m_SchemeHeader->fieldTypeIndex.find(fieldName);
    if (found == m_SchemeHeader->fieldTypeIndex.end())
        return FieldType::Unkown;
    const auto column = static_cast<std::size_t>(found->second);
    return column < m_SchemeHeader->fieldTypes.size() ? m_SchemeHeader->fieldTypes[column] : FieldType::Unkown;
}

const FieldData* TDUniversally::Find(std::string_view fieldName) const
{
    const auto found = m_SchemeHeader->fieldTypeIndex.find(fieldName);
    if (found == m_SchemeHeader->fieldTypeIndex.end())
        return nullptr;
    const auto column = static_cast<std::size_t>(found->second);
    return column < m_ListData.size() ? &m_ListData[column] : nullptr;
}

TDUniversallyTable::TDUniversallyTable(std::string tableName)
    : m_SchemeHeader(std::make_shared<TDUniversallySchemeHeader>())
{
    m_SchemeHeader->tableName = std::move(tableName);
}

const TDTableMetaData& TDUniversallyTable::metaData()
{
    if (!m_MetaData) {
        m_MetaData = TDTableMetaData{
            [this] { PreParse(); },
            [this](TableBytes fileData, const std::string& filePath) { Parse(std::move(fileData), filePath); },
            [this] { PostParse(); }, tableName()};
    }
    return *m_MetaData;
}

void TDUniversallyTable::Parse(TableBytes fileData, const std::string& filePath)
{
    // These go before the file is opened, so a file that fails to open leaves the table empty
    // rather than with its old rows.
    m_DataCache.clear();
    m_DataList.clear();
    const std::unique_ptr<IDataStreamReader> reader =
        TableHelper::CreateDataStreamReader(std::move(fileData), filePath);
    // Rows already handed out keep the columns they were read with.
    auto header = std::make_shared<TDUniversallySchemeHeader>();
    // tableName() still reads the old header here, so the name must be copied before the swap.
    header->tableName = tableName();
    m_SchemeHeader = header;
    // Fills the index through m_SchemeHeader, which must be the new header by now.
    BuildFieldTypeIndex(reader->GetSchemeName());
    header->fieldTypes = reader->GetFieldTypes();

    for (int row = reader->GetRowCount(); row > 0; --row) {
        reader->ParseDataRowHead();
        reader->ReadInt();
        reader->BeginDataRow(reader->GetCurRowDataOffset());
        OnAddRow(std::make_unique<TDUniversally>(header, *reader));
        reader->SkipToNextDataRow();
    }
    Debugger::LogDebugF("Parse Success {0}", tableName());
}

const TDUniversally* TDUniversallyTable::GetData(std::string_view id) const
{
    const auto found = m_DataCache.find(id);
    if (found != m_DataCache.end())
        return found->second;
    Debugger::LogWarningF("Can't find key {0} in TD{1}", id, tableName());
    return nullptr;
}

const TDUniversally* TDUniversallyTable::GetDataByIndex(int index) const
{
    return index >= 0 && index < std::ssize(m_DataList) ? m_DataList[static_cast<std::size_t>(index)] : nullptr;
}

void TDUniversallyTable::BuildFieldTypeIndex(const std::vector<std::string>& fieldSchemeName)
{
    m_SchemeHeader->fieldTypeIndex.clear();
    for (int column = 0; const std::string& name : fieldSchemeName) {
        if (!m_SchemeHeader->fieldTypeIndex.emplace(name, column++).second)
            throw std::invalid_argument(Base::Format("the column {0} of {1} stands twice", name, tableName()));
    }
}

void TDUniversallyTable::OnAddRow(std::unique_ptr<TDUniversally> memberInstance)
{
    const auto idColumn = m_SchemeHeader->fieldTypeIndex.find("Id");
    // With the columns Name and Id the key comes from column 1; with no Id it comes from column 0.
    const std::size_t column = idColumn == m_SchemeHeader->fieldTypeIndex.end() ? 0 : idColumn->second;
    const std::vector<FieldData>& values = memberInstance->listData();
    std::string key = column < values.size() ? values[column].ToString() : std::string();
    // The first row with a key wins; a later one is freed on return, since memberInstance still
    // owns it.
    if (m_DataCache.contains(key)) {
        Debugger::LogWarningF("Invaild,  TD{0}Table Id already exists {1}", tableName(), key);
        return;
    }
    // Growing the vector moves the pointers, not the rows, so the addresses stored below stay
    // good.
    const TDUniversally& row = *m_EveryRow.emplace_back(std::move(memberInstance));
    m_DataCache.emplace(std::move(key), &row);
    m_DataList.push_back(&row);
}

} // namespace Brell
