#pragma once

#include "tables/format/FieldData.h"

namespace Brell {

// The cells of a row whose columns its record class does not know.
class TDUniversallySet {
public:
    static const TDUniversallySet empty;

    // Takes the reader's next cell. Of two columns with one name, the first counts.
    void ReadData(IDataStreamReader& dataR, std::string_view fieldName);

    // The default is for a missing column; one of another type reads as zero.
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
        const auto found = m_DataDict.find(fieldName);
        return found == m_DataDict.end() ? defaultValue : found->second.As<T>();
    }

    std::map<std::string, FieldData, std::less<>> m_DataDict;
};

} // namespace Brell
