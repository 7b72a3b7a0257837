#pragma once

#include "base/Statics.h"
#include "tables/Define.h"
#include "tables/core/TDTableMetaData.h"
#include "tables/core/TableStore.h"

namespace Brell {

// The static lookups of one table. `Self` names its file in a constant FileName, adds its own lookups, and overrides
// the store's hooks to index them.
template <class Self, class Record, class Key>
class Table : protected TableStore<Key> {
    using Store = TableStore<Key>;

public:
    static const Record* GetData(Key key) { return GetData(key, Define::ENGINE_EDITOR || Define::DEVELOPMENT_BUILD); }
    // Takes only a real bool, since some tables also have a GetData of two numbers.
    static const Record* GetData(Key key, std::same_as<bool> auto showErrorTips)
    {
        return static_cast<const Record*>(store().Find(key, showErrorTips));
    }

    // In file order; empty unless the table is read whole.
    static std::vector<const Record*> dataList()
    {
        std::vector<const Record*> records;
        for (const TableRecord* record : store().dataList())
            records.push_back(static_cast<const Record*>(record));
        return records;
    }
    static int count() { return static_cast<int>(store().dataList().size()); }
    static std::string Dump() { return store().Dump(); }

    static FieldSourceMap GetFieldHeadIndex() { return Record().GetFieldHeadIndex(); }
    static std::vector<std::pair<std::string_view, FieldType>> columns() { return Record().columns(); }
    static TDTableMetaData metaData() { return {PreParse, Parse, PostParse, std::string(Self::FileName)}; }
    static void PreParse() { store().PreParse(); }
    static void Parse(TableBytes fileData, const std::string& filePath)
    {
        store().Parse(std::move(fileData), filePath);
    }
    static void PostParse() { store().PostParse(); }

protected:
    using Store::Store;

    static Self& self() { return *s_Self; }

private:
    static Store& store() { return static_cast<Table&>(self()); }

    std::unique_ptr<TableRecord> MakeRecord() const override { return std::make_unique<Record>(); }

    static inline constinit Base::Static<Self> s_Self;
};

} // namespace Brell
