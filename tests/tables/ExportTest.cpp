/*
 * Checks the way from the CSV sources in content/tables to .xc files and back into loaded tables.
 * ExportTables yields packed files and a list of errors; the tests compare two readers on those
 * files, give the exporter faulty sources, or load damaged bytes through the table classes. Tests
 * that alter a source do so on a copy in a temporary folder. The last test ends each probe with
 * the undamaged file, because a lookup after it relies on that load.
 */
#include "pack/tables/TableExport.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/TempFolder.h"
#include "tables/format/DataStreamReaderXCData.h"
#include "tables/format/DataStreamReaderXCFile.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDShopGood.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Brell {
namespace {

using Pack::ExportTables;
using Pack::TableError;
using testing::FieldsAre;

const std::filesystem::path Shipped = Testing::SourcePath("content/tables");

std::map<std::string, std::vector<std::uint8_t>> ShippedFiles()
{
    // Keyed by packed path, such as "config/building.xc". The export's errors are dropped here, so
    // a table that failed shows up as a missing key, on which at() throws.
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (Pack::PackedFile& file : ExportTables(Shipped).files)
        files.emplace(file.path, std::move(file.bytes));
    return files;
}

// Every cell read by its column's type, as text.
std::vector<std::string> Cells(CellDecoder& reader)
{
    std::vector<std::string> cells;
    // A row is read in a fixed order: its head, then its cells until MoreFieldOnRow answers with a
    // negative number, then the skip to the next row. The cells of all rows end up in one flat
    // list.
    for (int row = reader.GetRowCount(); row > 0; --row) {
        reader.ParseDataRowHead();
        for (int column = reader.MoreFieldOnRow(); column >= 0; column = reader.MoreFieldOnRow()) {
            const FieldType type = reader.NextFiledType();
            if (type == FieldType::Bool) {
                // The kind has to be looked at before the read below consumes the cell. A Bool
                // column may store just these two kinds.
                const auto kind = reader.PeekCellKind();
                EXPECT_TRUE(kind == CellKind::INT0TYPE || kind == CellKind::INT1TYPE);
            }
            cells.push_back(FieldData::Read(reader, type).ToString());
        }
        reader.SkipToNextDataRow();
    }
    return cells;
}

TEST(ExportTest, TheShippedSourcesBecomeTheTablesAndBothReadersAgreeOnThem)
{
    const Pack::TableExport exported = ExportTables(Shipped);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_THAT(exported.errors, testing::IsEmpty()) << exported.errors.front().ToString();
    std::vector<std::string> paths;
    for (const Pack::PackedFile& file : exported.files)
        paths.push_back(file.path);
    for (const std::string_view table :
         {"const", "role", "item", "building", "building_upgrade", "shop_good", "role_upgrade", "role_special_effect",
          "prop", "ad_config", "ad_placement", "app_config", "remote_config", "building_pub", "task", "language",
          "language_de", "language_zh", "language_sv"})
        EXPECT_THAT(paths, testing::Contains(Base::Format("config/{0}.xc", table)));
    // The 19 names above are among these 28 files; the count also catches a table that is added or
    // lost without being named. English has no prefixed file of its own.
    EXPECT_EQ(paths.size(), 28u);
    EXPECT_THAT(paths, testing::Not(testing::Contains("config/language_en.xc")));

    const Testing::TempFolder folder;
    for (const Pack::PackedFile& file : exported.files) {
        DataStreamReaderXCData inMemory(file.bytes);
        // Both readers get the same bytes, one from memory and one from disk. The file table.xc is
        // written anew on each round, after the reader of the previous round has gone.
        DataStreamReaderXCFile streamed(folder.Write("table.xc", std::string(file.bytes.begin(), file.bytes.end())));
        EXPECT_EQ(inMemory.GetSchemeName(), streamed.GetSchemeName()) << file.path;
        EXPECT_EQ(inMemory.GetFieldTypes(), streamed.GetFieldTypes()) << file.path;
        const std::vector<std::string> cells = Cells(inMemory);
        EXPECT_EQ(cells, Cells(streamed)) << file.path;
        // The settings tables hold only what the game reads: the remote settings nothing.
        if (file.path != "config/app_config.xc" && file.path != "config/remote_config.xc") {
            EXPECT_GT(cells.size(), 3u) << file.path;
        }
    }
}

// A copy of the shipped sources with one file replaced.
class BadSourceTest : public testing::Test {
protected:
    // Returns the errors of an export in which the file called name holds text, and checks on the
    // way that the faulty table was not packed: for "task.csv" no file may be called
    // "config/task.xc". A name that is not among the shipped ones adds a file instead of replacing
    // one.
    std::vector<TableError> ErrorsWith(const std::string& name, std::string_view text)
    {
        const std::filesystem::path tables = m_Folder.path() / "tables";
        // The copy below throws on a file that already exists, so what the previous call left must
        // go first.
        std::filesystem::remove_all(tables);
        std::filesystem::copy(Shipped, tables);
        m_Folder.Write("tables/" + name, text);
        Pack::TableExport exported = ExportTables(tables);
        for (const Pack::PackedFile& file : exported.files)
            EXPECT_NE(file.path, "config/" + name.substr(0, name.find('.')) + ".xc");
        return exported.errors;
    }

