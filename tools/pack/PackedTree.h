#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Data.h"
#include "engine/core/Math.h"

namespace Pack {

// A packed template or scene as its stored form has it: nodes in hierarchy order, each after its parent, with their
// components and the place of each node in the tree's space.
class PackedTree {
public:
    struct Node {
        std::string name;
        int parent = -1;
        int layer = 0;
        bool active = true;
        bool unitScale = true;
        Engine::Mat4 local{1};
        // In the space of the tree's roots.
        Engine::Mat4 world{1};
        const Engine::Data* components = nullptr;

        Engine::Vec3 position() const { return Engine::Vec3(world[3]); }
        Engine::Vec3 forward() const { return glm::normalize(Engine::Vec3(world[2])); }
        // The turn about y, from 0 to 360, with +z at 0 and +x at 90.
        float yaw() const;
    };

    explicit PackedTree(const Engine::Data& data);

    int size() const { return static_cast<int>(m_Nodes.size()); }
    const Node& at(int index) const { return m_Nodes[static_cast<std::size_t>(index)]; }

    // The first node of that name in hierarchy order, as a depth-first search finds it; -1 for none.
    int Find(std::string_view name) const;
    // The direct child of that name; -1 for none.
    int Child(int parent, std::string_view name) const;
    std::vector<int> Children(int parent) const;
    bool IsUnder(int index, int ancestor) const;
    // The names from the root down, split by '/'.
    std::string PathOf(int index) const;
    // Whether the node and all above it are active, and all at scale 1.
    bool IsActive(int index) const;
    bool IsUnitScale(int index) const;

    static const Engine::Data* Component(const Node& node, std::string_view className);
    // The node's colliders that are solid, or triggers.
    static int Colliders(const Node& node, bool triggers);
    int CountNodes(auto&& test) const { return static_cast<int>(std::ranges::count_if(m_Nodes, test)); }
    // The node that a component's field refers to, as a node or as a component; -1 for none.
    int Referred(const Engine::Data& component, std::string_view field) const;
    // The nodes that a list field refers to, each as a node or as a component; -1 for an empty entry.
    std::vector<int> ReferredList(const Engine::Data& component, std::string_view field) const;
    // The component that a field refers to; null for none.
    const Engine::Data* ReferredComponent(const Engine::Data& component, std::string_view field) const;
    // Whether any node at or under `index` passes.
    bool AnyUnder(int index, auto&& test) const
    {
        for (int at = index; at >= 0 && at < size(); ++at) {
            if (at > index && !IsUnder(at, index))
                break;
            if (test(this->at(at)))
                return true;
        }
        return false;
    }
    // The first component of that class on any node; null for none.
    const Engine::Data* FindComponent(std::string_view className) const;
    // Every node with a component of that class, in hierarchy order.
    std::vector<int> NodesWith(std::string_view className) const;

    // The box of a BoxCollider of the node, in the tree's space.
    Engine::Bounds BoxBounds(int index, const Engine::Data& box) const;

private:
    std::vector<Node> m_Nodes;
};

} // namespace Pack
