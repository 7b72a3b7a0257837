#pragma once

namespace DruneEngine {

// Something that a pool can keep and hand out again.
class ICacheAble {
public:
    virtual ~ICacheAble() = default;

    // True while the object sits in a pool, and after a full pool has refused it.
    bool cacheFlag() const { return m_CacheFlag; }
    void SetCacheFlag(bool flag) { m_CacheFlag = flag; }

    // Clears the object's state; called by the pool that is about to keep it.
    virtual void Reset2Cache() = 0;

private:
    bool m_CacheFlag = false;
};

} // namespace DruneEngine
