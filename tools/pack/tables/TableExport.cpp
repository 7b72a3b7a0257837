/*
 * Packs a folder of spreadsheets into binary table files and gathers what is wrong with them.
 * ExportTables matches the folder's files with the game's table schemes and sends each parsed text
 * to ExportTable, or to ExportLanguages for the language table. Both check the header first, let
 * ReadRecords turn the cells into typed values, and hand sound rows to Write. Faults go through
 * one Source per table: it appends to the shared error list and remembers that this table is
 * unsound, which keeps its packed file out of the result while the other tables go on.
 */
#include "pack/tables/TableExport.h"

#include "base/Format.h"
#include "base/Text.h"
#include "pack/tables/Csv.h"
#include "tables/format/TableWriter.h"
#include "tables/game/GameTables.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace Pack {
namespace {

using Brell::FieldData;
using Brell::FieldType;

constexpr std::string_view LanguageTable = "language";
constexpr std::string_view English = "en";
// The largest signed 16-bit number, 32767; ReadRecords refuses longer rows before Write sees them.
constexpr int MaxRowLength = std::numeric_limits<std::int16_t>::max();

std::string_view TypeName(FieldType type)
{
    switch (type) {
    case FieldType::Int: return "int";
    case FieldType::Float: return "float";
    case FieldType::String: return "string";
    case FieldType::Vector2: return "vector2";
    case FieldType::Vector3: return "vector3";
    case FieldType::Bool: return "bool";
    case FieldType::Int64: return "int64";
    case FieldType::Unkown: break;
    }
    return "";
}

// Walks the text character by character: the high bits of the lead byte give the length, and each
// byte after it must begin with the bits 10. For E2 82 AC the lead gives 3, and the two bytes
// behind it pass.
bool IsUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // C0 and C1 could only start overlong forms of ASCII, and a lead above F4 lies past the
        // last code point. The length is compared with the text before the loop below, which would
        // otherwise read beyond a text that ends inside a character.
        if (length == 0 || lead == 0xC0 || lead == 0xC1 || lead > 0xF4 || at + length > text.size())
            return false;
        for (int next = 1; next < length; ++next) {
            if ((static_cast<std::uint8_t>(text[at + next]) >> 6) != 0x2)
                return false;
        }
        at += length;
    }
    return true;
}

// Succeeds only if the whole text is the number: "12a" stops early, and a value outside the type's
// range is a fault. from_chars skips no blanks, so the callers trim first.
template <class Number>
bool ParseNumber(std::string_view text, Number& value)
{
    const char* const end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && stop == end;
}

// The value of a cell, or the reason it has none.
struct Cell {
    // Has a meaning only while fault is empty.
    FieldData value;
    std::string fault;
};

Cell Floats(std::string_view text, int count)
{
    std::vector<float> numbers;
    for (const std::string_view part : Base::Split(text, ',')) {
        float number = 0;
        // from_chars also accepts "inf" and "nan", which a table may not hold.
        if (!ParseNumber(Base::Trim(part), number) || !std::isfinite(number))
            return {{}, Base::Format("\"{0}\" is not {1} numbers split by commas", text, count)};
        numbers.push_back(number);
    }
    // Settles the count before the numbers are taken by index below.
    if (std::ssize(numbers) != count)
        return {{}, Base::Format("\"{0}\" is not {1} numbers split by commas", text, count)};
    if (count == 2)
        return {glm::vec2(numbers[0], numbers[1])};
    return {glm::vec3(numbers[0], numbers[1], numbers[2])};
}

