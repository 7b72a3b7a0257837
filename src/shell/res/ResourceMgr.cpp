/*
 * Maps full names to loaded assets and hands out shared pointers to them.
 */
#include "shell/res/ResourceMgr.h"

#include "engine/scene/Template.h"

namespace Brell {

std::shared_ptr<Engine::Asset> ResourceMgr::GetResource(std::string_view fullName) const
{
    const auto found = m_ResDict.find(fullName);
    return found == m_ResDict.end() ? nullptr : found->second;
}

void ResourceMgr::SetResource(std::string_view fullName, std::shared_ptr<Engine::Asset> asset)
{
    m_ResDict.insert_or_assign(std::string(fullName), std::move(asset));
}

Engine::Node* ResourceMgr::Instantiate(std::string_view fullName, Engine::Node* parent) const
{
    // This pointer keeps the template alive while it is copied, even if its entry is replaced or
    // cleared meanwhile.
    const auto model = GetResource<Engine::Template>(fullName);
    return model ? &model->Instantiate(parent) : nullptr;
}

} // namespace Brell
