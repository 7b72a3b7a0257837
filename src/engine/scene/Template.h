#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Node.h"

// Templates and scenes share one stored form: a flat list of nodes in hierarchy order.
//
//     {"nodes": [
//         {"name": "Gate", "tag": "Barrier", "layer": 3, "active": true,
//          "position": [0, 0, 4], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//          "components": [{"class": "Gate", "enabled": true, "fields": {"m_Arm": 1, "m_Sound": "sfx_gate"}}]},
//         {"name": "Arm", "parent": 0}
//     ]}
//
// Only "class" is required. "parent" is the index of an earlier node; a node without one is a root. The transform is
// local, the rotation in Euler angles. FieldKind gives the form of each field; references may point forwards. One
// template used inside another is written out in full by the packer.
namespace Engine {

// A tree of nodes to make copies of. Its own nodes belong to no scene and never wake.
class Template final : public Asset {
public:
    Template();
    // A template of what `source` and its subtree are now.
    explicit Template(const Node& source);

    // For looking at; there is always one.
    const Node& root() const { return *m_Root; }

    // See Node::Clone.
    Node& Instantiate(Node* parent = nullptr, Keep keep = Keep::Local) const { return m_Root->Clone(parent, keep); }
    Node& Instantiate(Node* parent, Vec3 position, Quat rotation) const
    {
        return m_Root->Clone(parent, position, rotation);
    }

    Data ToData() const override;
    void FromData(const Data& data, AssetSource& source) override;

private:
    std::unique_ptr<Node> m_Root;
};

// The nodes that a scene load brings in (see Scenes). Unlike a template it has any number of roots.
class Scene final : public Asset {
public:
    Scene() = default;
    // A scene of what these subtrees are now.
    explicit Scene(std::span<const Node* const> roots);

    // Adds copies of the roots to the running scene. All references are resolved before anything wakes.
    void Instantiate() const;

    Data ToData() const override;
    void FromData(const Data& data, AssetSource& source) override;

private:
    std::vector<std::unique_ptr<Node>> m_Roots;
};

} // namespace Engine
