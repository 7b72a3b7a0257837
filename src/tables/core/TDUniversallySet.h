#pragma once

#include "tables/core/NamedCellQueries.h"
#include "tables/format/FieldData.h"

namespace Brell {

// The cells of a row whose columns its record class does not know.
class TDUniversallySet : public NamedCellQueries<TDUniversallySet> {
public:
    static const TDUniversallySet empty;

    // Takes the reader's next cell. Of two columns with one name, the first counts.
    void ReadData(IDataStreamReader& dataR, std::string_view fieldName);

private:
    friend NamedCellQueries<TDUniversallySet>;

    const FieldData* Find(std::string_view fieldName) const
    {
        const auto found = m_DataDict.find(fieldName);
        return found == m_DataDict.end() ? nullptr : &found->second;
    }

    std::map<std::string, FieldData, std::less<>> m_DataDict;
};

} // namespace Brell
