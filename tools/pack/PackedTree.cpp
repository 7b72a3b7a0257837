/*
 * Rebuilds the node tree of a packed template or scene from its stored Data and answers questions
 * about it by index. The constructor makes one pass in which a node's place builds on its
 * parent's, so parents must be stored first. Queries scan forward for children and climb parent
 * indices for ancestors. Nodes and found components point into the given Data, which has to
 * outlive the tree and stay unchanged.
 */
#include "pack/PackedTree.h"

#include <array>
#include <cmath>

namespace Pack {
namespace {

using Engine::Data;

constexpr std::array<std::string_view, 3> ColliderClasses{"BoxCollider", "SphereCollider", "CapsuleCollider"};

} // namespace

float PackedTree::Node::yaw() const
{
    // Column 2 is the direction of the node's own z axis. With x as the first argument of atan2, a
    // node facing -x gives -90, which becomes 270. A rounding error such as -0.001 would read as
    // 359.999, so the last 0.005 degrees count as 0.
    const Engine::Vec3 ahead = Engine::Vec3(world[2]);
    const float degrees = glm::degrees(std::atan2(ahead.x, ahead.z));
    const float yaw = degrees < 0 ? degrees + 360 : degrees;
    return yaw >= 359.995f ? 0 : yaw;
}

PackedTree::PackedTree(const Data& data)
{
    for (const Data& entry : data["nodes"].list()) {
        const Data& scale = entry["scale"];
        // A turned node may store a scale a rounding away from 1.
        const bool unit = scale.isNull() || glm::all(glm::lessThan(glm::abs(scale.As<Engine::Vec3>() - Engine::Vec3(1)),
                                                                   Engine::Vec3(1e-4f)));
        Node node{entry["name"].text(), entry["parent"].Or<int>(-1), entry["layer"].Or<int>(0),
                  entry["active"].Or<bool>(true), unit};
        node.local =
            Engine::Compose(entry["position"].Or(Engine::Vec3(0)),
                            Engine::FromEuler(entry["rotation"].Or(Engine::Vec3(0))), scale.Or(Engine::Vec3(1)));
        // Only a parent already stored has a finished world matrix to build on; with any other
        // index the node is placed like a root.
        const bool parented = node.parent >= 0 && node.parent < static_cast<int>(m_Nodes.size());
        node.world = parented ? m_Nodes[static_cast<std::size_t>(node.parent)].world * node.local : node.local;
        node.components = &entry["components"];
        m_Nodes.push_back(std::move(node));
    }
}

int PackedTree::Find(std::string_view name) const
{
    const auto found = std::ranges::find(m_Nodes, name, &Node::name);
    return found == m_Nodes.end() ? -1 : static_cast<int>(found - m_Nodes.begin());
}

int PackedTree::Child(int parent, std::string_view name) const
{
    // Children come after their parent, so the scan starts behind it. A parent of -1 starts it at
    // 0 and finds a root.
    for (int index = parent + 1; index < size(); ++index) {
        if (at(index).parent == parent && at(index).name == name)
            return index;
    }
    return -1;
}

std::vector<int> PackedTree::Children(int parent) const
{
    std::vector<int> children;
    for (int index = parent + 1; index < size(); ++index) {
        if (at(index).parent == parent)
            children.push_back(index);
    }
    return children;
}

bool PackedTree::IsUnder(int index, int ancestor) const
{
    for (int at = index; at >= 0; at = this->at(at).parent) {
        if (at == ancestor)
            return true;
    }
    return false;
}

std::string PackedTree::PathOf(int index) const
{
    std::vector<std::string_view> names;
    for (int at = index; at >= 0 && at < size(); at = this->at(at).parent)
        names.emplace_back(this->at(at).name);
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty())
            path += '/';
        path += *name;
    }
    return path;
}

bool PackedTree::IsActive(int index) const
{
    for (int at = index; at >= 0; at = this->at(at).parent) {
        if (!this->at(at).active)
            return false;
    }
    return true;
}

bool PackedTree::IsUnitScale(int index) const
{
    // Each node's own scale is tested, not the product: a child at 0.5 under a parent at 2 fails,
    // though its scale in the tree is 1.
    for (int at = index; at >= 0; at = this->at(at).parent) {
        if (!this->at(at).unitScale)
            return false;
    }
    return true;
}

const Data* PackedTree::Component(const Node& node, std::string_view className)
{
    for (const Data& component : node.components->list()) {
        if (component["class"].text() == className)
            return &component;
    }
    return nullptr;
}

int PackedTree::Colliders(const Node& node, bool triggers)
{
    return static_cast<int>(std::ranges::count_if(node.components->list(), [&](const Data& component) {
        // A collider without an isTrigger field counts as solid.
        return std::ranges::find(ColliderClasses, component["class"].text()) != ColliderClasses.end() &&
               component["fields"]["isTrigger"].Or<bool>(false) == triggers;
    }));
}

int PackedTree::Referred(const Data& component, std::string_view field) const
{
    const Data& value = component["fields"][field];
    // A reference to a node is stored as its index, one to a component as a list that starts with
    // the node's index. So both 4 and [4, 1] give node 4.
    const Data& node = value.kind() == Data::Kind::List ? value.At(0) : value;
    const int index = node.kind() == Data::Kind::Integer ? node.As<int>() : -1;
    return index >= 0 && index < size() ? index : -1;
}

std::vector<int> PackedTree::ReferredList(const Data& component, std::string_view field) const
{
    std::vector<int> nodes;
    const Data& value = component["fields"][field];
    if (value.kind() != Data::Kind::List)
        return nodes;
    for (const Data& entry : value.list()) {
        const Data& node = entry.kind() == Data::Kind::List ? entry.At(0) : entry;
        const int index = node.kind() == Data::Kind::Integer ? node.As<int>() : -1;
        // Entries that refer to nothing stay in as -1, so positions match the stored list: in a
        // tree of ten nodes, [3, [5, 0], null] gives 3, 5, -1.
        nodes.push_back(index >= 0 && index < size() ? index : -1);
    }
    return nodes;
}

const Data* PackedTree::ReferredComponent(const Data& component, std::string_view field) const
{
    const Data& value = component["fields"][field];
    // Only the pair of node index and position in that node's component list names a component; a
    // plain node index gives null.
    if (value.kind() != Data::Kind::List || value.list().size() != 2 || value.At(0).kind() != Data::Kind::Integer ||
        value.At(1).kind() != Data::Kind::Integer)
        return nullptr;
    const int node = value.At(0).As<int>();
    const int index = value.At(1).As<int>();
    if (node < 0 || node >= size())
        return nullptr;
    const Data::List& components = at(node).components->list();
    return index >= 0 && index < static_cast<int>(components.size()) ? &components[static_cast<std::size_t>(index)]
                                                                     : nullptr;
}

const Data* PackedTree::FindComponent(std::string_view className) const
{
    for (const Node& node : m_Nodes) {
        if (const Data* found = Component(node, className))
            return found;
    }
    return nullptr;
}

std::vector<int> PackedTree::NodesWith(std::string_view className) const
{
    std::vector<int> found;
    for (int index = 0; index < size(); ++index) {
        if (Component(at(index), className))
            found.push_back(index);
    }
    return found;
}

Engine::Bounds PackedTree::BoxBounds(int index, const Data& box) const
{
    // The box's center and size are in the space of the node that holds it, so `index` must be
    // that node.
    const Data& fields = box["fields"];
    return Engine::Bounds::Around(fields["center"].Or(Engine::Vec3(0)), fields["size"].Or(Engine::Vec3(1)))
        .Transformed(at(index).world);
}

} // namespace Pack
