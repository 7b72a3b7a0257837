#pragma once

#include "foundation/TSingleton.h"
#include "foundation/pools/CountObserverAble.h"
#include "kernel/containers/ICacheAble.h"

#include <algorithm>
#include <concepts>
#include <memory>
#include <vector>

namespace Brell {

// The one pool of reusable objects of class T, reached as ObjectPool<T>::S(). T derives from
// DruneEngine::ICacheAble and can be made without arguments. Main thread only.
template <typename T>
class ObjectPool final : public TSingleton<ObjectPool<T>>, public CountObserverAble {
public:
    // Sets the cache limit and fills the cache to `initCount`, as far as that limit allows. These objects do not count
    // toward the creation limit.
    void Init(int maxCount, int initCount)
    {
        m_MaxCount = maxCount;
        const int target = maxCount > 0 ? std::min(maxCount, initCount) : initCount;
        while (currentCount() < target)
            Recycle(std::make_shared<T>());
    }

    // The most recently cached object, else a new one; null when the creation limit forbids that.
    std::shared_ptr<T> Allocate()
    {
        static_assert(std::derived_from<T, DruneEngine::ICacheAble>);
        std::shared_ptr<T> object;
        if (!m_CacheStack.empty()) {
            object = std::move(m_CacheStack.back());
            m_CacheStack.pop_back();
        } else if (m_MaxCreateCount == 0 || m_CreateCount < m_MaxCreateCount) {
            object = std::make_shared<T>();
            ++m_CreateCount;
        }
        if (object)
            object->SetCacheFlag(false);
        return object;
    }

    // Resets the object and tells whether the pool kept it. Null and an object that is already cached are refused
    // untouched.
    bool Recycle(std::shared_ptr<T> object)
    {
        if (!object || object->cacheFlag())
            return false;
        const bool hasRoom = m_MaxCount <= 0 || currentCount() < m_MaxCount;
        object->SetCacheFlag(hasRoom);
        static_cast<DruneEngine::ICacheAble&>(*object).Reset2Cache();
        if (hasRoom)
            m_CacheStack.push_back(std::move(object));
        return hasRoom;
    }

    int currentCount() const override { return static_cast<int>(m_CacheStack.size()); }

    // 0 or less: no limit. Lowering it drops the most recently cached objects.
    int maxCacheCount() const { return m_MaxCount; }
    void SetMaxCacheCount(int maxCount)
    {
        m_MaxCount = maxCount;
        if (maxCount > 0 && maxCount < currentCount())
            m_CacheStack.resize(static_cast<std::size_t>(maxCount));
    }

    // How many objects Allocate may make in all. 0: no limit; negative: none.
    int maxCreateCount() const { return m_MaxCreateCount; }
    void SetMaxCreateCount(int maxCount) { m_MaxCreateCount = maxCount; }

private:
    int m_MaxCount = 0;
    std::vector<std::shared_ptr<T>> m_CacheStack;
    long long m_CreateCount = 0;
    int m_MaxCreateCount = 0;
};

} // namespace Brell
