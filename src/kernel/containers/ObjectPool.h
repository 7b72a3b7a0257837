#pragma once

#include "kernel/containers/CacheStack.h"
#include "kernel/containers/ICacheAble.h"

#include <memory>

namespace DruneEngine {

// Keeps released objects of one ICacheAble type for reuse. An object is handed out again only when nobody else
// holds it.
template <class T>
class ObjectPool {
public:
    explicit ObjectPool(int maxCacheCount) : m_MaxCacheCount(maxCacheCount) {}

    int cachedCount() const { return m_Stack.count(); }
    int maxCacheCount() const { return m_MaxCacheCount; }

    // The most recently released object, or a new one.
    std::shared_ptr<T> Get()
    {
        std::shared_ptr<T> object = m_Stack.TakeUnused();
        if (!object)
            object = std::make_shared<T>();
        object->SetCacheFlag(false);
        return object;
    }

    // Returns whether the object was reset and kept. A full pool only marks it; a marked object is ignored.
    bool Release(std::shared_ptr<T> object)
    {
        if (!object || object->cacheFlag())
            return false;
        object->SetCacheFlag(true);
        if (cachedCount() >= m_MaxCacheCount)
            return false;
        object->Reset2Cache();
        m_Stack.Push(std::move(object));
        return true;
    }

private:
    CacheStack<T> m_Stack;
    int m_MaxCacheCount;
};

} // namespace DruneEngine
