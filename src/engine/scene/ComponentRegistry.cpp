/*
 * Maps class names to component types and refuses a second class under a taken name.
 */
#include "engine/scene/ComponentRegistry.h"

#include <stdexcept>

namespace Engine {

const ComponentType* ComponentRegistry::Find(std::string_view name) const
{
    const auto found = m_Types.find(name);
    return found == m_Types.end() ? nullptr : found->second;
}

void ComponentRegistry::Add(const ComponentType& type)
{
    // emplace keeps an existing entry, so adding the same type again passes the comparison.
    if (m_Types.emplace(type.name, &type).first->second != &type)
        throw std::logic_error("Two component classes are named " + type.name);
}

} // namespace Engine
