/*
 * Keeps an object's components, runs their steps and recycles them through one pool shared by all
 * lists. Destroying only marks a component; its entry is dropped later, by the sweep at the end of
 * UpdateComponent or by Release, and both go through ReleaseAt. Hooks may change the list at any
 * moment, so the loops that run them go by index and re-read the size.
 */
#include "kernel/objects/ComponentList.h"

#include "base/Statics.h"
#include "kernel/containers/PolyObjectPool.h"
#include "kernel/log/CExceptionRunner.h"
#include "kernel/objects/Graveyard.h"

#include <algorithm>

namespace DruneEngine {

namespace {

constexpr int MaxPooledComponents = 1024;

struct ComponentPool : PolyObjectPool<ComponentBase> {
    ComponentPool() : PolyObjectPool(MaxPooledComponents) {}
};

constinit Base::Static<ComponentPool> s_ComponentPool;

} // namespace

ComponentBase* ComponentList::Add(const ComponentType& type, IKernel& kernel, ObjectID owner, bool runOnEnable)
{
    ComponentBase* component = m_Components.emplace_back(s_ComponentPool->Get(type.id, type.create)).get();
    component->Init(&kernel, owner);
    // Init leaves this flag alone, and DestroySelf has switched a pooled component off. Enable
    // below is called directly, as SetEnable would see no change.
    component->m_Enable = true;
    CExceptionRunner::Run([&] {
        component->Awake();
        if (runOnEnable && !component->isDestroyed())
            component->Enable();
    });
    return component;
}

ComponentBase* ComponentList::Get(ComponentFilter matches) const
{
    for (const auto& component : m_Components) {
        if (!component->isDestroyed() && matches(*component))
            return component.get();
    }
    return nullptr;
}

bool ComponentList::RemoveComponent(ComponentFilter matches)
{
    if (ComponentBase* live = Get(matches)) {
        live->DestroySelf();
        return true;
    }
    return std::ranges::any_of(m_Components, [matches](const auto& component) { return matches(*component); });
}

bool ComponentList::RemoveComponent(ComponentBase& component)
{
    if (std::ranges::none_of(m_Components, [&](const auto& held) { return held.get() == &component; }))
        return false;
    component.DestroySelf();
    return true;
}

void ComponentList::RemoveAllComponent()
{
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as destroying one may add others
    for (std::size_t i = 0; i < m_Components.size(); ++i)
        m_Components[i]->DestroySelf();
}

void ComponentList::RunPass(void (ComponentBase::*step)())
{
    // If the first of 3 components empties the list, min(3, 0) ends the pass; a fourth added
    // meanwhile lies beyond count and waits.
    for (std::size_t i = 0, count = m_Components.size(); i < std::min(count, m_Components.size()); ++i) {
        if (m_Components[i]->isRunning())
            CExceptionRunner::Run(step, m_Components[i].get());
    }
}

void ComponentList::UpdateComponent(Graveyard& graveyard)
{
    bool metDestroyed = false;
    for (std::size_t i = 0, count = m_Components.size(); i < std::min(count, m_Components.size()); ++i) {
        ComponentBase* component = m_Components[i].get();
        // Read before the component's own steps, so one that destroys itself in them may stay
        // listed until the next frame.
        metDestroyed |= component->isDestroyed();
        if (component->isRunning() && !component->isStarted()) {
            // Set first, so a Start that fails is not run again.
            component->m_IsStarted = true;
            CExceptionRunner::Run(&ComponentBase::Start, component);
        }
        if (component->isRunning())
            CExceptionRunner::Run(&ComponentBase::Update, component);
    }
    if (!metDestroyed)
        return;
    // Backwards, so an erase does not shift entries still to be visited; the bound is checked
    // again because release hooks may shrink the list.
    for (std::size_t i = m_Components.size(); i-- > 0;) {
        if (i < m_Components.size() && m_Components[i]->isDestroyed())
            ReleaseAt(i, graveyard);
    }
}

void ComponentList::Release(Graveyard& graveyard)
{
    while (!m_Components.empty())
        ReleaseAt(0, graveyard);
}

void ComponentList::ReleaseAt(std::size_t index, Graveyard& graveyard)
{
    // Out of the list before any hook runs, so a hook that walks or changes the list does not meet
    // the emptied pointer.
    const std::shared_ptr<ComponentBase> component = std::move(m_Components[index]);
    m_Components.erase(m_Components.begin() + static_cast<std::ptrdiff_t>(index));
    graveyard.Keep(component);
    component->DestroySelf();

    // Reset2Cache is where a component unsubscribes, so it runs even when the pool is full, and while the delegates
    // that the component made still equal new ones.
    if (auto* cacheAble = dynamic_cast<ICacheAble*>(component.get())) {
        CExceptionRunner::Run([&] {
            if (!s_ComponentPool->Release(component))
                cacheAble->Reset2Cache();
        });
    }
    component->InvalidateHandles();
}

int ComponentList::cachedCount()
{
    return s_ComponentPool->cachedCount();
}

} // namespace DruneEngine
