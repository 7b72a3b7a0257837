#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/OwnedView.h"

namespace Engine {

// Which of a node's transforms stays the same when it gets a new parent.
enum class Keep { World, Local };

// Whether a search enters inactive nodes. The node it starts from is always searched.
enum class Inactive { Skip, Include };

// One object of the scene: a named transform that owns its children and its components. The scene owns the roots.
// A node is freed only at the end of a frame, so a reference is good for the rest of the current call whatever that
// call sets off; anything longer is a Base::Handle<Node>.
class Node final : public Base::Tracked {
public:
    // An empty active node at the origin of its parent, as the last child; without a parent, a root of the scene.
    static Node& Create(std::string name = {}, Node* parent = nullptr);

    // Copies the subtree with the declared fields of its components; references within it lead to the copies. The copy
    // has the same name and is awake, if active, when the call returns.
    Node& Clone(Node* parent = nullptr, Keep keep = Keep::Local) const;
    // The same, placed in the world before it wakes.
    Node& Clone(Node* parent, Vec3 position, Quat rotation) const;

    // Destroys the subtree at the end of the frame; until then it goes on as before. Harmless when repeated.
    void Destroy();
    // Whether it or an ancestor waits for the end of the frame.
    bool isDestroyPending() const;
    // Lets this root outlive scene loads. On a node that has a parent it marks that node's root.
    void KeepAcrossScenes();

    ~Node();

    // Identity

    // Unique among the nodes of a run, and rising in the order they were made.
    int id() const { return m_Id; }
    const std::string& name() const { return m_Name; }
    void SetName(std::string_view name) { m_Name = name; }
    // The names from the root down, joined by '/'.
    std::string path() const;
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string_view tag) { m_Tag = tag; }
    int layer() const { return m_Layer; }
    // Of this node alone; from 0 to 31.
    void SetLayer(int layer);

    // Activity

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    // Wakes, enables or disables the subtree's components inside the call, parents first.
    void SetActive(bool active);

    // Hierarchy

    Node* parent() const { return m_Parent; }
    Node& root();
    // Makes this the last child, or a root; the present parent changes nothing. A parent inside its own subtree is
    // refused with an error.
    void SetParent(Node* parent, Keep keep = Keep::World);
    // True for `ancestor` itself too.
    bool IsInside(const Node& ancestor) const;

    int childCount() const { return static_cast<int>(m_Children.size()); }
    // Throws std::out_of_range.
    Node& child(int index) const { return *m_Children.at(static_cast<std::size_t>(index)); }
    // A range of Node&. Do not add or move children while walking it; Destroy is fine.
    OwnedView<Node> children() const { return OwnedView<Node>(m_Children); }
    int siblingIndex() const;
    // The index is clamped.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Rises whenever a node at or below this one is added, removed, moved, reordered or switched on or off, and when
    // a system calls NoteSubtreeChange here or below, so that what was gathered from the subtree can be kept until
    // then.
    std::uint64_t subtreeVersion() const { return m_SubtreeVersion; }
    // Raises the subtree version of this node and of every ancestor.
    void NoteSubtreeChange();

    // A direct child by name, or a descendant by a path such as "Body/Arm". Finds inactive nodes too.
    Node* Find(std::string_view path) const;
    // The first node of that name below this one, depth first. Finds inactive nodes too.
    Node* FindDescendant(std::string_view name) const;
    // Calls `visit(Node&)` for this node and then its descendants, in hierarchy order.
    template <class Visit>
    void ForEachInSubtree(Visit&& visit, Inactive inactive = Inactive::Include);

    // Transform, relative to the parent. A value that is not finite is refused with an error.

    Vec3 localPosition() const { return m_LocalPosition; }
    Quat localRotation() const { return m_LocalRotation; }
    Vec3 localScale() const { return m_LocalScale; }
    // Each in [0, 360). Angles that were set read back exactly.
    Vec3 localEulerAngles() const;
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalEulerAngles(Vec3 degrees);
    // Keeps the angles about x and z.
    void SetLocalYaw(float degrees);
    void SetLocalTransform(Vec3 position, Quat rotation, Vec3 scale);

    // Transform, in the world. It is worked out when read, and kept until something above it moves.

    Vec3 position() const { return Vec3(worldMatrix()[3]); }
    Quat rotation() const { return world().rotation; }
    // The product of the scales down from the root; exact unless an uneven scale lies above a rotation.
    Vec3 worldScale() const { return world().scale; }
    Vec3 eulerAngles() const;
    const Mat4& worldMatrix() const { return world().matrix; }
    Vec3 forward() const { return rotation() * Axis::Forward; }
    Vec3 right() const { return rotation() * Axis::Right; }
    Vec3 up() const { return rotation() * Axis::Up; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees);
    // A zero direction changes nothing.
    void SetForward(Vec3 direction, Vec3 up = Axis::Up);
    void LookAt(Vec3 target, Vec3 up = Axis::Up) { SetForward(target - position(), up); }
    // Turns about the node's own axes.
    void Rotate(Vec3 degrees) { SetLocalRotation(m_LocalRotation * FromEuler(degrees)); }