    Testing::TempFolder m_Folder;
};

TEST_F(BadSourceTest, ABadCellARepeatedKeyOrAnOverlongRowIsRefusedWithItsPlace)
{
    const std::string header = "ID,Value\n";
    // One such text fits under the limit of 32767 and two in a row, 40000, do not. The error for
    // two of them in one cell must therefore name row B and not row A.
    const std::string longText(20000, 'x');
    // Rows and columns count from 1 and the header is row 1, so "x2" in the second data row stands
    // at row 3, column 2. An empty line counts as a row: the repeated key after one is at row 4.
    // Column 0 means that the fault belongs to no single cell, as with a missing column.
    const struct {
        std::string file, text;
        int row, column;
        std::string cause;
    } cases[] = {
        {"task.csv", "ID,Type,Target,Reward,Text\n1,2,,,a\n2,x2,,,b\n", 3, 2, "\"x2\" is not a whole number"},
        {"task.csv", "ID,Type,Target,Reward,Text\n1,2,,,a\n\n1,3,,,b\n", 4, 1, "the key 1 is also in row 2"},
        // A line break inside a quoted cell starts no row of the spreadsheet.
        {"task.csv", "ID,Type,Target,Reward,Text\n1,2,,,\"a\nb\"\n2,x2,,,c\n", 3, 2, "\"x2\" is not a whole number"},
        {"task.csv", "ID,Type,Target,Reward,Text\n,2,,,a\n", 2, 1, "the key is empty"},
        {"task.csv", "ID,Type,Target,Reward,Text\n1,2,,,a,extra\n", 2, 6, "more cells than the header"},
        {"task.csv", "ID,Type,Target,Reward,Text,Txet\n", 1, 6, "no column \"Txet\""},
        {"task.csv", "Type,ID,Target,Reward,Text\n", 1, 1, "must come first"},
        {"task.csv", "ID,Type,Target,Reward,Text\n1,2,\"3\n4,,a\n", 2, 3, "never closed"},
        {"item.csv", "ConfigID,Name,Icon,PrefabName,NeedTools,IsShip,Price,RecyclePrice\nA,,,,,yes,1,1\n", 2, 6,
         "neither true nor false"},
        {"building.csv", "UID,IconOffset\n1,\"1,2\"\n", 1, 0, "the column Script is missing"},
        {"const.csv", header + "A," + longText + "\nB," + longText + longText + "\n", 3, 2, "longer than 32767"},
        {"language.csv", "Id,de\nHi,Hallo\n", 1, 0, "the column en is missing"},
        {"language.csv", "Id,en,de\nHi,x," + longText + longText + "\n", 2, 3, "longer than 32767"},
        {"language.csv", "Id,en,../x\nHi,Hello,y\n", 1, 3, "no language prefix"},
        {"const.csv", header + "A,\xFF\n", 2, 2, "not UTF-8"},
    };
    for (const auto& fault : cases) {
        // Contains lets a source raise further errors beside the expected one.
        EXPECT_THAT(ErrorsWith(fault.file, fault.text),
                    testing::Contains(
                        FieldsAre("tables/" + fault.file, fault.row, fault.column, testing::HasSubstr(fault.cause))))
            << fault.text;
    }
    // A source that matches no table gives exactly one error, with row and column 0 because the
    // whole file is at fault. Its wording is left open.
    EXPECT_THAT(ErrorsWith("sawmill.csv", header),
                testing::ElementsAre(FieldsAre("tables/sawmill.csv", 0, 0, testing::_)));
}

TEST(ExportTest, AQuotedCellKeepsCommasQuotesAndLineBreaks)
{
    const Testing::TempFolder folder;
    std::filesystem::copy(Shipped, folder.path() / "tables");
    // The source starts with a UTF-8 byte order mark and ends its lines with CR LF. The mark must
    // not become part of the column name Id, and the CR LF inside the quotes must stay while the
    // one after them ends the row. A doubled quote stands for one.
    folder.Write("tables/app_config.csv", "\xEF\xBB\xBFId,Value\r\nmail,\"a,\"\"b\"\"\r\nc\"\r\n");
    // Each language has a file of its own, so only a text with its key must fit into a row.
    const std::string text(20000, 'x');
    folder.Write("tables/language.csv", "Id,en,de\nLong," + text + "," + text + "\n");
    const auto files = [&] {
        std::map<std::string, std::vector<std::uint8_t>> found;
        for (Pack::PackedFile& file : ExportTables(folder.path() / "tables").files)
            found.emplace(file.path, std::move(file.bytes));
        return found;
    }();
    EXPECT_TRUE(files.contains("config/language_de.xc"));
    DataStreamReaderXCData reader(files.at("config/app_config.xc"));
    // The row head must be read before the first cell.
    reader.ParseDataRowHead();
    EXPECT_EQ(reader.ReadString(), "mail");
    EXPECT_EQ(reader.ReadString(), "a,\"b\"\r\nc");
}

// Loads a table through its steps and reads every key, as the game would; a damaged row may throw from a lookup.
template <class Table, class Key>
bool LoadAndRead(std::vector<std::uint8_t> file, const std::vector<Key>& keys, const std::function<void()>& use)
{
    // Runs all three load steps, the lookups and the caller's own use inside one guard, and passes
    // on its result. The file is moved into Parse, so a caller that needs the bytes again hands in
    // a copy.
    return Base::Guard("Load", [&] {
        Table::PreParse();
        Table::Parse(std::move(file), "");
        Table::PostParse();
        for (const Key& key : keys) {
            if (const auto* row = Table::GetData(key))
                static_cast<void>(row->ToString());
        }
        use();
    });
}

TEST(ExportTest, ACutOrChangedRealTableNeverBreaksTheGame)
{
    Testing::LogCapture log;
    const auto files = ShippedFiles();
    // Tries every shorter length from 0 up, then flips bits in each byte by four masks: the lowest
    // bit, bit 4, the top bit and all eight. A file of 100 bytes gives 100 cuts and 400 changes.
    // The results of those loads are ignored, as a damaged file may load or fail; what counts is
    // that the program survives.
    const auto probe = [&](const std::vector<std::uint8_t>& sound, auto load) {
        for (std::size_t length = 0; length < sound.size(); ++length)
            load(std::vector(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length)));
        for (std::size_t position = 0; position < sound.size(); ++position) {
            for (const int flip : {0x01, 0x10, 0x80, 0xFF}) {
                auto changed = sound;
                changed[position] ^= static_cast<std::uint8_t>(flip);
                load(changed);
            }
        }
        // The sound file comes last: it shows that damage leaves nothing behind that stops a good
        // load, and it leaves the table filled for the lookup of gems_80 below.
        EXPECT_TRUE(load(sound));
    };
    probe(files.at("config/building.xc"), [](std::vector<std::uint8_t> file) {
        // Beyond ToString, this also goes through the model names and the cost list, which come
        // from splitting cell texts.
        return LoadAndRead<TDBuildingTable>(std::move(file), std::vector{10, 20, 21}, [] {
            if (const TDBuilding* building = TDBuildingTable::GetData(21))
                static_cast<void>(building->GetModePrefabName(2).size() + building->costItemList().size());
        });
    });
    probe(files.at("config/shop_good.xc"), [](std::vector<std::uint8_t> file) {
        return LoadAndRead<TDShopGoodTable>(
            std::move(file), std::vector<std::string_view>{"vip", "gems_80", "cash_free"},
            [] { static_cast<void>(TDShopGoodTable::GetIdListByIAP(IAPType::FreeCash)); });
    });
    const TDShopGood* gems = TDShopGoodTable::GetData("gems_80");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->rewardParamValue(), 80);
}

} // namespace
} // namespace Brell
