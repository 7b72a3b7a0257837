/*
 * Writes small table files, loads them and checks what lookups return, log and report. Load takes
 * the bytes through the three steps in a table's meta data, after which the static GetData finds
 * records by key. The typed tables are shared by the whole program, so a test starts from its own
 * load and not from an empty table. TDWoodTable builds a record when its key is first looked up,
 * TDStepTable builds its records while parsing. The last tests cover the choice of a reader and a
 * table without a record type.
 */
#include "tables/core/Table.h"

#include "foundation/files/PackageFaults.h"
#include "support/LogCapture.h"
#include "tables/core/TDUniversallyTable.h"
#include "tables/core/TableStringDB.h"
#include "tables/format/TableWriter.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

namespace Brell {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Two keys that fall into one bucket of the string database.
const std::string First = "key9328";
const std::string Second = "key60826";

// Columns are matched with the file by name, not by position. WoodFile has no Weight, so that
// stays 0, and its Grain has no member here and is reached through extend().
struct TDWood : TableRecord {
    Column<std::string> id{this, "Id"};
    Column<int> price{this, "Price"};
    Column<float> weight{this, "Weight"};
};

// Adds an index from price to key. It holds keys and not records, so filling it during a parse
// builds nothing; GetByPrice passes the key to GetData, which builds the record if needed. A price
// that no row has makes at() throw std::out_of_range.
class TDWoodTable : public Table<TDWoodTable, TDWood, std::string_view> {
public:
    static constexpr std::string_view FileName = "wood";

    TDWoodTable() : Table("TDWood", Records::OnFirstLookup) {}

    static const TDWood* GetByPrice(int price) { return GetData(self().m_IdByPrice.at(price)); }
    // The records built since the table was first used.
    static int built() { return self().m_Built; }

private:
    // emplace keeps an entry that is already there, so without this a reload would go on finding
    // keys by the prices of the earlier file.
    void ClearExtend() override { m_IdByPrice.clear(); }
    void CompleteRowHead(std::string_view key, IDataStreamReader& row) override
    {
        m_IdByPrice.emplace(row.ReadCurRowInt("Price"), key);
    }
    void CompleteRowAdd(const TableRecord&) override { ++m_Built; }

    std::map<int, std::string> m_IdByPrice;
    int m_Built = 0;
};

struct TDStep : TableRecord {
    Column<int> iD{this, "ID"};
    Column<std::string> text{this, "Text"};
};

struct TDStepTable : Table<TDStepTable, TDStep, int> {
    static constexpr std::string_view FileName = "step";

    TDStepTable() : Table("TDStep", Records::AllDuringParse) {}
};

std::vector<std::uint8_t> WoodFile(int firstPrice)
{
    TableWriter writer({{"Id", "string"}, {"Grain", "vector2"}, {"Price", "int"}});
    writer.AddRow(std::vector<FieldData>{First, glm::vec2(1, 2), firstPrice});
    writer.AddRow(std::vector<FieldData>{Second, glm::vec2(3, 4), 20});
    return writer.bytes();
}

// If onParse throws, onPostParse is not run, and the next load starts from there.
void Load(const TDTableMetaData& table, std::vector<std::uint8_t> file)
{
    table.onPreParse();
    table.onParse(std::move(file), TableHelper::GetTableFilePath(table.tableName));
    table.onPostParse();
}

TEST(TableTest, FindsRowsWhoseKeysCollideAndKeepsUnknownColumns)
{
    Testing::LogCapture log;
    Load(TDWoodTable::metaData(), WoodFile(10));
    TableStringDB::CleanTemp();
    // Guards the premise: if the two keys no longer shared a bucket, the lookups below would prove
    // nothing about collisions.
    ASSERT_EQ(TableStringDB::GetHashCode(Second) & TableStringDB::SUB_HASH_MASK, TableStringDB::GetHashCode(First));

    const TDWood* wood = TDWoodTable::GetData(Second);
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->ToString(), Second + "\t20\t0\t");
    EXPECT_EQ(wood->extend().GetVector2("Grain", {}), glm::vec2(3, 4));
    // A column of another kind gives 0. The default, 7, is only for a column that the file does
    // not have.
    EXPECT_EQ(wood->extend().GetInt("Grain", 7), 0);
    EXPECT_EQ(wood->extend().GetInt("Knots", 7), 7);
    EXPECT_EQ(TDWoodTable::GetByPrice(20), wood);
    EXPECT_EQ(TDWoodTable::GetData(First)->price(), 10);
    EXPECT_EQ(TDWoodTable::GetData("Oak"), nullptr);
    EXPECT_EQ(TDWoodTable::GetData("", true), nullptr);
    // Only a development build names a missing key; the empty text is no key at all.
    EXPECT_EQ(log.Count("Can't find key"), Define::DEVELOPMENT_BUILD ? 1 : 0);
    EXPECT_EQ(log.Contains("Can't find key Oak in TDWood"), Define::DEVELOPMENT_BUILD);
    EXPECT_EQ(TDWoodTable::count(), 0);
    EXPECT_THAT(log.errors(), testing::IsEmpty());
}

