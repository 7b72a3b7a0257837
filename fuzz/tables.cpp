// Reads a table file as the loader does: every cell through the binary reader that the game uses and through the
// tab-separated reader, and the same bytes as typed tables, one indexed on first lookup and one read whole.

#include "Fuzzing.h"
#include "base/Statics.h"
#include "tables/format/DataStreamReaderTxt.h"
#include "tables/format/DataStreamReaderXCData.h"
#include "tables/format/FieldData.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDTask.h"

#include <stdexcept>

namespace {

using namespace Brell;

// Each row from its head, cell by cell in the type of its column, then each row again by its offset.
void ReadEveryCell(IDataStreamReader& reader)
{
    std::vector<int> offsets;
    for (int row = reader.GetRowCount(); row > 0; --row) {
        reader.ParseDataRowHead();
        offsets.push_back(reader.GetCurRowDataOffset());
        for (int column = reader.MoreFieldOnRow(); column >= 0; column = reader.MoreFieldOnRow())
            static_cast<void>(FieldData::Read(reader, reader.NextFiledType()));
        reader.SkipToNextDataRow();
    }
    for (const std::string& name : reader.GetSchemeName()) {
        for (const int offset : offsets) {
            reader.BeginDataRow(offset);
            static_cast<void>(reader.ReadCurRowString(name));
        }
    }
}

template <class Table, class Key>
void LoadAndLookUp(const std::vector<std::uint8_t>& bytes, std::span<const Key> keys)
{
    const TDTableMetaData table = Table::metaData();
    table.onPreParse();
    // The loader logs a table that throws and goes on without it.
    try {
        table.onParse(bytes, table.tableName);
    } catch (const std::exception&) {
        return;
    }
    table.onPostParse();
    for (const Key key : keys)
        static_cast<void>(Table::GetData(key, false));
    static_cast<void>(Table::dataList());
}

// A table keeps the records of every load, so that none moves under its users; the next input starts afresh.
struct FreshTables {
    ~FreshTables() { Base::ResetStatics(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::SilenceLog();
    const auto [way, input] = Fuzzing::Choose({data, size}, 5);
    const std::vector<std::uint8_t> bytes(input.begin(), input.end());
    static constexpr std::array<int, 4> Numbers{0, 1, 2, -1};
    static constexpr std::array<std::string_view, 3> Names{"a", "ItemCash", "0"};
    const FreshTables fresh;
    try {
        switch (way) {
        case 0: {
            DataStreamReaderXCData reader(bytes);
            ReadEveryCell(reader);
            break;
        }
        case 1: {
            DataStreamReaderTxt reader(input);
            ReadEveryCell(reader);
            break;
        }
        case 2: LoadAndLookUp<TDBuildingTable, int>(bytes, Numbers); break;
        case 3: LoadAndLookUp<TDTaskTable, int>(bytes, Numbers); break;
        default: LoadAndLookUp<TDItemTable, std::string_view>(bytes, Names); break;
        }
    } catch (const std::exception&) {
        // A damaged file or a cell of the wrong kind; the callers' guards log it.
    }
    return 0;
}
