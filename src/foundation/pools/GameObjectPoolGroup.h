#pragma once

#include "foundation/pools/GameObjectPool.h"

#include <map>
#include <memory>

namespace Brell {

// Pools by name, with one parent for their containers and one strategy.
class GameObjectPoolGroup {
public:
    // A null strategy stands for the default one.
    explicit GameObjectPoolGroup(Engine::Node* parent, IGameObjectPoolStrategy* strategy = nullptr)
        : m_Parent(parent), m_Strategy(strategy)
    {}

    bool HasPool(std::string_view name) const { return m_PoolMap.contains(name); }
    // Warns when the name is taken.
    void AddPool(std::string_view poolName, Prefab prefab, int maxCount, int initCount);
    // Throws when its name is taken.
    void AddPool(std::shared_ptr<GameObjectPool> pool);
    void RemovePool(std::string_view poolName, bool destroyPrefab);
    void RemoveAllPool(bool destroyPrefab);

    // An unknown pool is logged as an error.
    Engine::Node* Allocate(std::string_view poolName);
    void Recycle(std::string_view poolName, Engine::Node* obj);
    // Into the pool that is named like the node.
    void Recycle(Engine::Node* obj);

private:
    // Shared, so that a pool outlives its removal by a hook that it calls.
    std::shared_ptr<GameObjectPool> FindPool(std::string_view poolName) const;

    Base::Handle<Engine::Node> m_Parent;
    IGameObjectPoolStrategy* m_Strategy;
    std::map<std::string, std::shared_ptr<GameObjectPool>, std::less<>> m_PoolMap;
};

} // namespace Brell
