#pragma once

#include "tables/format/TableFormat.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace Brell {

// Column name to the index of the record field that it fills.
using FieldSourceMap = std::map<std::string, int, std::less<>>;

// A cursor over the rows of a table file. One thread at a time.
class IDataStreamReader {
public:
    virtual ~IDataStreamReader() = default;

    // Scheme

    // Data rows only.
    virtual int GetRowCount() const = 0;
    virtual const std::vector<std::string>& GetSchemeName() const = 0;
    virtual const std::vector<FieldType>& GetFieldTypes() const = 0;
    // The field of each of the file's columns; -1 for a column that the map lacks.
    std::vector<int> GetFieldIndex(const FieldSourceMap& fieldSourceMap) const;
    // Logs the columns that only the file has, then those that only the map has.
    void CheckFieldMatch(const FieldSourceMap& fieldSourceMap, std::string_view tableName) const;

    // Moving

    // The next column, or -1 at the end of the row.
    virtual int MoreFieldOnRow() = 0;
    virtual FieldType NextFiledType() const = 0;
    virtual void SkipField() = 0;
    virtual void ParseDataRowHead() = 0;
    virtual void SkipToNextDataRow() = 0;
    // Where BeginDataRow finds the current row again.
    virtual int GetCurRowDataOffset() const = 0;
    virtual void BeginDataRow(int cursor) = 0;

    // The next cell. At the end of the data these give zero or the empty text.

    // A cell of another kind reads as 0 or false.
    virtual int ReadInt() = 0;
    virtual std::int64_t ReadInt64() = 0;
    virtual bool ReadBool() = 0;
    // A cell of another kind throws.
    virtual glm::vec3 ReadVector3() = 0;
    virtual glm::vec2 ReadVector2() = 0;
    virtual float ReadFloat() = 0;
    virtual std::string ReadString() = 0;

    // A cell by column name, for a cursor at the start of a row. The cursor stays; an unknown name gives the default.

    int ReadCurRowInt(std::string_view schemeName);
    bool ReadCurRowBool(std::string_view schemeName);
    glm::vec3 ReadCurRowVector3(std::string_view schemeName);
    glm::vec2 ReadCurRowVector2(std::string_view schemeName);
    float ReadCurRowFloat(std::string_view schemeName);
    std::string ReadCurRowString(std::string_view schemeName);

    // -1 for an unknown name. Of two columns with one name, the later counts.
    int GetSchemeNameCol(std::string_view name) const;
    // From the start of a row; false, without moving, for an unknown name.
    bool SkipToCurRowSchemeNameCol(std::string_view name);
    virtual void CacheState() = 0;
    virtual void RestoreState() = 0;

    // Lets go of the file.
    virtual void Dispose() {}

private:
    template <class T>
    T ReadNamed(std::string_view schemeName, T (IDataStreamReader::*read)());
};

} // namespace Brell
