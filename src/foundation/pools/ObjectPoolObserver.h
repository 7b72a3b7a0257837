#pragma once

#include "engine/scene/Component.h"
#include "foundation/pools/CountObserverAble.h"

#include <string>
#include <vector>

namespace Brell {

// Lists pools with their counts, for inspection.
class ObjectPoolObserver final : public Engine::Component {
public:
    struct Entry {
        std::string name;
        // As of the last refresh; 0 once the pool is gone.
        int count;
        Base::Handle<CountObserverAble> pool;
    };

    void AddPool(std::string name, CountObserverAble& pool)
    {
        m_Entries.push_back({std::move(name), pool.currentCount(), pool});
    }

    void Refresh()
    {
        for (Entry& entry : m_Entries)
            entry.count = entry.pool ? entry.pool->currentCount() : 0;
    }

    const std::vector<Entry>& entries() const { return m_Entries; }

private:
    std::vector<Entry> m_Entries;
};

} // namespace Brell
