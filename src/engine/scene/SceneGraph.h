#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/RepeatingCalls.h"
#include "engine/scene/StepList.h"

namespace Engine {

class Scene;

// Owns the running scene and drives the life cycle of everything in it. The engine's own: others go through Node,
// Component, Scenes and Runtime.
class SceneGraph {
public:
    static SceneGraph& instance();

    // Hierarchy

    std::vector<std::unique_ptr<Node>>& roots() { return m_Roots; }
    int NextNodeId() { return ++m_LastNodeId; }
    // Records a change among the children of `parent`, or among the roots.
    void NoteChange(Node* parent);
    Node& Link(std::unique_ptr<Node> node, Node* parent);
    std::unique_ptr<Node> Unlink(Node& node);

    // Life cycle

    // Runs OnCreate throughout newly linked subtrees, then wakes what is active.
    void Introduce(std::span<Node* const> subtrees);
    // Brings a subtree in line with its active flags, running the hooks that this calls for.
    void RefreshActivity(Node& node);
    // The same for one component.
    void Refresh(Component& component);
    // To the components that are awake on an active node.
    void Broadcast(const std::function<void(Component&)>& hook);

    static void RunHook(Component& component, void (Component::*hook)())
    {
        Base::Guard(component.type().name, [&] { (component.*hook)(); });
    }

    // Frames

    void FixedUpdate() { Step(m_FixedUpdates, &Component::OnFixedUpdate); }
    void Update() { Step(m_Updates, &Component::OnUpdate); }
    void LateUpdate() { Step(m_LateUpdates, &Component::OnLateUpdate); }
    RepeatingCalls& repeatingCalls() { return m_RepeatingCalls; }

    // Destruction

    void Doom(Node& node);
    void Doom(Component& component);
    void DestroyPending();
    void DestroyEverything(Node* first);

    // Scene changes

    std::shared_ptr<Operation> QueueLoad(std::string name, std::shared_ptr<const Scene> scene);
    void FinishLoads();
    const std::string& sceneName() const { return m_SceneName; }
    bool isUnloading() const { return m_Unloading; }

private:
    struct Load;
    enum class KeptRoots { Stay, Go };

    void UpdateActiveFlags(Node& node);
    void Collect(Node& subtree);
    template <class Visit>
    void VisitCollected(std::size_t first, Visit visit);
    void List(Component& component);
    void Unlist(Component& component);
    void Step(StepList& list, void (Component::*hook)());
    void Retire(Node& subtree);
    void Retire(Component& component);
    void FreeDoomed();
    void Unload(KeptRoots kept);

    std::vector<std::unique_ptr<Node>> m_Roots;
    int m_LastNodeId = 0;

    StepList m_Starts{0};
    StepList m_FixedUpdates{1};
    StepList m_Updates{2};
    StepList m_LateUpdates{3};
    RepeatingCalls m_RepeatingCalls;
    // Hooks may rearrange the tree, so walks that run them go over a snapshot. Nested walks stack theirs up here.
    std::vector<Component*> m_Collected;

    std::vector<Node*> m_DoomedNodes;
    std::vector<Component*> m_DoomedComponents;
    std::vector<std::unique_ptr<Node>> m_Unlinked;

    std::vector<std::shared_ptr<Load>> m_Loads;
    std::string m_SceneName;
    bool m_Unloading = false;
};

} // namespace Engine