Cell ParseCell(std::string_view raw, FieldType type)
{
    // Blanks around a text belong to it; around a number, a flag or a vector they are dropped.
    const std::string_view text = type == FieldType::String ? raw : Base::Trim(raw);
    const bool empty = text.empty();
    switch (type) {
    case FieldType::Int: {
        int number = 0;
        // An empty cell keeps the 0 set above. It has to be tested first, since ParseNumber fails
        // on an empty text.
        if (empty || ParseNumber(text, number))
            return {number};
        return {{}, Base::Format("\"{0}\" is not a whole number from -2147483648 to 2147483647", text)};
    }
    case FieldType::Int64: {
        std::int64_t number = 0;
        if (empty || ParseNumber(text, number))
            return {number};
        return {{}, Base::Format("\"{0}\" is not a whole number of 64 bits", text)};
    }
    case FieldType::Float: {
        float number = 0;
        if (empty || (ParseNumber(text, number) && std::isfinite(number)))
            return {number};
        return {{}, Base::Format("\"{0}\" is not a number", text)};
    }
    case FieldType::Bool: {
        const std::string lowered = Base::ToLower(text);
        if (empty || lowered == "false" || lowered == "0")
            return {false};
        if (lowered == "true" || lowered == "1")
            return {true};
        return {{}, Base::Format("\"{0}\" is neither true nor false", text)};
    }
    case FieldType::Vector2: return empty ? Cell{glm::vec2()} : Floats(text, 2);
    case FieldType::Vector3: return empty ? Cell{glm::vec3()} : Floats(text, 3);
    case FieldType::String:
        if (IsUtf8(text))
            return {std::string(text)};
        return {{}, "the text is not UTF-8"};
    case FieldType::Unkown: break;
    }
    return {{}, "the column has no type"};
}

// Collects the faults of one source file.
class Source {
public:
    Source(std::string file, std::vector<TableError>& errors) : m_File(std::move(file)), m_Errors(errors) {}

    void Fault(int row, int column, std::string cause)
    {
        m_Errors.push_back({m_File, row, column, std::move(cause)});
        m_IsSound = false;
    }
    bool isSound() const { return m_IsSound; }

private:
    std::string m_File;
    // Shared by the sources of all tables, so the list must outlive them.
    std::vector<TableError>& m_Errors;
    // Speaks for this file alone, though the list is shared: a fault in one table does not keep
    // another from being packed.
    bool m_IsSound = true;
};

using Columns = std::vector<std::pair<std::string_view, FieldType>>;

// The data rows of a table, each a value per column of the header.
struct Records {
    std::vector<std::vector<FieldData>> rows;
};

// What must fit into the 16-bit length of a table row: the whole source row, or the key with each other cell (a
// language source gives a file per column).
enum class RowSpan { Whole, KeyAndEachCell };

// Goes on after a fault, so that one run shows as many as possible. The rows returned are complete
// only if the source is still sound afterwards, which both callers test.
Records ReadRecords(const std::vector<CsvRow>& csvRows, const Columns& columns, RowSpan span, Source& source)
{
    Records records;
    std::map<std::string, int> keyRows;
    for (std::size_t index = 1; index < csvRows.size(); ++index) {
        const CsvRow& csv = csvRows[index];
        if (std::ranges::all_of(csv.cells, &std::string::empty))
            continue;
        if (csv.cells.size() > columns.size()) {
            source.Fault(csv.row, static_cast<int>(columns.size()) + 1, "the row has more cells than the header");
            continue;
        }
        std::vector<FieldData> values;
        int length = Brell::RowLengthBytes;
        bool isSound = true;
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const int columnNumber = static_cast<int>(column) + 1;
            // A row may be shorter than the header; the cells it lacks read as empty ones.
            const std::string_view text = column < csv.cells.size() ? csv.cells[column] : std::string_view();
            Cell cell = ParseCell(text, columns[column].second);
            if (cell.fault.empty() && column == 0 && Base::Trim(text).empty())
                cell.fault = "the key is empty";
            if (!cell.fault.empty()) {
                source.Fault(csv.row, columnNumber, cell.fault);
                isSound = false;
                continue;
            }
            const int size = Brell::TableWriter::CellSize(cell.value);
            if (span == RowSpan::Whole || column == 0)
                length += size;
            // With a key of 20 bytes and two texts of 20000, the row as a whole passes 32767 and
            // is refused, while per language each file's row has about 20020 and fits. Testing
            // isSound keeps this fault to one per row.
            if ((span == RowSpan::Whole ? length : length + size) > MaxRowLength && isSound) {
                source.Fault(csv.row, columnNumber,
                             Base::Format("the row is longer than {0} bytes from this cell on", MaxRowLength));
                isSound = false;
            }
            values.push_back(std::move(cell.value));
        }
        // A faulty cell was not added to values, so those after it stand at the wrong index; the
        // row may not get any further.
        if (!isSound)
            continue;
        // Keys are compared by their parsed value: in a whole-number column "7" and "007" are the
        // same key.
        const std::string key = values.front().ToString();
        if (const auto [first, isNew] = keyRows.emplace(key, csv.row); !isNew) {
            source.Fault(csv.row, 1, Base::Format("the key {0} is also in row {1}", key, first->second));
            continue;
        }
        records.rows.push_back(std::move(values));
    }
    return records;
}

