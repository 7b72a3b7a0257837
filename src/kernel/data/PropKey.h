#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace DruneEngine {

// Picks a property: by its name, or by an index (a number or an enumerator) that a module has bound to a name.
// A parameter type only: it does not own the name.
class PropKey {
public:
    constexpr PropKey(std::string_view name) : m_Name(name) {}
    constexpr PropKey(const char* name) : m_Name(name) {}
    PropKey(const std::string& name) : m_Name(name) {}
    constexpr PropKey(int index) : m_Index(index), m_IsIndex(true) {}
    template <class Enum>
    requires std::is_enum_v<Enum>
    constexpr PropKey(Enum index) : PropKey(static_cast<int>(index)) {}

    constexpr bool isIndex() const { return m_IsIndex; }
    constexpr int index() const { return m_Index; }
    constexpr std::string_view name() const { return m_Name; }

    std::string ToString() const { return m_IsIndex ? std::to_string(m_Index) : std::string(m_Name); }

private:
    std::string_view m_Name;
    int m_Index = -1;
    bool m_IsIndex = false;
};

} // namespace DruneEngine
