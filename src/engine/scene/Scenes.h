#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Operation.h"
#include "engine/scene/Node.h"

// The running scene: its roots, and the change from one scene to the next.
namespace Engine::Scenes {

// Replaces the running scene at the start of the next frame, destroying every root that is not kept across scenes.
// The scene is looked for in the open bundles, then among the built-in resources under "Scenes/". An unknown or damaged
// scene logs an error and gives no operation.
std::shared_ptr<Operation> LoadAsync(std::string_view name);
// Empty before the first load.
const std::string& currentName();
// True inside the hooks of nodes that a scene load or the quit destroys.
bool isUnloading();

// In the order they became roots, which for a loaded scene is file order.
std::span<const std::unique_ptr<Node>> roots();

// The first node with this name, or at this path below a node named like its first part. Finds inactive nodes too.
Node* Find(std::string_view path);
// The active nodes with this tag, in hierarchy order.
std::vector<Node*> FindWithTag(std::string_view tag);

template <class T>
std::vector<T*> FindComponents(Inactive inactive = Inactive::Skip)
{
    std::vector<T*> found;
    for (const auto& root : roots()) {
        if (inactive == Inactive::Include || root->activeSelf())
            root->CollectComponentsInChildren(found, inactive);
    }
    return found;
}

template <class T>
T* FindComponent(Inactive inactive = Inactive::Skip)
{
    const std::vector<T*> found = FindComponents<T>(inactive);
    return found.empty() ? nullptr : found.front();
}

} // namespace Engine::Scenes