TEST(TableTest, AMissingKeyInTheBucketOfAKnownOneIsNotFoundAndBuildsNothing)
{
    // Only the first key is registered, so the second, never met, is given its code.
    TableStringDB::CleanAll();
    TableWriter writer({{"Id", "string"}, {"Price", "int"}});
    writer.AddRow(std::vector<FieldData>{First, 10});
    Testing::LogCapture log;
    Load(TDWoodTable::metaData(), writer.bytes());
    // With equal codes the code cannot tell the keys apart. The lookup has to compare the key
    // itself, or it would answer with the row of First.
    ASSERT_EQ(TableStringDB::GetHashCode(Second), TableStringDB::GetHashCode(First));

    // Before and after the known key was looked up, and with and without the warning.
    EXPECT_EQ(TDWoodTable::GetData(Second), nullptr);
    const TDWood* known = TDWoodTable::GetData(First);
    ASSERT_TRUE(known);
    // The counter is not reset by a load, so only its change from here on means something.
    const int built = TDWoodTable::built();
    for (int lookup = 0; lookup < 3; ++lookup) {
        EXPECT_EQ(TDWoodTable::GetData(Second), nullptr);
        EXPECT_EQ(TDWoodTable::GetData(Second, false), nullptr);
    }
    EXPECT_EQ(TDWoodTable::built(), built);
    EXPECT_EQ(TDWoodTable::GetData(First), known);
    EXPECT_EQ(known->price(), 10);

    EXPECT_THAT(log.errors(), testing::IsEmpty());
    // Four warnings: the lookup before the known key was found, and the three in the loop that do
    // not pass false.
    EXPECT_EQ(log.Count("Can't find key " + Second + " in TDWood"), Define::DEVELOPMENT_BUILD ? 4 : 0);
}

TEST(TableTest, ARepeatedKeyHasItsFirstPlaceAndItsLastData)
{
    TableWriter writer({{"ID", "int"}, {"Text", "string"}});
    for (const auto& [id, text] : {std::pair(9, "old"), {3, "other"}, {9, "new"}})
        writer.AddRow(std::vector<FieldData>{id, text});
    Testing::LogCapture log;
    Load(TDStepTable::metaData(), writer.bytes());
    // The smallest int stands for no key, like the empty text in a string table: null and no
    // warning, although the second argument is true.
    EXPECT_EQ(TDStepTable::GetData(std::numeric_limits<int>::min(), true), nullptr);
    EXPECT_FALSE(log.Contains("Can't find key"));

    // The rows arrive as 9 old, 3 other, 9 new. The repeat changes the data of 9 but does not move
    // it behind 3.
    EXPECT_EQ(TDStepTable::Dump(), "9\tnew\t\n3\tother\t\n");
    EXPECT_THAT(TDStepTable::dataList(), testing::ElementsAre(TDStepTable::GetData(9), TDStepTable::GetData(3)));
}

TEST(TableTest, RecordsOutliveAReloadAndAFailedParseAnswersNothing)
{
    Load(TDWoodTable::metaData(), WoodFile(10));
    const TDWood* before = TDWoodTable::GetData(First);
    Load(TDWoodTable::metaData(), WoodFile(11));
    EXPECT_EQ(before->price(), 10);
    EXPECT_EQ(TDWoodTable::GetData(First)->price(), 11);

    // Without bytes, Parse reads the path. The missing file makes it throw, and the rows of the
    // load before are no longer found.
    EXPECT_THROW(TDWoodTable::Parse(std::nullopt, "no/such/table.xc"), std::filesystem::filesystem_error);
    EXPECT_EQ(TDWoodTable::GetData(First), nullptr);
}

TEST(TableTest, ALookupDuringAParseGivesAWholeRecordOrNone)
{
    Testing::LogCapture log;
    Load(TDWoodTable::metaData(), WoodFile(10));
    std::atomic<bool> done = false;
    // Declared after done, so that when the ASSERT below returns early the thread is joined before
    // the flag it writes is destroyed.
    const std::jthread worker([&] {
        for (int round = 0; round < 200; ++round)
            TDWoodTable::Parse(WoodFile(round), "");
        done = true;
    });
    while (!done) {
        // Null is a valid answer while the rows are being replaced. The price of Second is 20 in
        // every round, so any other value would come from a half-built record.
        if (const TDWood* wood = TDWoodTable::GetData(Second)) {
            ASSERT_EQ(wood->price(), 20);
        }
    }
}

