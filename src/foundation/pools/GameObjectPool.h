#pragma once

#include "foundation/TSingleton.h"
#include "foundation/pools/CountObserverAble.h"
#include "foundation/pools/Prefab.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brell {

// Decides how a pool hides its instances and shows them again. It must outlive the pools that use it.
class IGameObjectPoolStrategy {
public:
    virtual ~IGameObjectPoolStrategy() = default;

    virtual void ProcessContainer(Engine::Node& container) = 0;
    virtual void OnAllocate(Engine::Node& result) = 0;
    virtual void OnRecycle(Engine::Node& result) = 0;
};

// Keeps the container inactive, so an instance shows only once its taker has moved it elsewhere.
class DefaultPoolStrategy final : public TSingleton<DefaultPoolStrategy>, public IGameObjectPoolStrategy {
public:
    void ProcessContainer(Engine::Node& container) override { container.SetActive(false); }
    void OnAllocate(Engine::Node&) override {}
    void OnRecycle(Engine::Node&) override {}
};

// Base of a component that is told each time its node goes back to a pool.
class PoolObjectComponent : public Engine::Component {
public:
    virtual void OnReset2Cache() {}
};

// Copies of one template, parked under a container node until they are needed. Each bears the pool's name.
class GameObjectPool final : public CountObserverAble {
public:
    // Once; a missing prefab leaves the pool uninitialised. A null strategy stands for the default one.
    void InitPool(std::string_view poolName, Engine::Node* parent, Prefab prefab, int maxCount, int initCount,
                  IGameObjectPoolStrategy* strategy = nullptr);

    // The instance recycled last, else a new one; null at the creation limit.
    Engine::Node* Allocate();
    // A full pool destroys the instance.
    void Recycle(Engine::Node* t);
    // Destroys the parked instances, with `destroySelf` the container too. Those handed out are left alone.
    void RemoveAllObject(bool destroySelf, bool destroyPrefab);

    const std::string& poolName() const { return m_PoolName; }
    int currentCount() const override { return static_cast<int>(m_CacheStack.size()); }

    // For both limits, 0 or less means none.

    // Lowering it destroys the instances recycled last.
    int maxCacheCount() const { return m_MaxCount; }
    void SetMaxCacheCount(int maxCount);
    // How many instances the pool may make in all.
    int maxCreateCount() const { return m_MaxCreateCount; }
    void SetMaxCreateCount(int maxCount) { m_MaxCreateCount = maxCount; }

private:
    Engine::Node* CreateNewGameObject();
    Engine::Node* TakeCached();
    static void ResetForCache(Engine::Node& instance);
    void TrimTo(int count);

    std::string m_PoolName;
    Base::Handle<Engine::Node> m_Root;
    Prefab m_Prefab;
    int m_MaxCount = 10;
    int m_MaxCreateCount = -1;
    IGameObjectPoolStrategy* m_Strategy = nullptr;
    std::vector<Base::Handle<Engine::Node>> m_CacheStack;
    int m_CreateCount = 0;
};

} // namespace Brell
