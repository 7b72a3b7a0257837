/*
 * Checks that table bytes come back as typed cells and that the writer makes bytes which the
 * readers accept. The parameterised tests run on the same input twice, from memory and through a
 * file on disk, and expect one result except where a test asks for its source. A reader opens a
 * whole file, ParseDataRowHead takes it onto a row, and the cells are then read in order or by
 * column name. The text reader and the reader of the older layout have separate tests.
 */
#include "support/TempFolder.h"
#include "tables/format/DataStreamReader.h"
#include "tables/format/DataStreamReaderTxt.h"
#include "tables/format/DataStreamReaderXCData.h"
#include "tables/format/DataStreamReaderXCFile.h"
#include "tables/format/TableWriter.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The columns ID (int) and Name (string), and one row with these cells.
Bytes TableWithRow(const Bytes& cells)
{
    // The row length counts its own two bytes: the six bytes of FiveAb give 8. Its high byte is
    // written as 0 below, so the cells may take 253 bytes at most.
    const auto rowLength = static_cast<std::uint8_t>(cells.size() + 2);
    Bytes file = {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 13, 0, 0, 0, 10, 0, 0, 0, rowLength};
    // The octal \26 is 0x16, the tag of a short string, and a length byte follows it. The type
    // names take 5 + 8 = 13 bytes and the column names 4 + 6 = 10, which are the 13 and the 10 in
    // the header above. If a name changes, its sum must change too.
    const std::string_view scheme = "\6\6\26\3int\26\6string\26\2ID\26\4Name";
    for (const char letter : scheme)
        file.push_back(static_cast<std::uint8_t>(letter));
    file.push_back(0);
    file.push_back(rowLength);
    for (const std::uint8_t byte : cells)
        file.push_back(byte);
    return file;
}

const Bytes FiveAb = {0x01, 5, 0x16, 2, 'a', 'b'};

enum class Source { Memory, File };

class ReaderTest : public testing::TestWithParam<Source> {
protected:
    // In File mode every call writes the same table.xc, so the tests use one reader at a time.
    std::unique_ptr<CellDecoder> Open(const Bytes& file)
    {
        if (GetParam() == Source::Memory)
            return std::make_unique<DataStreamReaderXCData>(file);
        return std::make_unique<DataStreamReaderXCFile>(
            m_Folder.Write("table.xc", std::string(file.begin(), file.end())));
    }

    std::unique_ptr<CellDecoder> OpenAtCells(const Bytes& cells)
    {
        auto reader = Open(TableWithRow(cells));
        reader->ParseDataRowHead();
        return reader;
    }

    Testing::TempFolder m_Folder;
};

TEST_P(ReaderTest, ReadsTheSchemeAndARowInOrderOrByName)
{
    const auto reader = OpenAtCells(FiveAb);
    EXPECT_EQ(reader->GetRowCount(), 1);
    EXPECT_THAT(reader->GetFieldTypes(), testing::ElementsAre(FieldType::Int, FieldType::String));
    // The argument maps column names to the caller's own indexes. The result follows the file's
    // columns: ID was not asked for and gives -1, Name gives 7.
    EXPECT_THAT(reader->GetFieldIndex({{"Name", 7}}), testing::ElementsAre(-1, 7));
    // 28 header bytes, 25 of scheme and 2 of row length put the first cell at 55.
    EXPECT_EQ(reader->GetCurRowDataOffset(), 55);

    // Reads by name leave the cursor alone, even one that throws, so ReadInt below still gets the
    // first cell.
    EXPECT_EQ(reader->ReadCurRowString("Name"), "ab");
    EXPECT_EQ(reader->ReadCurRowInt("Absent"), 0);
    EXPECT_THROW(reader->ReadCurRowFloat("Name"), std::runtime_error);
    EXPECT_EQ(reader->ReadInt(), 5);
    EXPECT_EQ(reader->ReadString(), "ab");
    EXPECT_EQ(reader->MoreFieldOnRow(), -1);

    // Reading past the last cell gives an empty string. MoreFieldOnRow then goes from -1, the row
    // is used up, to 1, the cursor is beyond it.
    EXPECT_EQ(reader->ReadString(), "");
    EXPECT_EQ(reader->MoreFieldOnRow(), 1);
}

