/*
 * Carries out changes to a node's place in the hierarchy, its activity and its components, and
 * searches the nodes below it. New nodes are made by NodeFactory, linked into the tree by
 * SceneGraph and only then introduced, so their components start out in a finished place. Later
 * changes alter the tree or the flag first, then run hooks and report to SceneGraph, which also
 * owns the list of roots.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/scene/Layers.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/RoutineRun.h"
#include "engine/scene/SceneGraph.h"

namespace Engine {
namespace {

Node& Introduced(Node& subtree)
{
    Node* const subtrees[] = {&subtree};
    SceneGraph::instance().Introduce(subtrees);
    return subtree;
}

} // namespace

Node& Node::Create(std::string name, Node* parent)
{
    return Introduced(SceneGraph::instance().Link(NodeFactory::Make(std::move(name)), parent));
}

Node& Node::Clone(Node* parent, Keep keep) const
{
    // Linked before it is placed, since a world transform can be turned into a local one only
    // against the final parent.
    Node& copy = SceneGraph::instance().Link(NodeFactory::Copy(*this), parent);
    if (keep == Keep::World)
        copy.SetWorldTransform(position(), rotation(), worldScale());
    return Introduced(copy);
}

Node& Node::Clone(Node* parent, Vec3 position, Quat rotation) const
{
    Node& copy = SceneGraph::instance().Link(NodeFactory::Copy(*this), parent);
    copy.SetPosition(position);
    copy.SetRotation(rotation);
    return Introduced(copy);
}

void Node::Destroy()
{
    SceneGraph::instance().Doom(*this);
}

bool Node::isDestroyPending() const
{
    return m_DestroyPending || m_Retired || (m_Parent && m_Parent->isDestroyPending());
}

void Node::KeepAcrossScenes()
{
    root().m_KeptAcrossScenes = true;
}

Node::~Node()
{
    // Runs before the members are destroyed, so handles to this node are already cut when its
    // components and children go.
    InvalidateHandles();
}

std::string Node::path() const
{
    return m_Parent ? m_Parent->path() + '/' + m_Name : m_Name;
}

void Node::SetLayer(int layer)
{
    // The mask is 0 for numbers outside 0 to 31, so it serves as the range check.
    if (MaskOf(layer) == 0) {
        Base::Log::Error("'{0}' cannot go on layer {1}: there is no such layer", path(), layer);
    } else if (std::exchange(m_Layer, layer) != layer) {
        SceneGraph::instance().NoteChange(nullptr);
        Notify(&Component::OnLayerChanged);
    }
}

void Node::SetActive(bool active)
{
    // Stores the new value and compares the old one; without a change no hook runs.
    if (std::exchange(m_ActiveSelf, active) == active)
        return;
    SceneGraph& scene = SceneGraph::instance();
    scene.RefreshActivity(*this);
    scene.NoteChange(m_Parent);
}

Node& Node::root()
{
    return m_Parent ? m_Parent->root() : *this;
}

void Node::SetParent(Node* parent, Keep keep)
{
    if (parent == m_Parent || !CanMoveTo(parent))
        return;
    SceneGraph& scene = SceneGraph::instance();
    Node* const formerParent = m_Parent;
    // Taken as a copy before the node is unlinked, because afterwards the world transform would be
    // worked out from the new parent.
    const World before = world();

    scene.Link(scene.Unlink(*this), parent);
    if (keep == Keep::World)
        SetWorldTransform(Vec3(before.matrix[3]), before.rotation, before.scale);
    // Keep::Local needs this too: the local values are the same, but the new parent gives them
    // another place in the world.
    MarkWorldStale();

    // The whole subtree is told, once links and transforms are settled and before RefreshActivity
    // switches components on or off.
    ForEachInSubtree([](Node& node) { node.Notify(&Component::OnParentChanged); });
    scene.NoteChange(formerParent);
    scene.NoteChange(parent);
    scene.RefreshActivity(*this);
}

// Once destroy hooks have begun, it is too late for a node to leave or to take others along.
bool Node::CanMoveTo(const Node* parent) const
{
    // IsInside is true for the node itself, so this also stops a node from becoming its own
    // parent.
    if (parent && parent->IsInside(*this)) {
        Base::Log::Error("'{0}' cannot become a child of '{1}', which is inside it", path(), parent->path());
        return false;
    }
    for (const Node* ancestor = parent; ancestor; ancestor = ancestor->m_Parent) {
        if (ancestor->m_Retired)
            return false;
    }
    // The nodes of a template are not in the scene and so cannot be moved.
    return m_InScene && !m_Retired;
}

bool Node::IsInside(const Node& ancestor) const
{
    return this == &ancestor || (m_Parent && m_Parent->IsInside(ancestor));
}

std::vector<std::unique_ptr<Node>>& Node::siblings() const
{
    return m_Parent ? m_Parent->m_Children : SceneGraph::instance().roots();
}

int Node::siblingIndex() const
{
    // From the back: stacks and pools mostly take their newest child.
    const auto& all = siblings();
    // Of five siblings, the one at index 3 is second from the back: rend minus found is 4, less
    // one gives 3.
    const auto found = std::find_if(all.rbegin(), all.rend(), [this](const auto& node) { return node.get() == this; });
    return found == all.rend() ? 0 : static_cast<int>(all.rend() - found) - 1;
}

void Node::SetSiblingIndex(int index)
{
    auto& all = siblings();
    const auto from = all.begin() + siblingIndex();
    // The list holds at least this node, so the upper bound is never below 0. With four siblings,
    // index 9 becomes 3.
    const auto to = all.begin() + std::clamp(index, 0, static_cast<int>(all.size()) - 1);
    if (from == to)
        return;
    // Only the stretch between the two places shifts. In A B C D, moving A to 2 gives B C A D, and
    // moving D to 1 gives A D B C.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    SceneGraph::instance().NoteChange(m_Parent);
}

void Node::NoteSubtreeChange()
{
    // Climbs to the root, so a change deep down shows in the version of each ancestor.
    for (Node* node = this; node; node = node->m_Parent)
        ++node->m_SubtreeVersion;
}

void Node::SetAsFirstSibling()
{
    SetSiblingIndex(0);
}

void Node::SetAsLastSibling()
{
    SetSiblingIndex(static_cast<int>(siblings().size()));
}

Node* Node::Find(std::string_view path) const
{
    const std::size_t slash = path.find('/');
    for (Node& child : children()) {
        if (child.m_Name != path.substr(0, slash))
            continue;
        // For "Body/Arm", a child named Body is searched for "Arm". If it has none, the loop goes
        // on to the next child named Body, so siblings of the same name are all tried.
        if (Node* found = slash == std::string_view::npos ? &child : child.Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

Node* Node::FindDescendant(std::string_view name) const
{
    for (Node& child : children()) {
        // A child is tested before its own descendants, and those before the next sibling.
        if (Node* found = child.m_Name == name ? &child : child.FindDescendant(name))
            return found;
    }
    return nullptr;
}

Component& Node::AddComponent(const ComponentType& type)
{
    if (!type.create)
        throw std::invalid_argument(type.name + " has no default constructor");
    // Attached first, so that OnCreate can already reach the node.
    Component& added = Attach(type.create(), type);
    Introduce(added);
    return added;
}

Component& Node::Attach(std::unique_ptr<Component> component, const ComponentType& type)
{
    component->m_Node = this;
    component->m_Type = &type;
    // Only ever switched on here, so one listening component is enough to set it for the node.
    m_HasTransformListeners |= type.hooks.transformChanged;
    // The component lives on the heap, so the reference holds even when the vector grows.
    return *m_Components.emplace_back(std::move(component));
}

void Node::Introduce(Component& component)
{
    SceneGraph::RunHook(component, &Component::OnCreate);
    SceneGraph::instance().Refresh(component);
}

void Node::Notify(void (Component::*hook)())
{
    // Goes by index and reads the size anew each time, as a hook may add components. Nodes outside
    // the scene get no hooks.
    for (std::size_t i = 0; m_InScene && i < m_Components.size(); ++i)
        SceneGraph::RunHook(*m_Components[i], hook);
}

RoutineHandle Node::StartRoutine(Routine routine)
{
    return RoutineRun::Start(std::move(routine), *this, nullptr);
}

void Node::StopAllRoutines()
{
    RoutineRun::EndAll(*this);
}

} // namespace Engine