    Vec3 TransformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1)); }
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    // An axis of zero scale gives 0.
    Vec3 InverseTransformPoint(Vec3 point) const;
    Vec3 InverseTransformDirection(Vec3 direction) const { return glm::conjugate(rotation()) * direction; }

    // Differs from its last reading whenever the world transform may have changed. For those who poll; the others
    // override Component::OnTransformChanged.
    std::uint32_t transformVersion() const { return world().version; }

    // Components. T may be a class, a base class or an interface; searches go in hierarchy order.

    // On an active node the component is awake and enabled when the call returns.
    template <std::derived_from<Component> T, class... Arguments>
    T& AddComponent(Arguments&&... arguments);
    // `type` must have a default constructor.
    Component& AddComponent(const ComponentType& type);
    template <std::derived_from<Component> T>
    T& GetOrAddComponent();

    // A range of Component&. Do not add components while walking it.
    OwnedView<Component> components() const { return OwnedView<Component>(m_Components); }
    int componentCount() const { return static_cast<int>(m_Components.size()); }
    Component& component(int index) const { return *m_Components.at(static_cast<std::size_t>(index)); }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // On this node or the nearest ancestor, active or not.
    template <class T>
    T* GetComponentInParent() const;
    // On this node or below it.
    template <class T>
    T* GetComponentInChildren(Inactive inactive = Inactive::Skip) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const;
    // Appends to `found`, for callers that keep their list.
    template <class T>
    void CollectComponentsInChildren(std::vector<T*>& found, Inactive inactive = Inactive::Skip) const;

    // Routines

    // Runs the first step inside the call. On an inactive node it logs an error and starts nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class NodeFactory;
    friend class RoutineRun;
    friend class SceneGraph;

    struct World {
        Mat4 matrix{1};
        Quat rotation = NoRotation;
        Vec3 scale{1};
        std::uint32_t version = 0;
    };

    Node() = default;

    const World& world() const
    {
        if (m_WorldStale)
            RefreshWorld();
        return m_World;
    }
    void RefreshWorld() const;
    void MarkWorldStale();
    void SetWorldTransform(Vec3 position, Quat rotation, Vec3 scale);
    std::vector<std::unique_ptr<Node>>& siblings() const;
    bool CanMoveTo(const Node* parent) const;
    void Notify(void (Component::*hook)());
    Component& Attach(std::unique_ptr<Component> component, const ComponentType& type);
    void Introduce(Component& component);

    Node* m_Parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;

    Vec3 m_LocalPosition{0};
    Quat m_LocalRotation = NoRotation;
    Vec3 m_LocalScale{1};
    mutable Vec3 m_LocalEuler{0};
    mutable World m_World;
    mutable bool m_EulerStale = false;
    // A stale node has only stale descendants.
    mutable bool m_WorldStale = true;
    std::uint64_t m_SubtreeVersion = 0;
    bool m_HasTransformListeners = false;

    // False for the nodes of a template.
    bool m_InScene = false;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_KeptAcrossScenes = false;
    bool m_DestroyPending = false;
    bool m_Retired = false;
    int m_RoutineCount = 0;
    int m_Layer = 0;
    int m_Id = 0;
    std::string m_Name;
    std::string m_Tag;
    // Set only while this node is being cloned.
    mutable Node* m_Copy = nullptr;
};

template <class Visit>
void Node::ForEachInSubtree(Visit&& visit, Inactive inactive)
{
    visit(*this);
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as a visit may add children
    for (std::size_t i = 0; i < m_Children.size(); ++i) {
        if (inactive == Inactive::Include || m_Children[i]->m_ActiveSelf)
            m_Children[i]->ForEachInSubtree(visit, inactive);
    }
}

template <std::derived_from<Component> T, class... Arguments>
T& Node::AddComponent(Arguments&&... arguments)
{
    Component& added = Attach(std::make_unique<T>(std::forward<Arguments>(arguments)...), ComponentType::Of<T>());
    Introduce(added);
    return static_cast<T&>(added);
}

template <std::derived_from<Component> T>
T& Node::GetOrAddComponent()
{
    T* present = GetComponent<T>();
    return present ? *present : AddComponent<T>();
}

template <class T>
T* Node::GetComponent() const
{
    for (const auto& component : m_Components) {
        if (T* match = ComponentCast<T>(component.get()))
            return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& component : m_Components) {
        if (T* match = ComponentCast<T>(component.get()))
            found.push_back(match);
    }
    return found;
}

template <class T>
T* Node::GetComponentInParent() const
{
    for (const Node* node = this; node; node = node->m_Parent) {
        if (T* match = node->GetComponent<T>())
            return match;
    }
    return nullptr;
}

template <class T>
T* Node::GetComponentInChildren(Inactive inactive) const
{
    if (T* match = GetComponent<T>())
        return match;
    for (const auto& child : m_Children) {
        if (inactive == Inactive::Skip && !child->m_ActiveSelf)
            continue;
        if (T* match = child->GetComponentInChildren<T>(inactive))
            return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(Inactive inactive) const
{
    std::vector<T*> found;
    CollectComponentsInChildren(found, inactive);
    return found;
}

template <class T>
void Node::CollectComponentsInChildren(std::vector<T*>& found, Inactive inactive) const
{
    for (const auto& component : m_Components) {
        if (T* match = ComponentCast<T>(component.get()))
            found.push_back(match);
    }
    for (const auto& child : m_Children) {
        if (inactive == Inactive::Include || child->m_ActiveSelf)
            child->CollectComponentsInChildren(found, inactive);
    }
}

} // namespace Engine
