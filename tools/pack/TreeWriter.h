#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Data.h"
#include "pack/Build.h"
#include "pack/Nodes.h"

namespace Pack {

// A node of the tree as it is stored, with the shapes that melted into it, in their places relative to it.
struct FlatNode {
    NodeDesc* desc;
    int parent;
    std::string name;
    int layer = 0;
    Engine::Vec3 position{0};
    Engine::Vec3 rotation{0};
    Engine::Vec3 scale{1};
    std::vector<ShapeDesc> shapes;
};

// Writes trees of nodes in the stored form of templates and scenes: melts the unnamed nodes into those above them,
// reads every field against its class, and resolves references within the tree and to assets.
class TreeWriter {
public:
    // Adds components for the shapes of a node, such as a mesh and its renderer. Runs before the fields are read.
    using ShapeBuilder = std::function<void(FlatNode& node, std::vector<ComponentDesc>& extra)>;

    // `bundle` is where the tree goes, for its dependencies.
    TreeWriter(Build& build, std::string bundle, ShapeBuilder shapes = {})
        : m_Build(build), m_Bundle(std::move(bundle)), m_Shapes(std::move(shapes))
    {}

    // Throws a ContentError.
    Engine::Data Write(const std::vector<NodeDesc*>& roots);

private:
    class Resolver;

    void Flatten(NodeDesc& node, int parent, const Engine::Mat4& carried, int layer, const Value& style);
    // The RectTransform, Image and Label that the rectangle keys of a node give.
    void AddRect(const FlatNode& node, std::vector<ComponentDesc>& components);

    Build& m_Build;
    std::string m_Bundle;
    ShapeBuilder m_Shapes;
    std::vector<FlatNode> m_Nodes;
};

} // namespace Pack
