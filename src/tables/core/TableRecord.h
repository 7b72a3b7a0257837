#pragma once

#include "tables/core/TDUniversallySet.h"

#include <memory>
#include <span>

namespace Brell {

// One row of a table. A record class lists its columns as members, the key first, and they read like accessors:
//
//     Column<int> uID{this, "UID"};          // building->uID()
class TableRecord {
public:
    // A column's name, and its value in this row. The value's type is the column's from the start.
    struct Cell {
        std::string_view name;
        FieldData value;
    };

    template <class T>
    class Column {
    public:
        Column(TableRecord* record, std::string_view name) : m_Cell{name, T()} { record->m_Cells.push_back(&m_Cell); }

        const T& operator()() const { return m_Cell.value.template As<T>(); }

    private:
        Cell m_Cell;
    };

    TableRecord() = default;
    TableRecord(const TableRecord&) = delete;
    TableRecord& operator=(const TableRecord&) = delete;
    virtual ~TableRecord() = default;

    // `filedIndex` gives the record's field for each of the file's columns.
    void ReadRow(IDataStreamReader& dataR, std::span<const int> filedIndex);
    // Runs before the record is handed out: drops what was derived from the columns.
    virtual void Reset() {}

    FieldSourceMap GetFieldHeadIndex() const;
    // The known columns, the key first, each with its type.
    std::vector<std::pair<std::string_view, FieldType>> columns() const;
    const FieldData& key() const { return m_Cells.front()->value; }
    const TDUniversallySet& extend() const
    {
        return m_TDUniversallySet ? *m_TDUniversallySet : TDUniversallySet::empty;
    }
    // Every column, each followed by a tab.
    std::string ToString() const;

private:
    std::vector<Cell*> m_Cells;
    std::unique_ptr<TDUniversallySet> m_TDUniversallySet;
};

} // namespace Brell
