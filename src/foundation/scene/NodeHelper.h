#pragma once

#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

#include <string_view>
#include <vector>

// Showing, placing and finding nodes. For a missing node each does nothing, or finds nothing.
namespace Brell::Helper {

// A node or none, given as itself or as one of its components; by pointer, reference or handle.
class NodeRef {
public:
    NodeRef(std::nullptr_t) {}
    NodeRef(Engine::Node* node) : m_Node(node) {}
    NodeRef(Engine::Node& node) : m_Node(&node) {}
    NodeRef(const Engine::Component* component) : m_Node(component ? &component->node() : nullptr) {}
    NodeRef(const Engine::Component& component) : m_Node(&component.node()) {}
    template <typename T>
    NodeRef(const Base::Handle<T>& handle) : NodeRef(handle.get())
    {}

    Engine::Node* get() const { return m_Node; }
    Engine::Node* operator->() const { return m_Node; }
    explicit operator bool() const { return m_Node != nullptr; }

private:
    Engine::Node* m_Node = nullptr;
};

// Showing and placing

void SafeSetActive(NodeRef go, bool isShow);
// At its parent's origin, unturned and unscaled.
void ResetTransform(NodeRef objTrans);
void SetLocalPosition(NodeRef tran, Engine::Vec3 position);
void SetLocalPosition(NodeRef tran, float x, float y, float z);
// Without `resetPosition` the node stays where it is in the world.
void SetParent(NodeRef objTrans, NodeRef parent, bool resetPosition = true);
void DestroyChildren(NodeRef parent);
// Copies names and world placement into empty nodes below `dest`.
void CloneAllChildren(NodeRef source, NodeRef dest, bool includeSource);

// Layers

// The whole subtree, except nodes whose present layer is in the mask.
void SetLayerRecursively(NodeRef parent, int layer, Engine::LayerMask ignoreLayerMask = 0);
void PassLayer(NodeRef layerOriginObj, NodeRef target, Engine::LayerMask ignoreLayerMask = 0);
// Whether it is on the layer "Player".
bool IsPlayer(NodeRef tran);

// Finding. Searches go depth first and include inactive nodes.

// `root` itself may match.
Engine::Node* FindNodeByName(NodeRef root, std::string_view childName);
// `parent` itself does not.
Engine::Node* FindChildRecursively(NodeRef parent, std::string_view name);
// Every match, `parent` included.
std::vector<Engine::Node*> FindChildrenRecursively(NodeRef parent, std::string_view name);
// A node is not its own child.
bool IsMyChild(NodeRef parent, NodeRef child);

template <std::derived_from<Engine::Component> T>
std::vector<T*> FindChildrenRecursively(NodeRef parent, std::string_view name)
{
    std::vector<T*> components;
    for (const Engine::Node* node : FindChildrenRecursively(parent, name)) {
        if (T* const component = node->GetComponent<T>())
            components.push_back(component);
    }
    return components;
}

// The component of a direct child, or of the node at a path such as "Body/Arm".
template <std::derived_from<Engine::Component> T>
T* Find(NodeRef tran, std::string_view childName)
{
    const Engine::Node* const child = tran ? tran->Find(childName) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

template <std::derived_from<Engine::Component> T>
T* FindChildComponent(NodeRef parent, std::string_view childName)
{
    return childName.empty() ? nullptr : Find<T>(parent, childName);
}

// Both add a T only to a node that has none.
template <std::derived_from<Engine::Component> T>
T* GetOrAddComponent(NodeRef go)
{
    return go ? &go->GetOrAddComponent<T>() : nullptr;
}

template <std::derived_from<Engine::Component> T>
T& AddComponent(Engine::Node& go)
{
    return go.GetOrAddComponent<T>();
}

} // namespace Brell::Helper
