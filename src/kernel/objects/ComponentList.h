#pragma once

#include "kernel/objects/ComponentType.h"

#include <memory>
#include <vector>

namespace DruneEngine {

class Graveyard;

// The components of one kernel object, in the order of attachment. A component attached during a pass waits for the
// next one, and a pass ends when the list is released under it.
class ComponentList {
public:
    // Runs OnAwake and then, if asked, OnEnable. The component starts enabled either way.
    ComponentBase* Add(const ComponentType& type, IKernel& kernel, ObjectID owner, bool runOnEnable);
    // The first live match, or null.
    ComponentBase* Get(ComponentFilter matches) const;
    // Destroys the first live match; true also when only destroyed ones match.
    bool RemoveComponent(ComponentFilter matches);
    bool RemoveComponent(ComponentBase& component);
    void RemoveAllComponent();

    void FixedUpdateComponent() { RunPass(&ComponentBase::FixedUpdate); }
    // Also lets go of the destroyed components.
    void UpdateComponent(Graveyard& graveyard);
    void LateUpdateComponent() { RunPass(&ComponentBase::LateUpdate); }

    // Hands every component back to the pool.
    void Release(Graveyard& graveyard);

    static int cachedCount();

private:
    void RunPass(void (ComponentBase::*step)());
    void ReleaseAt(std::size_t index, Graveyard& graveyard);

    std::vector<std::shared_ptr<ComponentBase>> m_Components;
};

} // namespace DruneEngine
