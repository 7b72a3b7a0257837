#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace DruneEngine {

// The most recent values of a series; a new value overwrites the oldest once the ring is full.
template <class T>
class RingList {
public:
    // A capacity of 0 or less gives a ring of four.
    explicit RingList(int capacity) : m_Buffer(static_cast<std::size_t>(capacity > 0 ? capacity : DefaultCapacity)) {}

    int count() const { return m_Count; }

    // 0 is the newest value. T{} outside the values held.
    T operator[](int age) const
    {
        if (age < 0 || age >= m_Count)
            return T{};
        return m_Buffer[(m_EndPos + m_Buffer.size() - 1 - static_cast<std::size_t>(age)) % m_Buffer.size()];
    }

    void Add(T item)
    {
        m_Buffer[m_EndPos] = std::move(item);
        m_EndPos = (m_EndPos + 1) % m_Buffer.size();
        m_Count = std::min(m_Count + 1, static_cast<int>(m_Buffer.size()));
    }

    void Clear()
    {
        m_Count = 0;
        m_EndPos = 0;
    }

private:
    static constexpr int DefaultCapacity = 4;

    std::vector<T> m_Buffer;
    int m_Count = 0;
    std::size_t m_EndPos = 0;
};

} // namespace DruneEngine
