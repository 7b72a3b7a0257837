/*
 * Looks up scenes and nodes by name on top of the scene graph, which holds the state used here.
 * LoadAsync only finds the asset and queues it; the running scene stays until the graph finishes
 * its loads. The searches walk the current roots depth first, so matches come in hierarchy order.
 */
#include "engine/scene/Scenes.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/Template.h"

namespace Engine::Scenes {
namespace {

Node* FindFrom(Node& node, std::string_view path)
{
    const std::size_t slash = path.find('/');
    if (node.name() == path.substr(0, slash)) {
        // For "Gate/Arm", a node named Gate is asked for Arm. If that finds nothing, the search
        // goes on among its children.
        if (Node* found = slash == std::string_view::npos ? &node : node.Find(path.substr(slash + 1)))
            return found;
    }
    for (Node& child : node.children()) {
        if (Node* found = FindFrom(child, path))
            return found;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<Operation> LoadAsync(std::string_view name)
{
    auto scene = std::dynamic_pointer_cast<Scene>(Bundle::LoadFromAny(name));
    // Also taken when a bundle gives an asset that is not a scene, as the cast then yields null.
    if (!scene)
        scene = Resources::Load<Scene>("Scenes/" + std::string(name));
    if (!scene) {
        Base::Log::Error("The scene '{0}' cannot be loaded", name);
        return nullptr;
    }
    return SceneGraph::instance().QueueLoad(std::string(name), std::move(scene));
}

const std::string& currentName()
{
    return SceneGraph::instance().sceneName();
}

bool isUnloading()
{
    return SceneGraph::instance().isUnloading();
}

std::span<const std::unique_ptr<Node>> roots()
{
    return SceneGraph::instance().roots();
}

Node* Find(std::string_view path)
{
    for (const auto& root : roots()) {
        if (Node* found = FindFrom(*root, path))
            return found;
    }
    return nullptr;
}

std::vector<Node*> FindWithTag(std::string_view tag)
{
    std::vector<Node*> found;
    const auto collect = [&](Node& node) {
        if (node.activeInHierarchy() && node.tag() == tag)
            found.push_back(&node);
    };
    for (const auto& root : roots())
        root->ForEachInSubtree(collect, Inactive::Skip);
    return found;
}

} // namespace Engine::Scenes