TEST(TableTest, ADamagedFileThrowsOrLoadsAndTheNextLoadRecovers)
{
    Testing::LogCapture log;
    const auto sound = WoodFile(10);
    // The lookups are inside the guard because this table decodes a row only when it is looked up,
    // so damage in a row shows there and not in Load.
    const auto loads = [](std::vector<std::uint8_t> file) {
        return Base::Guard("Load", [&] {
            Load(TDWoodTable::metaData(), std::move(file));
            TDWoodTable::GetData(First);
            TDWoodTable::GetData(Second);
        });
    };
    // Tries the file cut at every length, from empty upwards, and every byte with five patterns of
    // flipped bits. The results are ignored, as both loading and throwing will do; a crash or an
    // escaping exception fails the test.
    for (std::size_t position = 0; position < sound.size(); ++position) {
        loads({sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(position)});
        for (const int flipped : {0x01, 0x0F, 0x70, 0x80, 0xFF}) {
            auto changed = sound;
            changed[position] ^= static_cast<std::uint8_t>(flipped);
            loads(changed);
        }
    }
    EXPECT_TRUE(log.Contains("Damaged table"));
    ASSERT_TRUE(loads(sound));
    EXPECT_EQ(TDWoodTable::GetData(Second)->price(), 20);
}

TEST(TableTest, ATableThatDoesNotReadAndADamagedRowAreDamageToThePackage)
{
    Testing::LogCapture log;
    // The row index reads; the row itself has a text where its weight should be.
    TableWriter writer({{"Id", "string"}, {"Weight", "string"}});
    writer.AddRow(std::vector<FieldData>{First, std::string("heavy")});
    Load(TDWoodTable::metaData(), writer.bytes());
    EXPECT_TRUE(PackageFaults::reports().empty());
    // Both lookups throw, yet the row is reported once.
    for (int lookup = 0; lookup < 2; ++lookup)
        EXPECT_ANY_THROW(TDWoodTable::GetData(First));
    EXPECT_THAT(PackageFaults::reports(),
                ElementsAre(HasSubstr("the row of key9328 in the table of TDWood is damaged")));

    const std::vector<std::uint8_t> sound = WoodFile(10);
    TDWoodTable::PreParse();
    // 40 bytes reach past the 28 of the header but end among the column types, so the parse itself
    // fails and the report names the table instead of a row.
    EXPECT_ANY_THROW(TDWoodTable::Parse(std::vector(sound.begin(), sound.begin() + 40), "wood"));
    TDWoodTable::PostParse();
    EXPECT_EQ(PackageFaults::reports().back(), "the table of TDWood could not be read");
    EXPECT_EQ(log.Count("the package is damaged"), 2);
}

TEST(TableHelperTest, NamesTheFirstReaderOfARunOnly)
{
    for (int run = 0; run < 2; ++run) {
        Testing::LogCapture log;
        const TableWriter writer({{"Id", "int"}, {"Price", "int"}});
        static_cast<void>(TableHelper::CreateDataStreamReader(writer.bytes(), "first"));
        static_cast<void>(TableHelper::CreateDataStreamReader(writer.bytes(), "second"));
        EXPECT_EQ(log.Count("CreateDataStreamReader"), 1);
        EXPECT_TRUE(log.Contains("CreateDataStreamReader DataStreamReaderXCData first"));
        // Clearing the statics begins a new run, so the second round names its first reader again.
        Base::ResetStatics();
    }
}

TEST(TDUniversallyTableTest, KeysRowsByTheirIdTextAndFindsValuesByColumnName)
{
    Testing::LogCapture log;
    TDUniversallyTable table("sawmill");
    TableWriter writer({{"Speed", "float"}, {"Id", "int"}, {"Place", "vector3"}});
    // Id is an int in the second column, and rows are still found by its text, such as "9". Of the
    // two rows with 4 only one counts, and the other is logged.
    for (const int id : {4, 9, 4})
        writer.AddRow(std::vector<FieldData>{1.5f, id, glm::vec3(1, 2, 3)});
    const TDTableMetaData& steps = table.metaData();
    steps.onParse(writer.bytes(), "sawmill");
    EXPECT_EQ(log.Count("Invaild,  TDsawmillTable Id already exists 4"), 1);

    ASSERT_EQ(table.Count(), 2);
    const TDUniversally& row = *table.GetData("9");
    EXPECT_EQ(table.GetDataByIndex(1), &row);
    EXPECT_EQ(table.GetDataByIndex(2), nullptr);
    EXPECT_EQ(row.GetVector3("Place", {}), glm::vec3(1, 2, 3));
    // Place is a vector3, so this gives the zero vector and not the default.
    EXPECT_EQ(row.GetVector2("Place", {7, 7}), glm::vec2());
    EXPECT_EQ(row.GetFloat("Absent", 2), 2);
    EXPECT_EQ(row.GetFieldData("Speed"), FieldType::Float);
    EXPECT_EQ(table.GetData("5"), nullptr);
    EXPECT_TRUE(log.Contains("Can't find key 5 in TDsawmill"));

    TableWriter twice({{"Id", "string"}, {"Id", "int"}});
    // With two columns named Id the key would be ambiguous, so the table is refused.
    EXPECT_THROW(table.Reload(twice.bytes(), "sawmill"), std::invalid_argument);
}

} // namespace
} // namespace Brell
