#include "foundation/pools/GameObjectPoolGroup.h"

#include "kernel/log/Debugger.h"

namespace Brell {

using DruneEngine::Debugger;

void GameObjectPoolGroup::AddPool(std::string_view poolName, Prefab prefab, int maxCount, int initCount)
{
    if (HasPool(poolName)) {
        Debugger::LogWarningF("Already Init GameObjectPool:{0}", poolName);
        return;
    }
    auto pool = std::make_shared<GameObjectPool>();
    pool->InitPool(poolName, m_Parent.get(), std::move(prefab), maxCount, initCount, m_Strategy);
    m_PoolMap.emplace(poolName, std::move(pool));
}

void GameObjectPoolGroup::AddPool(std::shared_ptr<GameObjectPool> pool)
{
    if (pool && !m_PoolMap.emplace(pool->poolName(), pool).second)
        throw std::invalid_argument("the group already has a pool named " + pool->poolName());
}

void GameObjectPoolGroup::RemovePool(std::string_view poolName, bool destroyPrefab)
{
    if (const auto found = m_PoolMap.find(poolName); found != m_PoolMap.end())
        m_PoolMap.extract(found).mapped()->RemoveAllObject(true, destroyPrefab);
}

void GameObjectPoolGroup::RemoveAllPool(bool destroyPrefab)
{
    for (const auto& [name, pool] : std::exchange(m_PoolMap, {}))
        pool->RemoveAllObject(true, destroyPrefab);
}

Engine::Node* GameObjectPoolGroup::Allocate(std::string_view poolName)
{
    if (const auto pool = FindPool(poolName))
        return pool->Allocate();
    Debugger::LogErrorF("Allocate Not Find Pool:{0}", poolName);
    return nullptr;
}

void GameObjectPoolGroup::Recycle(std::string_view poolName, Engine::Node* obj)
{
    if (const auto pool = FindPool(poolName))
        pool->Recycle(obj);
    else
        Debugger::LogErrorF("Recycle Not Find Pool:{0}", poolName);
}

void GameObjectPoolGroup::Recycle(Engine::Node* obj)
{
    if (obj)
        Recycle(obj->name(), obj);
}

std::shared_ptr<GameObjectPool> GameObjectPoolGroup::FindPool(std::string_view poolName) const
{
    const auto found = m_PoolMap.find(poolName);
    return found == m_PoolMap.end() ? nullptr : found->second;
}

} // namespace Brell
