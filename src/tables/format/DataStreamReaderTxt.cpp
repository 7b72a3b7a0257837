/*
 * Serves a tab-separated table through the cursor interface. The constructor hands the whole text
 * to TxtReader and takes the column names and types from it. After that the typed reads here take
 * the text at the cursor through TakeField, which steps one column on, and convert it with a
 * Helper function.
 */
#include "tables/format/DataStreamReaderTxt.h"

#include "foundation/values/Parsing.h"

namespace Brell {

DataStreamReaderTxt::DataStreamReaderTxt(std::span<const std::uint8_t> bytes)
{
    m_TxtReader.ParseData(std::string(bytes.begin(), bytes.end()), 0, FIELDNAME_ROW);
    m_SchemeNames = m_TxtReader.GetColName();
    m_SchemeNames.resize(static_cast<std::size_t>(m_TxtReader.GetCols()));
    for (const std::string& name : m_SchemeNames)
        m_FieldTypes.push_back(ParseFieldType(m_TxtReader.ReadString(FILETYPE_ROW, name)));
}

int DataStreamReaderTxt::MoreFieldOnRow()
{
    if (m_Cursor.column < m_SchemeNames.size())
        return static_cast<int>(m_Cursor.column);
    // With 3 columns, reads take the cursor through 0, 1 and 2. The call after them moves row 3 to
    // row 4, column 0, so a caller that gets -1 must not skip to the next row itself.
    SkipToNextDataRow();
    return -1;
}

std::string_view DataStreamReaderTxt::TakeField()
{
    const std::size_t column = m_Cursor.column++;
    return column < m_SchemeNames.size() ? m_TxtReader.GetData(m_Cursor.row, m_SchemeNames[column]).value_or("") : "";
}

int DataStreamReaderTxt::ReadInt()
{
    return Helper::ToInt(TakeField());
}

std::int64_t DataStreamReaderTxt::ReadInt64()
{
    return Helper::ToInt64(TakeField());
}

float DataStreamReaderTxt::ReadFloat()
{
    return Helper::ToFloat(TakeField());
}

bool DataStreamReaderTxt::ReadBool()
{
    return Helper::ToBool(TakeField());
}

glm::vec2 DataStreamReaderTxt::ReadVector2()
{
    return Helper::ToVector2(TakeField());
}

glm::vec3 DataStreamReaderTxt::ReadVector3()
{
    return Helper::ToVector3(TakeField());
}

} // namespace Brell
