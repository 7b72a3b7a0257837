#pragma once

#include "base/Text.h"
#include "engine/assets/Asset.h"
#include "foundation/TSingleton.h"
#include "shell/res/ResPath.h"

#include <memory>
#include <string_view>

namespace Engine {
class Node;
}

namespace Brell {

// Every loaded asset, published under its full name by the resource that loaded it. Game code takes loaded assets
// from here once its handle has completed. Assets are shared: an entry going away takes nothing from its users.
class ResourceMgr final : public TSingleton<ResourceMgr> {
public:
    // Null when nothing is stored under the name.
    std::shared_ptr<Engine::Asset> GetResource(std::string_view fullName) const;
    // Null also when the stored asset is not a T.
    template <class T>
    std::shared_ptr<T> GetResource(std::string_view fullName) const
    {
        return std::dynamic_pointer_cast<T>(GetResource(fullName));
    }
    // Stores or replaces the entry; null is stored too.
    void SetResource(std::string_view fullName, std::shared_ptr<Engine::Asset> asset);
    // A copy in the scene when the entry is a template; null otherwise.
    Engine::Node* Instantiate(std::string_view fullName, Engine::Node* parent = nullptr) const;
    void ReleaseAll() { m_ResDict.clear(); }

    bool Contains(std::string_view fullName) const { return m_ResDict.contains(fullName); }

private:
    Base::StringMap<std::shared_ptr<Engine::Asset>> m_ResDict;
};

namespace ResPath {

// A loaded asset by its short name; null without a cache, or when it is not loaded or not a T.
template <class T>
std::shared_ptr<T> GetResourceByName(const ResourceMgr* resourceMgr, std::string_view assetName)
{
    return resourceMgr ? resourceMgr->GetResource<T>(GetPath(assetName)) : nullptr;
}

} // namespace ResPath

} // namespace Brell