// Each row's values must stand in the order of columns: the writer gets names and types once, and
// the rows without them.
std::vector<std::uint8_t> Write(const Columns& columns, const std::vector<std::vector<FieldData>>& rows)
{
    std::vector<Brell::TableWriter::Column> scheme;
    for (const auto& [name, type] : columns)
        scheme.push_back({std::string(name), std::string(TypeName(type)), {}});
    Brell::TableWriter writer(std::move(scheme));
    for (const std::vector<FieldData>& row : rows)
        writer.AddRow(row);
    return writer.bytes();
}

// The header's columns in its order, each with the type that the record class gives it.
std::optional<Columns> ReadHeader(const CsvRow& header, const Columns& known, Source& source)
{
    Columns columns;
    // These views, like those in columns, are of the names in known and not of the header's cells,
    // so they live as long as the scheme.
    std::set<std::string_view> seen;
    for (int number = 1; const std::string& name : header.cells) {
        const auto found = std::ranges::find(known, name, &Columns::value_type::first);
        if (found == known.end())
            source.Fault(header.row, number, Base::Format("the table has no column \"{0}\"", name));
        else if (!seen.insert(found->first).second)
            source.Fault(header.row, number, Base::Format("the column {0} stands twice", name));
        else
            columns.push_back(*found);
        ++number;
    }
    for (const auto& [name, type] : known) {
        if (!seen.contains(name))
            source.Fault(header.row, 0, Base::Format("the column {0} is missing", name));
    }
    // front() needs a column. A sound header has all known ones, which is why isSound is asked
    // first.
    if (source.isSound() && columns.front().first != known.front().first)
        source.Fault(header.row, 1, Base::Format("the key column {0} must come first", known.front().first));
    return source.isSound() ? std::optional(columns) : std::nullopt;
}

std::string ConfigPath(std::string_view table)
{
    return Base::Format("config/{0}.xc", table);
}

void ExportTable(const std::vector<CsvRow>& csvRows, const Brell::TableScheme& scheme, Source& source,
                 std::vector<PackedFile>& files)
{
    const std::optional<Columns> columns = ReadHeader(csvRows.front(), scheme.columns, source);
    if (!columns)
        return;
    const Records records = ReadRecords(csvRows, *columns, RowSpan::Whole, source);
    if (source.isSound())
        files.push_back({ConfigPath(scheme.name), Write(*columns, records.rows)});
}

// The prefix becomes part of a file name, as in "config/language_de.xc".
bool IsPrefix(std::string_view name)
{
    return !name.empty() && std::ranges::all_of(name, [](char letter) { return letter >= 'a' && letter <= 'z'; });
}

