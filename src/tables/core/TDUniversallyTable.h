#pragma once

#include "tables/core/NamedCellQueries.h"
#include "tables/core/TDTableMetaData.h"
#include "tables/format/FieldData.h"

#include <memory>
#include <optional>

namespace Brell {

// The columns of a table read without a record class.
class TDUniversallySchemeHeader {
public:
    // 0 for a name that is no column.
    int GetFieldTypeIndex(std::string_view fieldName) const;

    FieldSourceMap fieldTypeIndex;
    std::vector<FieldType> fieldTypes;
    std::string tableName;
};

// A row of such a table: a value per column, found by the column's name.
class TDUniversally : public NamedCellQueries<TDUniversally> {
public:
    TDUniversally(std::shared_ptr<const TDUniversallySchemeHeader> schemeHeader, IDataStreamReader& dataR);

    // Reads the row at the reader's position, each cell as its column's type; an unknown type reads as text.
    void ReadRow(IDataStreamReader& dataR);
    const std::vector<FieldData>& listData() const { return m_ListData; }

    // The column's declared type; Unkown for a name that is no column.
    FieldType GetFieldData(std::string_view fieldName) const;

private:
    friend NamedCellQueries<TDUniversally>;

    const FieldData* Find(std::string_view fieldName) const;

    std::vector<FieldData> m_ListData;
    std::shared_ptr<const TDUniversallySchemeHeader> m_SchemeHeader;
};

// A table of any file, its rows keyed by the text of their "Id" column, or of their first without one. Rows stay
// valid, at their address, until the table goes.
class TDUniversallyTable {
public:
    explicit TDUniversallyTable(std::string tableName);
    TDUniversallyTable(const TDUniversallyTable&) = delete;
    TDUniversallyTable& operator=(const TDUniversallyTable&) = delete;

    // The three load steps of this table; it must outlive the load.
    const TDTableMetaData& metaData();
    const std::string& tableName() const { return m_SchemeHeader->tableName; }

    void PreParse() {}
    // Throws for a damaged file or two columns of one name.
    void Parse(TableBytes fileData, const std::string& filePath);
    void Reload(TableBytes fileData, const std::string& filePath) { Parse(std::move(fileData), filePath); }
    void PostParse() {}

    int Count() const { return static_cast<int>(m_DataCache.size()); }
    // Null, with a warning, for an unknown key.
    const TDUniversally* GetData(std::string_view id) const;
    // Null outside the rows.
    const TDUniversally* GetDataByIndex(int index) const;

private:
    void BuildFieldTypeIndex(const std::vector<std::string>& fieldSchemeName);
    void OnAddRow(std::unique_ptr<TDUniversally> memberInstance);

    std::map<std::string, const TDUniversally*, std::less<>> m_DataCache;
    std::vector<const TDUniversally*> m_DataList;
    std::optional<TDTableMetaData> m_MetaData;
    std::shared_ptr<TDUniversallySchemeHeader> m_SchemeHeader;
    std::vector<std::unique_ptr<TDUniversally>> m_EveryRow;
};

} // namespace Brell