TEST_P(ReaderTest, DecodesEachKindOfCell)
{
    // Integers are big-endian and signed at any width: the three bytes 80 00 00 are -2^23.
    EXPECT_EQ(OpenAtCells({0x03, 0x80, 0, 0})->ReadInt(), -8388608);
    EXPECT_EQ(OpenAtCells({0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE})->ReadInt64(), -2);
    EXPECT_EQ(OpenAtCells({0x0C, 1, 0, 0, 0, 0, 0, 0, 2})->ReadInt64(), 0x0100000000000002);
    EXPECT_TRUE(OpenAtCells({0x01, 2})->ReadBool());
    // 0xFF is -1 as a signed byte and reads as false, so a bool is more than a test for zero.
    EXPECT_FALSE(OpenAtCells({0x01, 0xFF})->ReadBool());
    EXPECT_EQ(OpenAtCells({0x05, 0x3F, 0x80, 0, 0})->ReadFloat(), 1.0f);
    EXPECT_EQ(OpenAtCells({0x07, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0})->ReadVector2(), glm::vec2(1, 2));
    EXPECT_EQ(OpenAtCells({0x26, 0, 1, 'x'})->ReadString(), "x");
}

TEST_P(ReaderTest, AWrongKindReadsAsZeroForIntegersAndThrowsOtherwise)
{
    // ReadInt does not take the five-byte kind 0x09. It gives 0 and passes the tag alone, so the
    // next read starts at 0x01 and gets 7.
    const auto reader = OpenAtCells({0x09, 0x01, 7, 0x00});
    EXPECT_EQ(reader->ReadInt(), 0);
    EXPECT_EQ(reader->ReadInt(), 7);
    EXPECT_THAT([&] { reader->ReadFloat(); },
                testing::ThrowsMessage<std::runtime_error>("Type Mismatch Must be Float"));
}

TEST_P(ReaderTest, ACutPayloadThrowsInMemoryAndReadsAsZerosFromAFile)
{
    // The tag 0x04 calls for four bytes and two are there. From a file the other two count as
    // zeros: 01 02 00 00.
    const auto reader = OpenAtCells({0x04, 1, 2});
    if (GetParam() == Source::Memory)
        EXPECT_THROW(reader->ReadInt(), std::out_of_range);
    else
        EXPECT_EQ(reader->ReadInt(), 0x01020000);
}

TEST_P(ReaderTest, RefusesCountsThatTheFileCannotHold)
{
    // Spoils the high byte of the 32-bit header numbers at offsets 4 to 20: 0x7F makes them huge,
    // 0xFF sets the sign bit.
    for (std::size_t field = 4; field <= 20; field += 4) {
        for (const int highByte : {0x7F, 0xFF}) {
            Bytes file = TableWithRow(FiveAb);
            file[field] = static_cast<std::uint8_t>(highByte);
            EXPECT_THROW(Open(file), std::out_of_range) << "header byte " << field;
        }
    }
    Bytes file = TableWithRow(FiveAb);
    // This is the low byte of the row length. A length of 1 does not even cover its own two bytes.
    file[54] = 1;
    EXPECT_THROW(Open(file)->ParseDataRowHead(), std::out_of_range);
}

TEST_P(ReaderTest, ReadsBackWhatTheWriterWrote)
{
    std::vector<std::int64_t> numbers;
    // Takes both sides of the powers of two up to 2^62, so that the numbers cross the borders
    // between cell widths: 7 bits give 127, 128, -128 and -129.
    for (int bits = 0; bits < 63; ++bits)
        numbers.insert(numbers.end(), {(1LL << bits) - 1, 1LL << bits, -(1LL << bits), -(1LL << bits) - 1});
    TableWriter writer({{"Number", "Int64"}, {"Text", "string"}, {"Place", "vector3"}});
    const std::string text(200, 'x');
    for (const std::int64_t number : numbers)
        writer.AddRow(std::vector<FieldData>{number, text, glm::vec3(1, -2, 0.5f)});

    const auto reader = Open(writer.bytes());
    for (const std::int64_t number : numbers) {
        reader->ParseDataRowHead();
        EXPECT_EQ(reader->ReadCurRowVector3("Place"), glm::vec3(1, -2, 0.5f));
        EXPECT_EQ(reader->ReadInt64(), number);
        EXPECT_EQ(reader->ReadString(), text);
        reader->SkipToNextDataRow();
    }
}

