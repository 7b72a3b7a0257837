#include "tables/core/TableRecord.h"

namespace Brell {

void TableRecord::ReadRow(IDataStreamReader& dataR, std::span<const int> filedIndex)
{
    for (int next = dataR.MoreFieldOnRow(); next >= 0; next = dataR.MoreFieldOnRow()) {
        const auto column = static_cast<std::size_t>(next);
        const int field = column < filedIndex.size() ? filedIndex[column] : -1;
        if (field >= 0 && field < std::ssize(m_Cells)) {
            FieldData& value = m_Cells[static_cast<std::size_t>(field)]->value;
            value = FieldData::Read(dataR, value.fieldType());
            continue;
        }
        if (!m_TDUniversallySet)
            m_TDUniversallySet = std::make_unique<TDUniversallySet>();
        m_TDUniversallySet->ReadData(dataR, dataR.GetSchemeName().at(column));
    }
}

FieldSourceMap TableRecord::GetFieldHeadIndex() const
{
    FieldSourceMap fields;
    for (int index = 0; const Cell* cell : m_Cells)
        fields.emplace(cell->name, index++);
    return fields;
}

std::vector<std::pair<std::string_view, FieldType>> TableRecord::columns() const
{
    std::vector<std::pair<std::string_view, FieldType>> known;
    for (const Cell* cell : m_Cells)
        known.emplace_back(cell->name, cell->value.fieldType());
    return known;
}

std::string TableRecord::ToString() const
{
    std::string text;
    for (const Cell* cell : m_Cells)
        text.append(cell->value.ToString()).push_back('\t');
    return text;
}

} // namespace Brell
