#pragma once

#include "kernel/containers/CacheStack.h"
#include "kernel/containers/ICacheAble.h"

#include <concepts>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace DruneEngine {

// Keeps released objects of any class derived from T, by exact class and under one limit for all. Only classes that
// are also ICacheAble are kept, and an object is handed out again only when nobody else holds it.
template <class T>
class PolyObjectPool {
public:
    explicit PolyObjectPool(int maxCacheCount) : m_MaxCacheCount(maxCacheCount) {}

    int cachedCount() const { return m_CachedCount; }
    void SetCachedCount(int count) { m_CachedCount = count; }

    // A kept object of exactly that class, or else what `create` makes.
    template <std::invocable Factory>
    std::shared_ptr<T> Get(std::type_index type, Factory&& create)
    {
        const auto stack = m_Cache.find(type);
        std::shared_ptr<T> object = stack == m_Cache.end() ? nullptr : stack->second.TakeUnused();
        if (!object)
            return create();
        --m_CachedCount;
        dynamic_cast<ICacheAble&>(*object).SetCacheFlag(false);
        return object;
    }

    template <std::derived_from<T> U>
    std::shared_ptr<U> Get()
    {
        return std::static_pointer_cast<U>(Get(typeid(U), [] { return std::make_shared<U>(); }));
    }

    // Returns whether the object was reset and kept. A full pool only marks it; a marked object is ignored.
    bool Release(std::shared_ptr<T> object)
    {
        auto* cacheAble = dynamic_cast<ICacheAble*>(object.get());
        if (!cacheAble || cacheAble->cacheFlag())
            return false;
        cacheAble->SetCacheFlag(true);
        if (m_CachedCount >= m_MaxCacheCount)
            return false;
        cacheAble->Reset2Cache();
        ++m_CachedCount;
        m_Cache[typeid(*cacheAble)].Push(std::move(object));
        return true;
    }

private:
    std::unordered_map<std::type_index, CacheStack<T>> m_Cache;
    int m_MaxCacheCount;
    int m_CachedCount = 0;
};

} // namespace DruneEngine
