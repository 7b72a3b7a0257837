/*
 * Builds lookups by column name on the virtual cursor calls, so a format has to supply only the
 * scheme, the movement and the plain reads. A named read saves the cursor, skips to the column,
 * reads one cell and puts the cursor back. It counts columns from the cursor, so the cursor must
 * stand at the start of a row's cells.
 */
#include "tables/format/IDataStreamReader.h"

#include "kernel/log/Debugger.h"

#include <algorithm>

namespace Brell {

using DruneEngine::Debugger;

std::vector<int> IDataStreamReader::GetFieldIndex(const FieldSourceMap& fieldSourceMap) const
{
    // Runs parallel to the file's columns: for columns A, B, C and a map of A to 4 and C to 0 it
    // is 4, -1, 0.
    std::vector<int> fields;
    for (const std::string& name : GetSchemeName()) {
        const auto found = fieldSourceMap.find(name);
        fields.push_back(found == fieldSourceMap.end() ? -1 : found->second);
    }
    return fields;
}

void IDataStreamReader::CheckFieldMatch(const FieldSourceMap& fieldSourceMap, std::string_view tableName) const
{
    for (const std::string& name : GetSchemeName()) {
        if (!fieldSourceMap.contains(name))
            Debugger::LogWarningF("Found a new Field :{0} In {1}", name, tableName);
    }
    for (const auto& [name, field] : fieldSourceMap) {
        if (GetSchemeNameCol(name) < 0)
            Debugger::LogErrorF("Field :{0}  removed In {1}", name, tableName);
    }
}

int IDataStreamReader::GetSchemeNameCol(std::string_view name) const
{
    const std::vector<std::string>& names = GetSchemeName();
    // Searches from the back. For A, B, A the name A is found with 3 names left, so its column is
    // 2; an unknown name leaves 0 and gives -1.
    return static_cast<int>(names.rend() - std::find(names.rbegin(), names.rend(), name)) - 1;
}

bool IDataStreamReader::SkipToCurRowSchemeNameCol(std::string_view name)
{
    const int column = GetSchemeNameCol(name);
    // For an unknown name the column is -1, so the loop doesn't run and the cursor stays.
    for (int skipped = 0; skipped < column; ++skipped)
        SkipField();
    return column >= 0;
}

template <class T>
T IDataStreamReader::ReadNamed(std::string_view schemeName, T (IDataStreamReader::*read)())
{
    // Where a reader keeps one saved cursor, as DataStreamReaderTxt does, this replaces a state
    // that the caller had cached.
    CacheState();
    if (!SkipToCurRowSchemeNameCol(schemeName))
        return T();
    try {
        T value = (this->*read)();
        RestoreState();
        return value;
    } catch (...) {
        // A damaged row leaves the cursor where the next named read of the row expects it.
        RestoreState();
        throw;
    }
}

int IDataStreamReader::ReadCurRowInt(std::string_view schemeName)
{
    return ReadNamed(schemeName, &IDataStreamReader::ReadInt);
}

bool IDataStreamReader::ReadCurRowBool(std::string_view schemeName)
{
    return ReadNamed(schemeName, &IDataStreamReader::ReadBool);
}

glm::vec3 IDataStreamReader::ReadCurRowVector3(std::string_view schemeName)
{
    return ReadNamed(schemeName, &IDataStreamReader::ReadVector3);
}

glm::vec2 IDataStreamReader::ReadCurRowVector2(std::string_view schemeName)
{
    return ReadNamed(schemeName, &IDataStreamReader::ReadVector2);
}

float IDataStreamReader::ReadCurRowFloat(std::string_view schemeName)
{
    return ReadNamed(schemeName, &IDataStreamReader::ReadFloat);
}

std::string IDataStreamReader::ReadCurRowString(std::string_view schemeName)
{
    return ReadNamed(schemeName, &IDataStreamReader::ReadString);
}

} // namespace Brell
