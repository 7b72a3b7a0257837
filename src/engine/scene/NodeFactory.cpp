/*
 * Builds, copies, stores and reads trees of nodes outside any scene. Copying and reading both take
 * two passes, first the nodes with their components and then the components' fields, so that a
 * reference can lead to a node anywhere in the trees. While a copy is made, m_Copy of each source
 * node points to its counterpart, and references are looked up through CopyOf. Writing numbers the
 * nodes parents first, which is the order that reading demands.
 */
#include "engine/scene/NodeFactory.h"

#include "engine/core/Registry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneGraph.h"

namespace Engine {
namespace {

// Set only during BeginNewLife.
struct Renewal {
    Base::Life formerLife;
    Node* node = nullptr;
};

constinit Renewal s_Renewal;

// A field list wants the address of the whole object, which need not begin with its Component.
void* ObjectOf(Component& component)
{
    return dynamic_cast<void*>(&component);
}

void ReadFields(const Node& node, const Data& components, const ReadContext& context)
{
    // ReadNode attached one component for each entry, in order, so the same index finds a
    // component's fields.
    for (std::size_t index = 0; Component & component : node.components()) {
        try {
            component.type().fields.Read(ObjectOf(component), components.At(index++)["fields"], context);
        } catch (const DataError& error) {
            throw DataError(Base::Format("{0} on '{1}': {2}", component.type().name, node.path(), error.what()));
        }
    }
}

void Flatten(const Node& node, std::vector<const Node*>& nodes)
{
    // A parent goes before its children: a root A with children B and D, and C under B, gives A,
    // B, C, D.
    nodes.push_back(&node);
    for (const Node& child : node.children())
        Flatten(child, nodes);
}

Data WriteNode(const Node& node, const NodeIndices& indices)
{
    Data data;
    data.Set("name", node.name());
    // A root may have a parent outside the trees being written. That parent has no index, so the
    // key is left out and Read takes the node as a root.
    if (const auto parent = indices.find(node.parent()); parent != indices.end())
        data.Set("parent", parent->second);
    // The standards given here have to match the fallbacks in ReadNode, or a value left out would
    // come back as another.
    const auto setUnlessDefault = [&](std::string_view key, const auto& value, const auto& standard) {
        if (value != standard)
            data.Set(key, value);
    };
    setUnlessDefault("tag", node.tag(), "");
    setUnlessDefault("layer", node.layer(), 0);
    setUnlessDefault("active", node.activeSelf(), true);
    setUnlessDefault("position", node.localPosition(), Vec3(0));
    setUnlessDefault("rotation", node.localEulerAngles(), Vec3(0));
    setUnlessDefault("scale", node.localScale(), Vec3(1));

    Data components;
    for (Component& component : node.components()) {
        if (!NodeFactory::IsReproducible(component))
            continue;
        Data& entry = components.Append({});
        entry.Set("class", component.type().name);
        entry.Set("enabled", component.enabled());
        entry.Set("fields", component.type().fields.Write(ObjectOf(component), indices));
    }
    setUnlessDefault("components", components, Data());
    return data;
}

} // namespace

std::unique_ptr<Node> NodeFactory::Make(std::string name)
{
    std::unique_ptr<Node> node(new Node());
    node->m_Id = SceneGraph::instance().NextNodeId();
    node->m_Name = std::move(name);
    return node;
}

void NodeFactory::Adopt(Node& parent, std::unique_ptr<Node> child)
{
    child->m_Parent = &parent;
    parent.m_Children.push_back(std::move(child));
}

std::unique_ptr<Node> NodeFactory::Copy(const Node& source)
{
    const Node* const sources[] = {&source};
    return std::move(Copy(sources).front());
}

NodeFactory::Trees NodeFactory::Copy(std::span<const Node* const> sources)
{
    // Clears m_Copy on return and on an exception alike; a pointer left behind would make later
    // calls of CopyOf lead into these copies.
    struct Cleanup {
        std::span<const Node* const> sources;
        ~Cleanup()
        {
            for (const Node* source : sources)
                ForgetCopies(*source);
        }
    } const cleanup{sources};

    Trees copies;
    for (const Node* source : sources)
        copies.push_back(CopyStructure(*source));
    // Starts once every source has its whole structure, since a field in the first tree may refer
    // to a node in the last.
    for (const Node* source : sources)
        CopyFields(*source);
    return copies;
}

std::unique_ptr<Node> NodeFactory::CopyStructure(const Node& source)
{
    std::unique_ptr<Node> copy = Make(source.m_Name);
    source.m_Copy = copy.get();
    copy->m_Tag = source.m_Tag;
    copy->m_Layer = source.m_Layer;
    copy->m_ActiveSelf = source.m_ActiveSelf;
    copy->m_LocalPosition = source.m_LocalPosition;
    copy->m_LocalRotation = source.m_LocalRotation;
    copy->m_LocalScale = source.m_LocalScale;
    // The angles go along with their flag, as angles that were set by hand cannot be regained for
    // certain from the rotation.
    copy->m_LocalEuler = source.m_LocalEuler;
    copy->m_EulerStale = source.m_EulerStale;
    for (const Component& component : source.components()) {
        if (IsReproducible(component))
            copy->Attach(component.type().create(), component.type()).SetEnabled(component.enabled());
    }
    for (const Node& child : source.children())
        Adopt(*copy, CopyStructure(child));
    return copy;
}

void NodeFactory::CopyFields(const Node& source)
{
    // The index counts only the components that were copied: if the second of three is not
    // reproducible, the third belongs to component 1 of the copy.
    for (int index = 0; Component & component : source.components()) {
        if (IsReproducible(component))
            component.type().fields.Copy(ObjectOf(source.m_Copy->component(index++)), ObjectOf(component));
    }
    for (const Node& child : source.children())
        CopyFields(child);
}

void NodeFactory::ForgetCopies(const Node& source)
{
    source.m_Copy = nullptr;
    for (const Node& child : source.children())
        ForgetCopies(child);
}

// Copying the fields onto themselves passes each reference through CopyOf.
void NodeFactory::BeginNewLife(Node& node)
{
    // The life is taken before the handles are invalidated, as CopyOf recognises the emptied
    // handles by it.
    s_Renewal = {node.life(), &node};
    node.InvalidateHandles();
    node.ForEachInSubtree([](Node& inside) {
        for (Component& component : inside.components())
            component.type().fields.Copy(ObjectOf(component), ObjectOf(component));
    });
    s_Renewal = {};
}

Node* NodeFactory::CopyOf(const Base::Handle<Node>& original)
{
    // During BeginNewLife, an empty handle that still carries the former life is one to the
    // renewed node, so it is led there again.
    if (!original)
        return original.life() == s_Renewal.formerLife ? s_Renewal.node : nullptr;
    return original->m_Copy ? original->m_Copy : original.get();
}

Component* NodeFactory::CopyOf(Component* original)
{
    if (!original || !original->node().m_Copy)
        return original;
    // A component left out of the copy has no counterpart, so a reference to it becomes null
    // instead of leading back to the original.
    return IsReproducible(*original) ? &original->node().m_Copy->component(StoredIndexOf(*original)) : nullptr;
}

int NodeFactory::StoredIndexOf(const Component& component)
{
    int index = 0;
    for (const Component& other : component.node().components()) {
        if (&other == &component)
            break;
        index += IsReproducible(other) ? 1 : 0;
    }
    return index;
}

NodeFactory::Trees NodeFactory::Read(const Data& data, AssetSource& assets)
{
    const Data::List& entries = data["nodes"].list();
    Trees roots;
    std::vector<Node*> nodes;
    for (const Data& entry : entries) {
        std::unique_ptr<Node> node = ReadNode(entry, assets.registry());
        Node* const read = node.get();
        if (entry["parent"].isNull())
            roots.push_back(std::move(node));
        else if (const auto parent = entry["parent"].As<std::size_t>(); parent < nodes.size())
            Adopt(*nodes[parent], std::move(node));
        else
            throw DataError(Base::Format("the parent of '{0}' is not an earlier node", read->name()));
        // A node is listed only after its parent was looked up, so the third entry may name 0 or 1
        // but not itself, and no cycle can arise.
        nodes.push_back(read);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i)
        ReadFields(*nodes[i], entries[i]["components"], {assets, nodes});
    return roots;
}

std::unique_ptr<Node> NodeFactory::ReadNode(const Data& data, const Registry& registry)
{
    std::unique_ptr<Node> node = Make(data["name"].text());
    node->m_Tag = data["tag"].text();
    node->m_Layer = data["layer"].Or(0);
    if (MaskOf(node->m_Layer) == 0)
        throw DataError(Base::Format("'{0}' is on layer {1}, which does not exist", node->name(), node->m_Layer));
    node->m_ActiveSelf = data["active"].Or(true);
    // The setters refuse a value that is not finite, which leaves the new node with the one it was
    // made with.
    node->SetLocalPosition(data["position"].Or(Vec3(0)));
    node->SetLocalEulerAngles(data["rotation"].Or(Vec3(0)));
    node->SetLocalScale(data["scale"].Or(Vec3(1)));

    for (const Data& entry : data["components"].list()) {
        const std::string& className = entry["class"].text();
        const ComponentType* type = registry.components.Find(className);
        if (!type)
            throw DataError(Base::Format("'{0}' has a component of the unknown class '{1}'", node->name(), className));
        node->Attach(type->create(), *type).SetEnabled(entry["enabled"].Or(true));
    }
    return node;
}

Data NodeFactory::Write(std::span<const Node* const> roots)
{
    std::vector<const Node*> nodes;
    for (const Node* root : roots)
        Flatten(*root, nodes);
    // Every node gets its index before any is written, as fields may refer to nodes further on.
    NodeIndices indices;
    for (int index = 0; const Node* node : nodes)
        indices.emplace(node, index++);

    Data::List entries;
    for (const Node* node : nodes)
        entries.push_back(WriteNode(*node, indices));
    Data data;
    data.Set("nodes", std::move(entries));
    return data;
}

} // namespace Engine
