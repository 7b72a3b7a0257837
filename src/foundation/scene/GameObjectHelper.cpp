/*
 * Resolves a slash-separated path to a node, name by name. The string form splits the path and
 * hands the names to the span form, which looks for the first among active nodes when it has no
 * root, and for later ones among the direct children of the node before.
 */
#include "foundation/scene/GameObjectHelper.h"

#include "base/Text.h"
#include "engine/scene/Scenes.h"

namespace Brell::GameObjectHelper {
namespace {

using Engine::Node;

Node* FindActive(std::string_view name)
{
    Node* found = nullptr;
    for (const auto& root : Engine::Scenes::roots()) {
        root->ForEachInSubtree([&](Node& node) {
            // The walk goes on after a match, so testing `found` first keeps the earliest one.
            if (!found && node.activeInHierarchy() && node.name() == name && !node.isDestroyPending())
                found = &node;
        });
    }
    return found;
}

Node* FindChild(const Node& parent, std::string_view name)
{
    for (Node& child : parent.children()) {
        if (child.name() == name && !child.isDestroyPending())
            return &child;
    }
    return nullptr;
}

} // namespace

Node* FindGameObject(Node* root, std::string_view path, bool build, bool dontDestroy)
{
    return path.empty() ? nullptr : FindGameObject(root, Base::Split(path, '/'), 0, build, dontDestroy);
}

Node* FindGameObject(Node* root, std::span<const std::string_view> subPath, std::size_t index, bool build,
                     bool dontDestroy)
{
    Node* node = nullptr;
    for (; index < subPath.size(); ++index, root = node) {
        node = root ? FindChild(*root, subPath[index]) : FindActive(subPath[index]);
        if (node)
            continue;
        if (!build)
            return nullptr;
        node = &Node::Create(std::string(subPath[index]), root);
        // For "[Tools]/Timer" without a root, only a newly made "[Tools]" is marked; Timer is made
        // below it.
        if (index == 0 && dontDestroy && !root)
            node->KeepAcrossScenes();
    }
    return node;
}

} // namespace Brell::GameObjectHelper
