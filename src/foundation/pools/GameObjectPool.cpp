#include "foundation/pools/GameObjectPool.h"

#include "kernel/log/Debugger.h"

namespace Brell {

using DruneEngine::Debugger;
using Engine::Node;

void GameObjectPool::InitPool(std::string_view poolName, Node* parent, Prefab prefab, int maxCount, int initCount,
                              IGameObjectPoolStrategy* strategy)
{
    if (m_Prefab) {
        Debugger::LogError("Already Init GameObjectPool.");
        return;
    }
    if (!prefab)
        return;
    m_Strategy = strategy ? strategy : &DefaultPoolStrategy::S();
    m_PoolName = poolName;
    m_Root = Node::Create(m_PoolName);
    m_Root->SetParent(parent, Engine::Keep::World);
    m_Strategy->ProcessContainer(*m_Root);
    m_Prefab = std::move(prefab);
    m_MaxCount = maxCount;

    for (int left = maxCount > 0 ? std::min(maxCount, initCount) : initCount; left > 0; --left)
        Recycle(CreateNewGameObject());
}

Node* GameObjectPool::Allocate()
{
    Node* instance = TakeCached();
    if (!instance && !m_Prefab)
        Debugger::LogError("GameObjectPool Not Init With Prefab.");
    if (!instance)
        instance = CreateNewGameObject();
    if (instance)
        m_Strategy->OnAllocate(*instance);
    return instance;
}

void GameObjectPool::Recycle(Node* t)
{
    if (!t)
        return;
    if (!m_Root || (m_MaxCount > 0 && currentCount() >= m_MaxCount)) {
        // Reset while the instance still stands: the reset may need its node and components.
        ResetForCache(*t);
        t->Destroy();
        return;
    }
    t->SetParent(m_Root.get(), Engine::Keep::World);
    m_Strategy->OnRecycle(*t);
    m_CacheStack.emplace_back(t);
    ResetForCache(*t);
}

void GameObjectPool::ResetForCache(Node& instance)
{
    if (auto* const component = instance.GetComponent<PoolObjectComponent>())
        component->OnReset2Cache();
}

void GameObjectPool::RemoveAllObject(bool destroySelf, bool destroyPrefab)
{
    if (destroyPrefab)
        m_Prefab.Destroy();
    TrimTo(0);
    if (destroySelf && m_Root)
        std::exchange(m_Root, nullptr)->Destroy();
}

void GameObjectPool::SetMaxCacheCount(int maxCount)
{
    m_MaxCount = maxCount;
    if (maxCount > 0)
        TrimTo(maxCount);
}

Node* GameObjectPool::CreateNewGameObject()
{
    if (!m_Prefab || (m_MaxCreateCount > 0 && m_CreateCount >= m_MaxCreateCount))
        return nullptr;
    ++m_CreateCount;
    Node& instance = m_Prefab->Clone(m_Root.get(), Engine::Keep::World);
    instance.SetName(m_PoolName);
    return &instance;
}

Node* GameObjectPool::TakeCached()
{
    while (!m_CacheStack.empty()) {
        Node* const instance = m_CacheStack.back().get();
        m_CacheStack.pop_back();
        if (instance && !instance->isDestroyPending())
            return instance;
    }
    return nullptr;
}

void GameObjectPool::TrimTo(int count)
{
    for (; currentCount() > count; m_CacheStack.pop_back()) {
        if (m_CacheStack.back())
            m_CacheStack.back()->Destroy();
    }
}

} // namespace Brell
