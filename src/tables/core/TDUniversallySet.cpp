/*
 * Keeps a row's cells by column name; a cell of unknown type, or of a name already held, is read
 * but dropped.
 */
#include "tables/core/TDUniversallySet.h"

namespace Brell {

const TDUniversallySet TDUniversallySet::empty;

void TDUniversallySet::ReadData(IDataStreamReader& dataR, std::string_view fieldName)
{
    const FieldType type = m_DataDict.contains(fieldName) ? FieldType::Unkown : dataR.NextFiledType();
    FieldData value = FieldData::Read(dataR, type);
    if (type != FieldType::Unkown)
        m_DataDict.emplace(fieldName, std::move(value));
}

} // namespace Brell
