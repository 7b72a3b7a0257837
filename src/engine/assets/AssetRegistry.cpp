/*
 * Keeps the asset kinds in a map by class name.
 */
#include "engine/assets/AssetRegistry.h"

#include <stdexcept>

namespace Engine {

const AssetKind* AssetRegistry::Find(std::string_view name) const
{
    const auto found = m_Kinds.find(name);
    return found == m_Kinds.end() ? nullptr : &found->second;
}

void AssetRegistry::Add(AssetKind kind)
{
    // An entry already there stays, so adding a class again changes nothing, while another create
    // function under its name throws.
    if (m_Kinds.emplace(kind.name, kind).first->second.create != kind.create)
        throw std::logic_error("Two asset classes are named " + kind.name);
}

} // namespace Engine
