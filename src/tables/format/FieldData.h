#pragma once

#include "tables/format/IDataStreamReader.h"

#include <variant>

namespace Brell {

// The value of one cell. Reading it as another type gives that type's zero.
class FieldData {
public:
    // In the order of FieldType.
    using Value = std::variant<std::monostate, int, float, std::string, glm::vec2, glm::vec3, bool, std::int64_t>;

    FieldData() = default;
    template <class T>
    requires std::convertible_to<T, Value> FieldData(T value) : m_Value(std::move(value)) {}

    // Takes the reader's next cell as that type. For Unkown it skips the cell and has no value.
    static FieldData Read(IDataStreamReader& reader, FieldType type);

    FieldType fieldType() const { return static_cast<FieldType>(m_Value.index()); }

    template <class T>
    const T& As() const
    {
        static const T zero{};
        const T* value = std::get_if<T>(&m_Value);
        return value ? *value : zero;
    }
    bool boolVal() const { return As<bool>(); }
    int intVal() const { return As<int>(); }
    std::int64_t longVal() const { return As<std::int64_t>(); }
    float floatVal() const { return As<float>(); }
    glm::vec2 vector2Val() const { return As<glm::vec2>(); }
    glm::vec3 vector3Val() const { return As<glm::vec3>(); }
    const std::string& stringVal() const { return As<std::string>(); }

    std::string ToString() const;

private:
    Value m_Value;
};

} // namespace Brell
