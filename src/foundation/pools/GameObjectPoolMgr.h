#pragma once

#include "foundation/pools/GameObjectPoolGroup.h"
#include "foundation/scene/MonoSingleton.h"

#include <optional>

namespace Brell {

// Owns the default group of pools, and lends its node, which outlives scene loads, to the containers of others.
class GameObjectPoolMgr final : public TMonoSingleton<GameObjectPoolMgr> {
public:
    static constexpr TMonoSingletonAttribute Placement{"[Tools]/PoolMgr"};

    GameObjectPoolGroup& group() { return m_Group.value(); }

    // These act on the default group.

    void AddPool(std::string_view poolName, Prefab prefab, int maxCount, int initCount)
    {
        group().AddPool(poolName, std::move(prefab), maxCount, initCount);
    }
    void AddPool(std::shared_ptr<GameObjectPool> pool) { group().AddPool(std::move(pool)); }
    void RemovePool(std::string_view poolName, bool destroyPrefab) { group().RemovePool(poolName, destroyPrefab); }
    void RemoveAllPool(bool destroyPrefab) { group().RemoveAllPool(destroyPrefab); }
    Engine::Node* Allocate(std::string_view poolName) { return group().Allocate(poolName); }
    void Recycle(std::string_view poolName, Engine::Node* obj) { group().Recycle(poolName, obj); }
    void Recycle(Engine::Node* obj) { group().Recycle(obj); }

    // What these two make belongs to the caller.

    std::unique_ptr<GameObjectPoolGroup> CreatePoolGroup(IGameObjectPoolStrategy* strategy = nullptr)
    {
        return std::make_unique<GameObjectPoolGroup>(&node(), strategy);
    }
    std::unique_ptr<GameObjectPool> CreatePool(std::string_view poolName, Prefab prefab, int maxCount, int initCount,
                                               IGameObjectPoolStrategy* strategy = nullptr)
    {
        auto pool = std::make_unique<GameObjectPool>();
        pool->InitPool(poolName, &node(), std::move(prefab), maxCount, initCount, strategy);
        return pool;
    }

    void OnSingletonInit() override { m_Group.emplace(&node()); }

private:
    std::optional<GameObjectPoolGroup> m_Group;
};

} // namespace Brell
