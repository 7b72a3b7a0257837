#pragma once

#include "base/Statics.h"

#include <utility>
#include <vector>

namespace Brell {

// A stack of emptied lists that keep their storage for the next taker. Main thread only.
template <typename T>
class ListPool {
public:
    ListPool() = delete;

    static std::vector<T> Allocate()
    {
        if (m_CacheStack->empty())
            return {};
        std::vector<T> list = std::move(m_CacheStack->back());
        m_CacheStack->pop_back();
        return list;
    }

    static void Recycle(std::vector<T>&& list)
    {
        list.clear();
        m_CacheStack->push_back(std::move(list));
    }

private:
    static inline constinit Base::Static<std::vector<std::vector<T>>> m_CacheStack;
};

} // namespace Brell
