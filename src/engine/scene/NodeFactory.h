#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/scene/Node.h"

namespace Engine {

// Makes trees of nodes that belong to no scene yet, and turns trees into their stored form (see Template.h). The
// engine's own: others go through Node and Template.
class NodeFactory {
public:
    using Trees = std::vector<std::unique_ptr<Node>>;

    static std::unique_ptr<Node> Make(std::string name);
    static std::unique_ptr<Node> Copy(const Node& source);
    // References from one tree into another lead to the copies too.
    static Trees Copy(std::span<const Node* const> sources);
    // While a copy is being made: what stands for the original in it. Anything outside the sources stands for itself.
    static Node* CopyOf(const Base::Handle<Node>& original);
    static Component* CopyOf(Component* original);

    // Empties the handles to `node`, except those in the declared fields of its own subtree.
    static void BeginNewLife(Node& node);

    // Throws DataError.
    static Trees Read(const Data& data, AssetSource& assets);
    static Data Write(std::span<const Node* const> roots);

    // Copies and stored forms leave out a component that cannot be made again.
    static bool IsReproducible(const Component& component) { return component.type().create != nullptr; }
    // Its index among the reproducible components of its node.
    static int StoredIndexOf(const Component& component);

private:
    static void Adopt(Node& parent, std::unique_ptr<Node> child);
    static std::unique_ptr<Node> CopyStructure(const Node& source);
    static void CopyFields(const Node& source);
    static void ForgetCopies(const Node& source);
    static std::unique_ptr<Node> ReadNode(const Data& data, const Registry& registry);
};

} // namespace Engine
