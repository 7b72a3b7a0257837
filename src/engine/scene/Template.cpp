/*
 * Stores node trees as assets and copies them through NodeFactory, which also reads and writes the
 * stored form. The originals stay outside the scene graph; Scene::Instantiate links only copies.
 */
#include "engine/scene/Template.h"

#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneGraph.h"

namespace Engine {
namespace {

std::vector<const Node*> Pointers(const NodeFactory::Trees& trees)
{
    std::vector<const Node*> pointers;
    for (const auto& tree : trees)
        pointers.push_back(tree.get());
    return pointers;
}

} // namespace

Template::Template() : m_Root(NodeFactory::Make({})) {}

Template::Template(const Node& source) : m_Root(NodeFactory::Copy(source)) {}

Data Template::ToData() const
{
    const Node* const roots[] = {m_Root.get()};
    return NodeFactory::Write(roots);
}

void Template::FromData(const Data& data, AssetSource& source)
{
    // Read into a local, so that a wrong number of roots throws with the old m_Root still in
    // place.
    NodeFactory::Trees roots = NodeFactory::Read(data, source);
    if (roots.size() != 1)
        throw DataError(Base::Format("a template has one root, not {0}", roots.size()));
    m_Root = std::move(roots.front());
}

Scene::Scene(std::span<const Node* const> roots) : m_Roots(NodeFactory::Copy(roots)) {}

void Scene::Instantiate() const
{
    SceneGraph& graph = SceneGraph::instance();
    std::vector<Node*> roots;
    // All copies are linked before Introduce runs the first hook, so hooks can already find every
    // root.
    for (auto& copy : NodeFactory::Copy(Pointers(m_Roots)))
        roots.push_back(&graph.Link(std::move(copy), nullptr));
    graph.Introduce(roots);
}

Data Scene::ToData() const
{
    return NodeFactory::Write(Pointers(m_Roots));
}

void Scene::FromData(const Data& data, AssetSource& source)
{
    m_Roots = NodeFactory::Read(data, source);
}

} // namespace Engine
