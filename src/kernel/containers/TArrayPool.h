#pragma once

#include "kernel/IDumpAble.h"
#include "kernel/containers/RapidList.h"
#include "kernel/values/VarList.h"

#include <algorithm>
#include <vector>

namespace DruneEngine {

// Keeps released arrays by size class. Not thread-safe.
template <class T>
class TArrayPool final : public IDumpAble {
public:
    using Array = std::vector<T>;

    // The size classes, in ascending order.
    explicit TArrayPool(std::vector<int> smallCapacity = {128, 256, 512, 1024, 2048, 4096, 8192})
        : m_SmallArrayPoolCapacity(std::move(smallCapacity)), m_SmallArrayPools(m_SmallArrayPoolCapacity.size())
    {}

    // A zeroed array as long as the size class of `capacity`; beyond the largest class, exactly `capacity` long.
    Array Alloc(int capacity)
    {
        const int index = IndexOfSmallPool(capacity);
        if (index < 0)
            return Array(static_cast<std::size_t>(std::max(capacity, 0)));
        Array array = PoolAt(index).Pop();
        array.assign(SizeOfClass(index), T{});
        return array;
    }

    // Keeps the array when its length is exactly a size class, and that class is not full.
    void Release(Array array)
    {
        const int index = IndexOfSmallPool(static_cast<int>(array.size()));
        if (array.empty() || index < 0 || array.size() != SizeOfClass(index))
            return;
        if (static_cast<std::size_t>(PoolAt(index).count()) * array.size() < MaxElementsPerClass)
            PoolAt(index).Add(std::move(array));
    }

    // The first class that holds `capacity` elements, or -1.
    int IndexOfSmallPool(int capacity) const
    {
        const auto found = std::ranges::lower_bound(m_SmallArrayPoolCapacity, capacity);
        return found == m_SmallArrayPoolCapacity.end() ? -1
                                                       : static_cast<int>(found - m_SmallArrayPoolCapacity.begin());
    }

    // One count of kept arrays for each size class, smallest first.
    void Dump(VarList& result) const override
    {
        for (const RapidList<Array>& pool : m_SmallArrayPools)
            result << "SmallArrayPool:" << pool.count();
    }

private:
    static constexpr std::size_t MaxElementsPerClass = 204800;

    RapidList<Array>& PoolAt(int index) { return m_SmallArrayPools[static_cast<std::size_t>(index)]; }
    std::size_t SizeOfClass(int index) const
    {
        return static_cast<std::size_t>(m_SmallArrayPoolCapacity[static_cast<std::size_t>(index)]);
    }

    std::vector<int> m_SmallArrayPoolCapacity;
    std::vector<RapidList<Array>> m_SmallArrayPools;
};

} // namespace DruneEngine