void ExportLanguages(const std::vector<CsvRow>& csvRows, const Brell::TableScheme& scheme, Source& source,
                     std::vector<PackedFile>& files)
{
    const CsvRow& header = csvRows.front();
    const auto keyName = scheme.columns.front().first;
    if (header.cells.front() != keyName)
        source.Fault(header.row, 1, Base::Format("the first column must be {0}", keyName));
    // The names added below are views of the header's cells, so csvRows must outlive this list.
    Columns columns{{keyName, FieldType::String}};
    std::set<std::string_view> prefixes;
    for (std::size_t column = 1; column < header.cells.size(); ++column) {
        const std::string& prefix = header.cells[column];
        if (!IsPrefix(prefix))
            source.Fault(header.row, static_cast<int>(column) + 1,
                         Base::Format("\"{0}\" is no language prefix of small letters", prefix));
        else if (!prefixes.insert(prefix).second)
            source.Fault(header.row, static_cast<int>(column) + 1,
                         Base::Format("the language {0} stands twice", prefix));
        columns.emplace_back(prefix, FieldType::String);
    }
    const auto english = std::ranges::find(columns, English, &Columns::value_type::first);
    if (english == columns.end())
        source.Fault(header.row, 0, Base::Format("the column {0} is missing", English));
    if (!source.isSound())
        return;
    const Records records = ReadRecords(csvRows, columns, RowSpan::KeyAndEachCell, source);
    if (!source.isSound())
        return;

    // By now the missing English column has led to a return, so english is not the end iterator.
    const std::size_t englishColumn = static_cast<std::size_t>(english - columns.begin());
    for (std::size_t column = 1; column < columns.size(); ++column) {
        std::vector<std::vector<FieldData>> rows;
        for (const std::vector<FieldData>& row : records.rows) {
            const std::string& text = row[column].stringVal();
            // With "OK" as the English text and an empty German one, "config/language_de.xc" holds
            // "OK". Each row shrinks to key and text, so the scheme given to Write has to list
            // these two in this order.
            rows.push_back({row.front(), text.empty() ? row[englishColumn] : row[column]});
        }
        const bool isEnglish = column == englishColumn;
        const std::string name =
            isEnglish ? std::string(LanguageTable) : Base::Format("{0}_{1}", LanguageTable, columns[column].first);
        files.push_back({ConfigPath(name), Write(scheme.columns, rows)});
    }
}

std::optional<std::string> ReadText(const std::filesystem::path& path)
{
    // Binary mode keeps the line breaks as they are in the file.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

std::string TableError::ToString() const
{
    return Base::Format("{0}:{1}:{2}: {3}", file, row, column, cause);
}

TableExport ExportTables(const std::filesystem::path& folder)
{
    TableExport result;
    const std::string shown = folder.filename().string();
    // Sorted by name, so the errors do not depend on the order in which the system lists the
    // folder.
    std::map<std::string, std::filesystem::path> sources;
    std::error_code fault;
    // An unreadable folder sets fault and gives the end iterator, so the loop is skipped. The
    // early return below then spares a missing-source error for each table.
    for (const auto& entry : std::filesystem::directory_iterator(folder, fault)) {
        if (entry.is_regular_file() && entry.path().extension() == ".csv")
            sources.emplace(entry.path().stem().string(), entry.path());
    }
    if (fault) {
        result.errors.push_back({shown, 0, 0, Base::Format("cannot read the folder: {0}", fault.message())});
        return result;
    }

    const std::vector<Brell::TableScheme> schemes = Brell::GameTableSchemes();
    for (const auto& [name, path] : sources) {
        if (std::ranges::find(schemes, name, &Brell::TableScheme::name) == schemes.end())
            result.errors.push_back({Base::Format("{0}/{1}.csv", shown, name), 0, 0, "the game has no such table"});
    }
    for (const Brell::TableScheme& scheme : schemes) {
        Source source(Base::Format("{0}/{1}.csv", shown, scheme.name), result.errors);
        const auto path = sources.find(std::string(scheme.name));
        const std::optional<std::string> text = path == sources.end() ? std::nullopt : ReadText(path->second);
        if (!text) {
            source.Fault(0, 0, "the table's source is missing");
            continue;
        }
        const CsvText csv = ParseCsv(*text);
        if (csv.fault) {
            source.Fault(csv.fault->row, csv.fault->column, csv.fault->cause);
            continue;
        }
        // Has to come before the export functions, which take the first row as the header without
        // asking.
        if (csv.rows.empty()) {
            source.Fault(0, 0, "the file has no header");
            continue;
        }
        if (scheme.name == LanguageTable)
            ExportLanguages(csv.rows, scheme, source, result.files);
        else
            ExportTable(csv.rows, scheme, source, result.files);
    }
    // Makes the order of the packed files independent of that of the schemes.
    std::ranges::sort(result.files, {}, &PackedFile::path);
    return result;
}

} // namespace Pack