TEST(TableWriterTest, WritesTheSmallestFormAndRefusesBadRows)
{
    TableWriter writer({{"ID", "int"}, {"Name", "string"}});
    writer.AddRow(std::vector<FieldData>{5, "ab"});
    EXPECT_THROW(writer.AddRow(std::vector<FieldData>{5, 6}), std::invalid_argument);
    EXPECT_THROW(writer.AddRow(std::vector<FieldData>{5, std::string(40000, 'x')}), std::length_error);
    // The refused rows left nothing behind: the bytes are those of the one good row.
    EXPECT_EQ(writer.bytes(), TableWithRow(FiveAb));
}

TEST(TextReaderTest, ReadsFinishedLinesAndFillsInMissingFields)
{
    // A line counts once its line feed is there, so the last one is no row. The line "6" has no
    // cell for Place.
    const std::string_view text = "\t\nINT\tvector2\r\nID\tPlace\r\n5\t1,2\r\n6\n7\t3,4";
    DataStreamReaderTxt reader(Bytes(text.begin(), text.end()));
    EXPECT_EQ(reader.GetRowCount(), 2);
    EXPECT_THAT(reader.GetFieldTypes(), testing::ElementsAre(FieldType::Int, FieldType::Vector2));

    EXPECT_EQ(reader.ReadInt(), 5);
    EXPECT_EQ(reader.ReadVector2(), glm::vec2(1, 2));
    EXPECT_EQ(reader.MoreFieldOnRow(), -1);
    // The reader is already on the line "6" here, without a call that steps to it.
    EXPECT_EQ(reader.ReadCurRowString("Place"), "");
    EXPECT_EQ(reader.ReadInt(), 6);
}

// Columns Weight, ID and Name in the older layout, whose type block has a kind byte and a sample cell per column.
Bytes OlderTable(const Bytes& cells)
{
    // Held as bytes because it contains zeros, at which a view made from a string literal would
    // end.
    const Bytes types = {0x05, 0x05, 0, 0, 0, 0, 0x01, 0x01, 9, 0x06, 0x16, 1, 'x'};
    const std::string_view names = "\26\6Weight\26\2ID\26\4Name";
    const auto rowLength = static_cast<std::uint8_t>(cells.size() + 2);
    Bytes file = {0, 0, 0, 0,
                  0, 0, 0, 3,
                  0, 0, 0, 4,
                  0, 0, 0, 3,
                  0, 0, 0, static_cast<std::uint8_t>(types.size()),
                  0, 0, 0, static_cast<std::uint8_t>(names.size()),
                  0, 0, 0, rowLength,
                  6, 6, 6};
    file.insert(file.end(), types.begin(), types.end());
    file.insert(file.end(), names.begin(), names.end());
    file.insert(file.end(), {0, rowLength});
    file.insert(file.end(), cells.begin(), cells.end());
    return file;
}

TEST(OlderReaderTest, TakesColumnKindsFromSampleCellsAndKnowsNoLongIntegers)
{
    DataStreamReader reader(OlderTable({0x05, 0x3F, 0x80, 0, 0, 0x09, 0x16, 2, 'a', 'b'}));
    using Type = DataStreamReader::FieldType;
    EXPECT_THAT(reader.fieldTypes(), testing::ElementsAre(Type::Float, Type::Int, Type::String));
    // 12 is 0x0C, which the newer readers take as an eight-byte integer.
    EXPECT_EQ(DataStreamReader::GetFieldType(12), Type::String);

    reader.ParseDataRowHead();
    EXPECT_EQ(reader.ReadCurRowString("Name"), "ab");
    EXPECT_EQ(reader.ReadFloat(), 1.0f);
    EXPECT_EQ(reader.MoreFieldOnRow(), 0);
    EXPECT_EQ(reader.ReadInt(), 0);
    EXPECT_EQ(reader.ReadString(), "ab");

    std::ostringstream dump;
    DataStreamReader(OlderTable({0x05, 0x3F, 0x80, 0, 0, 0x01, 7, 0x16, 2, 'a', 'b'})).DebugConsole(dump);
    EXPECT_EQ(dump.str(), "1\n7\nab\n");
}

INSTANTIATE_TEST_SUITE_P(Sources, ReaderTest, testing::Values(Source::Memory, Source::File));

} // namespace
} // namespace Brell
