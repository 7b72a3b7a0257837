/*
 * Splits tab-separated text into a grid of strings and answers lookups by row number and column
 * name. ParseData fills the rows and the column names, and the lookups only read them. The typed
 * readers go through TextOf, GetData and GetField in turn, so bad rows, unknown columns and short
 * lines all end as the empty text that is then converted.
 */
#include "tables/format/TxtReader.h"

#include "base/Text.h"
#include "foundation/values/Parsing.h"

#include <algorithm>

namespace Brell {
namespace {

// Gives an empty list for an empty text, where splitting first could yield one converted empty
// piece. The element type follows from what the converter returns.
template <class Convert>
auto ConvertPieces(std::string_view text, char split, Convert convert)
{
    std::vector<decltype(convert(text))> values;
    if (TxtReader::IsConfigStringValid(text))
        std::ranges::transform(Base::Split(text, split), std::back_inserter(values), convert);
    return values;
}

} // namespace

bool TxtReader::ParseData(std::optional<std::string_view> fileData, int startLine, int colNameLine)
{
    if (!fileData)
        return false;
    std::vector<std::string_view> lines = Base::Split(*fileData, '\n');
    // The piece after the last line feed goes: empty when the text ends in one, an unfinished line
    // otherwise.
    lines.pop_back();
    m_Lines.clear();
    m_ColName.clear();
    for (int number = 0; std::string_view line : lines) {
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::vector<std::string_view> fields = Base::Split(line, '\t');
        if (number == colNameLine)
            m_ColName.assign(fields.begin(), fields.end());
        // The increment sits in this test, after the name check, so both compare the same line
        // number. A name line at or after startLine is stored as a row too.
        if (number++ >= startLine)
            m_Lines.emplace_back().col.assign(fields.begin(), fields.end());
    }
    return true;
}

// The empty name is refused even when a heading is empty.
int TxtReader::GetColIndex(std::string_view colName) const
{
    const auto found = std::ranges::find(m_ColName, colName);
    return colName.empty() || found == m_ColName.end() ? -1 : static_cast<int>(found - m_ColName.begin());
}

const TxtReader::LineData* TxtReader::GetARow(int row) const
{
    return row >= 0 && row < GetRows() ? &m_Lines[static_cast<std::size_t>(row)] : nullptr;
}

std::optional<std::string_view> TxtReader::GetField(int row, int col) const
{
    const LineData* line = GetARow(row);
    // Lines may differ in length, so the column is checked against this row and not against
    // GetCols.
    if (!line || col < 0 || col >= std::ssize(line->col))
        return std::nullopt;
    return line->col[static_cast<std::size_t>(col)];
}

std::optional<std::string_view> TxtReader::GetData(int row, std::string_view colName) const
{
    return GetField(row, GetColIndex(colName));
}

int TxtReader::ReadInt(int row, std::string_view colName) const
{
    return Helper::ToInt(TextOf(row, colName));
}

std::int64_t TxtReader::ReadInt64(int row, std::string_view colName) const
{
    return Helper::ToInt64(TextOf(row, colName));
}

float TxtReader::ReadFloat(int row, std::string_view colName) const
{
    return Helper::ToFloat(TextOf(row, colName));
}

bool TxtReader::ReadBool(int row, std::string_view colName) const
{
    return Helper::ToBool(TextOf(row, colName));
}

std::string TxtReader::ReadString(int row, std::string_view colName) const
{
    return std::string(TextOf(row, colName));
}

std::vector<int> TxtReader::ReadIntArray(int row, std::string_view colName, char split) const
{
    return ConvertPieces(TextOf(row, colName), split, Helper::ToInt);
}

std::vector<std::int64_t> TxtReader::ReadInt64Array(int row, std::string_view colName, char split) const
{
    return ConvertPieces(TextOf(row, colName), split, Helper::ToInt64);
}

std::vector<std::string> TxtReader::ReadStringArray(int row, std::string_view colName, char split) const
{
    return ConvertPieces(TextOf(row, colName), split, [](std::string_view piece) { return std::string(piece); });
}

} // namespace Brell
