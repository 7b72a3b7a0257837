#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace Engine {

// The component classes that templates and scenes may name. A class that is only added from code need not be here.
class ComponentRegistry {
public:
    // Under their class names, without namespace. Adding a class twice is harmless; two classes of one name are an
    // error that throws.
    template <std::default_initializable... Classes>
    void Add()
    {
        (Add(ComponentType::Of<Classes>()), ...);
    }

    // Null for an unknown class.
    const ComponentType* Find(std::string_view name) const;
    const std::map<std::string, const ComponentType*, std::less<>>& types() const { return m_Types; }

private:
    void Add(const ComponentType& type);

    std::map<std::string, const ComponentType*, std::less<>> m_Types;
};

} // namespace Engine
