/*
 * Owns the tree of the running scene and runs the component hooks as nodes appear, change activity
 * and go. UpdateActiveFlags first settles the flags of a subtree and stacks the affected
 * components on m_Collected; Refresh then compares each with its recorded state and runs the hooks
 * that the difference calls for. Destruction has two phases: Doom only queues, and DestroyPending
 * retires what is queued, running its hooks, before FreeDoomed releases memory. Loads are queued
 * too, until FinishLoads unloads the old roots and instantiates the new ones.
 */
#include "engine/scene/SceneGraph.h"

#include <algorithm>

#include "base/Statics.h"
#include "engine/scene/RoutineRun.h"
#include "engine/scene/Template.h"

namespace Engine {
namespace {

constinit Base::Static<SceneGraph> s_Instance;

} // namespace

struct SceneGraph::Load final : Operation {
    bool isDone() override { return !scene; }

    std::string name;
    std::shared_ptr<const Scene> scene;
};

SceneGraph& SceneGraph::instance()
{
    return *s_Instance;
}

void SceneGraph::NoteChange(Node* parent)
{
    if (parent) {
        parent->NoteSubtreeChange();
        parent->Notify(&Component::OnChildrenChanged);
    }
}

Node& SceneGraph::Link(std::unique_ptr<Node> node, Node* parent)
{
    Node& linked = *node;
    linked.m_Parent = parent;
    linked.siblings().push_back(std::move(node));
    return linked;
}

std::unique_ptr<Node> SceneGraph::Unlink(Node& node)
{
    auto& siblings = node.siblings();
    const auto place = siblings.begin() + node.siblingIndex();
    std::unique_ptr<Node> owner = std::move(*place);
    siblings.erase(place);
    node.m_Parent = nullptr;
    return owner;
}

void SceneGraph::Collect(Node& subtree)
{
    subtree.CollectComponentsInChildren(m_Collected, Inactive::Include);
}

template <class Visit>
void SceneGraph::VisitCollected(std::size_t first, Visit visit)
{
    // By index, because a nested walk pushes onto the same vector and may reallocate it. That walk
    // shrinks the vector back to its own start, so the range of this one stays intact.
    for (std::size_t i = first; i < m_Collected.size(); ++i)
        visit(*m_Collected[i]);
    m_Collected.resize(first);
}

void SceneGraph::Introduce(std::span<Node* const> subtrees)
{
    const std::size_t first = m_Collected.size();
    for (Node* subtree : subtrees) {
        subtree->ForEachInSubtree([](Node& node) { node.m_InScene = true; });
        Collect(*subtree);
    }
    VisitCollected(first, [](Component& component) { RunHook(component, &Component::OnCreate); });

    for (Node* subtree : subtrees) {
        UpdateActiveFlags(*subtree);
        NoteChange(subtree->m_Parent);
    }
    VisitCollected(first, [this](Component& component) { Refresh(component); });
}

void SceneGraph::RefreshActivity(Node& node)
{
    const std::size_t first = m_Collected.size();
    UpdateActiveFlags(node);
    VisitCollected(first, [this](Component& component) { Refresh(component); });
}

// Collects the components of the nodes that change.
void SceneGraph::UpdateActiveFlags(Node& node)
{
    const bool parentIsActive = !node.m_Parent || node.m_Parent->m_ActiveInHierarchy;
    const bool active = parentIsActive && node.m_InScene && node.m_ActiveSelf && !node.m_Retired;
    // An unchanged node leaves its children as they were, so the walk stops here. When a parent is
    // switched off, a child with m_ActiveSelf false was inactive already, and its subtree is
    // skipped.
    if (std::exchange(node.m_ActiveInHierarchy, active) == active)
        return;
    if (!active)
        RoutineRun::EndAll(node);
    for (Component& component : node.components())
        m_Collected.push_back(&component);
    for (Node& child : node.children())
        UpdateActiveFlags(child);
}

void SceneGraph::Refresh(Component& component)
{
    const auto isPresent = [&] { return component.node().m_ActiveInHierarchy && !component.m_Retired; };
    if (isPresent() && !std::exchange(component.m_Awake, true))
        RunHook(component, &Component::OnAwake);

    // Asked again, as OnAwake may have deactivated the node or disabled the component. m_Live
    // changes before the hook runs, so a refresh from inside OnEnable compares with the new state.
    const bool live = isPresent() && component.m_Enabled;
    if (std::exchange(component.m_Live, live) == live)
        return;
    if (live)
        List(component);
    else
        Unlist(component);
    RunHook(component, live ? &Component::OnEnable : &Component::OnDisable);
}

void SceneGraph::Broadcast(const std::function<void(Component&)>& hook)
{
    const std::size_t first = m_Collected.size();
    for (const auto& root : m_Roots)
        Collect(*root);
    VisitCollected(first, [&](Component& component) {
        if (component.m_Awake && component.node().m_ActiveInHierarchy)
            Base::Guard(component.type().name, [&] { hook(component); });
    });
}

void SceneGraph::List(Component& component)
{
    const ComponentType::Hooks& hooks = component.type().hooks;
    if (!hooks.start)
        component.m_Started = true;
    if (!component.m_Started)
        m_Starts.Add(component);
    if (hooks.fixedUpdate)
        m_FixedUpdates.Add(component);
    if (hooks.update)
        m_Updates.Add(component);
    if (hooks.lateUpdate)
        m_LateUpdates.Add(component);
}

void SceneGraph::Unlist(Component& component)
{
    for (StepList* list : {&m_Starts, &m_FixedUpdates, &m_Updates, &m_LateUpdates})
        list->Remove(component);
}

void SceneGraph::Step(StepList& list, void (Component::*hook)())
{
    // OnStart may bring in components with a start of their own, which ForEach leaves for a later
    // walk. Repeating until the list is empty starts them too, before the steps below.
    while (!m_Starts.empty()) {
        m_Starts.ForEach([this](Component& component) {
            m_Starts.Remove(component);
            component.m_Started = true;
            RunHook(component, &Component::OnStart);
        });
    }
    list.ForEach([hook](Component& component) { RunHook(component, hook); });
}

void SceneGraph::Doom(Node& node)
{
    // The flag keeps a node from being queued twice; FreeDoomed would otherwise unlink it a second
    // time.
    if (node.m_InScene && !std::exchange(node.m_DestroyPending, true))
        m_DoomedNodes.push_back(&node);
}

void SceneGraph::Doom(Component& component)
{
    if (component.node().m_InScene && !std::exchange(component.m_DestroyPending, true))
        m_DoomedComponents.push_back(&component);
}

// Every hook runs before anything is freed, including the hooks of whatever those hooks destroy.
void SceneGraph::DestroyPending()
{
    std::size_t nodes = 0;
    std::size_t components = 0;
    // Indices, not iterators, because hooks may doom more while this runs. Waiting components go
    // before the next node.
    while (components < m_DoomedComponents.size() || nodes < m_DoomedNodes.size()) {
        if (components < m_DoomedComponents.size())
            Retire(*m_DoomedComponents[components++]);
        else
            Retire(*m_DoomedNodes[nodes++]);
    }
    if (nodes + components > 0)
        FreeDoomed();
}

void SceneGraph::Retire(Node& subtree)
{
    if (std::exchange(subtree.m_Retired, true))
        return;
    // With m_Retired set, this turns the whole subtree inactive, so its live components get
    // OnDisable before the walk below runs OnDestroy.
    RefreshActivity(subtree);

    const std::size_t first = m_Collected.size();
    Collect(subtree);
    VisitCollected(first, [&](Component& component) {
        // An earlier hook may have moved the node to safety.
        if (component.node().IsInside(subtree)) {
            component.node().m_Retired = true;
            Retire(component);
        }
    });
}

void SceneGraph::Retire(Component& component)
{
    if (std::exchange(component.m_Retired, true))
        return;
    Refresh(component);
    if (component.m_Awake)
        RunHook(component, &Component::OnDestroy);
    RoutineRun::EndAll(component.node(), &component);
}

void SceneGraph::FreeDoomed()
{
    // The locals of an ended routine may still refer to its host.
    RoutineRun::ReleaseEnded();

    // Components go first, while the nodes that own them still exist.
    for (Component* component : m_DoomedComponents)
        std::erase_if(component->node().m_Components, [&](const auto& owner) { return owner.get() == component; });
    m_DoomedComponents.clear();

    // NOLINTNEXTLINE(modernize-loop-convert): by index, as unlinking may doom more nodes
    for (std::size_t i = 0; i < m_DoomedNodes.size(); ++i) {
        Node* parent = m_DoomedNodes[i]->m_Parent;
        // Kept alive until the loop ends, since one doomed node may sit inside another: if P and
        // its child C are queued in that order, C can still be unlinked from P.
        m_Unlinked.push_back(Unlink(*m_DoomedNodes[i]));
        NoteChange(parent && !parent->m_Retired ? parent : nullptr);
    }
    m_DoomedNodes.clear();
    m_Unlinked.clear();
}

void SceneGraph::Unload(KeptRoots kept)
{
    m_Unloading = true;
    for (const auto& root : m_Roots) {
        if (kept == KeptRoots::Go || !root->m_KeptAcrossScenes)
            Doom(*root);
    }
    DestroyPending();
    m_Unloading = false;
}

void SceneGraph::DestroyEverything(Node* first)
{
    m_Loads.clear();
    // Set here already, as retiring the first node runs hooks before Unload sets the flag.
    m_Unloading = true;
    if (first) {
        // DestroyPending later finds m_Retired set and does not retire this node again, but still
        // frees it with the rest.
        Retire(*first);
        Doom(*first);
    }
    Unload(KeptRoots::Go);
}

std::shared_ptr<Operation> SceneGraph::QueueLoad(std::string name, std::shared_ptr<const Scene> scene)
{
    const auto& load = m_Loads.emplace_back(std::make_shared<Load>());
    load->name = std::move(name);
    load->scene = std::move(scene);
    return load;
}

void SceneGraph::FinishLoads()
{
    // The queue is taken whole, so a load requested by a hook waits for the next call.
    for (const auto& load : std::exchange(m_Loads, {})) {
        // Flushes earlier requests before m_Unloading is set, so their hooks do not see an unload.
        DestroyPending();
        Unload(KeptRoots::Stay);
        m_SceneName = load->name;
        Base::Guard(load->name, [&] { load->scene->Instantiate(); });
        // Also reached when Instantiate throws, so the operation counts as done either way.
        load->scene.reset();
    }
}

} // namespace Engine
