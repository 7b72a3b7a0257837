#pragma once

#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "base/Delegate.h"
#include "base/Handle.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Routine.h"

namespace Engine {

class Collider;
class Component;
class Node;
struct ComponentType;

// What dynamic_cast<T*> gives for the component, with the answer for its class remembered: a component that is not a
// T costs two loads once its class has been asked. Null stays null.
template <class T>
T* ComponentCast(Component* component);
template <class T>
const T* ComponentCast(const Component* component)
{
    return ComponentCast<const T>(const_cast<Component*>(component));
}

// A behaviour attached to a node. A subclass overrides the hooks it needs, with any access, and declares what content
// may set in a public `static void Describe(Fields<T>&)`. Every hook runs in a guard.
//
// Constructors and destructors must leave the rest of the engine alone: templates hold instances that never wake, and
// resetting the statics frees components without a hook, possibly after the systems they joined.
class Component : public Base::Tracked {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Not yet known in the constructor.
    Node& node() const { return *m_Node; }
    const ComponentType& type() const { return *m_Type; }

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // True from just before OnEnable until just before OnDisable.
    bool isActiveAndEnabled() const { return m_Live; }

    // Removes this component alone, at the end of the frame.
    void Destroy();
    // Whether it, its node or an ancestor waits for the end of the frame.
    bool isDestroyPending() const;

    // Routines started here also end with this component. Disabling it does not stop them.

    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Repeating calls run on scaled time, after the frame steps and at most once a frame, until they are cancelled or
    // the component is destroyed; also while it is disabled or inactive. A period of 0 or less calls only once.

    void StartRepeating(Base::Delegate<void()> call, float firstDelay, float period);
    void CancelRepeating(const Base::Delegate<void()>& call);
    void CancelAllRepeating();
    bool isRepeating(const Base::Delegate<void()>& call) const;

    // Life cycle

    // The declared fields of the whole new subtree are set. Comes before any OnAwake, also on inactive nodes.
    virtual void OnCreate() {}
    // Once, when the node is first active in the hierarchy, even if the component is disabled.
    virtual void OnAwake() {}
    virtual void OnEnable() {}
    // Once, before the first step.
    virtual void OnStart() {}
    virtual void OnDisable() {}
    // Only after OnAwake. The node's children still exist; see also Scenes::isUnloading.
    virtual void OnDestroy() {}

    // Steps, in the order the components were enabled. One that is not overridden costs nothing.

    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}

    // Collision, to enabled components that do not wait to be destroyed

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Application, for components that are awake on an active node

    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

    // Change tracking for systems. These come inside the changing call, also to disabled, inactive and sleeping
    // components. They should only take note, and must not add, remove or move nodes in the hierarchy.

    // The node's world transform has changed. It comes once, and again only after that transform has been read.
    virtual void OnTransformChanged() {}
    // The node or one of its ancestors has a new parent.
    virtual void OnParentChanged() {}
    // A direct child was added, removed, reordered, or had its own active flag changed.
    virtual void OnChildrenChanged() {}
    virtual void OnLayerChanged() {}

private:
    friend class Node;
    friend class SceneGraph;
    friend class StepList;
    template <class T>
    friend T* ComponentCast(Component* component);

    static constexpr int NotListed = -1;

    Node* m_Node = nullptr;
    const ComponentType* m_Type = nullptr;
    int m_StepSlots[4] = {NotListed, NotListed, NotListed, NotListed};
    bool m_Enabled = true;
    bool m_Awake = false;
    bool m_Live = false;
    bool m_Started = false;
    bool m_DestroyPending = false;
    bool m_Retired = false;
};

// What the engine knows of a component class. There is one instance for each class, registered or not.
struct ComponentType {
    // Which of the frequent hooks the class overrides.
    struct Hooks {
        bool start;
        bool fixedUpdate;
        bool update;
        bool lateUpdate;
        bool transformChanged;
    };

    // The class name without its namespace.
    std::string name;
    const FieldList& fields;
    Hooks hooks;
    // Null for a class without a default constructor; cloning leaves such a component out.
    std::unique_ptr<Component> (*create)();

    // For ComponentCast: a bit for each type that components have been cast to, telling whether the answer for this
    // class is known, and what it is. Any thread may ask.
    struct Casts {
        static constexpr int Capacity = 256;
        static constexpr int WordBits = 64;
        std::array<std::atomic<std::uint64_t>, Capacity / WordBits> known{};
        std::array<std::atomic<std::uint64_t>, Capacity / WordBits> held{};
    };
    mutable Casts casts{};

    template <std::derived_from<Component> T>
    static const ComponentType& Of();
};

namespace Detail {

// A pointer to an inherited hook has Component as its class; an override has another, or is out of reach.
using InheritedHook = void (Component::*)();

template <class T>
concept InheritsStart = std::same_as<decltype(&T::OnStart), InheritedHook>;
template <class T>
concept InheritsFixedUpdate = std::same_as<decltype(&T::OnFixedUpdate), InheritedHook>;
template <class T>
concept InheritsUpdate = std::same_as<decltype(&T::OnUpdate), InheritedHook>;
template <class T>
concept InheritsLateUpdate = std::same_as<decltype(&T::OnLateUpdate), InheritedHook>;
template <class T>
concept InheritsTransformChanged = std::same_as<decltype(&T::OnTransformChanged), InheritedHook>;

// A small number for each type that ComponentCast is asked for, from 0 up.
int NextCastTarget();

template <class T>
int CastTargetOf()
{
    static const int target = NextCastTarget();
    return target;
}

template <class T>
concept ReachedByStaticCast = requires(Component* component)
{
    static_cast<T*>(component);
};

} // namespace Detail

template <class T>
T* ComponentCast(Component* component)
{
    using Target = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Target, Component>) {
        return component;
    } else {
        const ComponentType* type = component ? component->m_Type : nullptr;
        const int target = Detail::CastTargetOf<Target>();
        if (!type || target >= ComponentType::Casts::Capacity)
            return dynamic_cast<T*>(component);
        const auto word = static_cast<std::size_t>(target / ComponentType::Casts::WordBits);
        const std::uint64_t bit = std::uint64_t{1} << (target % ComponentType::Casts::WordBits);
        if (type->casts.known[word].load(std::memory_order_acquire) & bit) {
            if (!(type->casts.held[word].load(std::memory_order_relaxed) & bit))
                return nullptr;
            if constexpr (Detail::ReachedByStaticCast<T>)
                return static_cast<T*>(component);
            else
                return dynamic_cast<T*>(component);
        }
        T* cast = dynamic_cast<T*>(component);
        if (cast)
            type->casts.held[word].fetch_or(bit, std::memory_order_relaxed);
        type->casts.known[word].fetch_or(bit, std::memory_order_release);
        return cast;
    }
}

template <std::derived_from<Component> T>
const ComponentType& ComponentType::Of()
{
    static constexpr Hooks hooks{
        .start = !Detail::InheritsStart<T>,
        .fixedUpdate = !Detail::InheritsFixedUpdate<T>,
        .update = !Detail::InheritsUpdate<T>,
        .lateUpdate = !Detail::InheritsLateUpdate<T>,
        .transformChanged = !Detail::InheritsTransformChanged<T>,
    };
    static constexpr auto create = [] {
        if constexpr (std::default_initializable<T>)
            return +[]() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        else
            return static_cast<std::unique_ptr<Component> (*)()>(nullptr);
    }();
    static const ComponentType type{ClassName(typeid(T)), FieldsOf<T>(), hooks, create};
    return type;
}

} // namespace Engine
