#pragma once

#include "tables/format/FieldData.h"

#include <string>
#include <string_view>

namespace Brell {

// The typed queries of a row whose cells are found by their column's name. `Row` finds a cell with
// `const FieldData* Find(std::string_view fieldName) const`, null for a name that it does not hold.
template <class Row>
class NamedCellQueries {
public:
    // The default is for a name that the row does not hold; a cell of another type reads as zero.
    bool GetBool(std::string_view fieldName, bool defaultValue) const { return Get(fieldName, defaultValue); }
    int GetInt(std::string_view fieldName, int defaultValue) const { return Get(fieldName, defaultValue); }
    std::int64_t GetInt64(std::string_view fieldName, std::int64_t defaultValue) const
    {
        return Get(fieldName, defaultValue);
    }
    float GetFloat(std::string_view fieldName, float defaultValue) const { return Get(fieldName, defaultValue); }
    glm::vec2 GetVector2(std::string_view fieldName, glm::vec2 defaultValue) const
    {
        return Get(fieldName, defaultValue);
    }
    glm::vec3 GetVector3(std::string_view fieldName, glm::vec3 defaultValue) const
    {
        return Get(fieldName, defaultValue);
    }
    std::string GetString(std::string_view fieldName, const std::string& defaultValue) const
    {
        return Get(fieldName, defaultValue);
    }

private:
    template <class T>
    T Get(std::string_view fieldName, const T& defaultValue) const
    {
        const FieldData* value = static_cast<const Row&>(*this).Find(fieldName);
        return value ? value->As<T>() : defaultValue;
    }
};

} // namespace Brell
