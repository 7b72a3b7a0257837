#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace DruneEngine {

// An array list for frame loops: its buffer starts at 32 slots, doubles, and never shrinks.
// Plain values stay behind in the slots past count(); values that own something are let go at once.
template <class T>
class RapidList {
public:
    int count() const { return m_Count; }
    int capacity() const { return static_cast<int>(m_Buffer.size()); }

    // Doubles the buffer until it holds `wanted` items.
    void SetCapacity(int wanted)
    {
        if (wanted <= capacity())
            return;
        std::int64_t length = std::max(capacity(), InitialCapacity);
        while (length < wanted)
            length *= 2;
        if (length <= std::numeric_limits<int>::max())
            m_Buffer.resize(static_cast<std::size_t>(length));
    }

    // Not checked against count().
    T& operator[](int index) { return m_Buffer[static_cast<std::size_t>(index)]; }
    const T& operator[](int index) const { return m_Buffer[static_cast<std::size_t>(index)]; }

    T* begin() { return m_Buffer.data(); }
    T* end() { return begin() + m_Count; }
    const T* begin() const { return m_Buffer.data(); }
    const T* end() const { return begin() + m_Count; }
    std::vector<T> ToArray() const { return {begin(), end()}; }

    // -1 when absent.
    int IndexOf(const T& item) const
    {
        const T* found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void Add(T item)
    {
        SetCapacity(m_Count + 1);
        (*this)[m_Count++] = std::move(item);
    }

    // An index outside the items appends.
    void Insert(int index, T item)
    {
        Add(std::move(item));
        if (index >= 0 && index < m_Count)
            std::rotate(begin() + index, end() - 1, end());
    }

    // Removes the first equal item.
    bool Remove(const T& item)
    {
        const int index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(index);
        if constexpr (std::is_trivially_destructible_v<T>)
            *end() = T{};
        return true;
    }

    // An index outside the items does nothing.
    void RemoveAt(int index)
    {
        if (index < 0 || index >= m_Count)
            return;
        [[maybe_unused]] const T removed = std::move((*this)[index]);
        std::move(begin() + index + 1, end(), begin() + index);
        --m_Count;
    }

    // Takes the last item; T{} when there is none.
    T Pop() { return m_Count == 0 ? T{} : std::move((*this)[--m_Count]); }

    void Clear()
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            while (m_Count > 0)
                Pop();
        }
        m_Count = 0;
    }

    // Stable and ascending. `comparer` is negative, zero or positive as left orders before, with or after right.
    template <std::invocable<const T&, const T&> CompareFunc>
    void Sort(CompareFunc comparer)
    {
        std::stable_sort(begin(), end(), [&](const T& left, const T& right) { return comparer(right, left) > 0; });
    }

private:
    static constexpr int InitialCapacity = 32;

    int m_Count = 0;
    std::vector<T> m_Buffer;
};

} // namespace DruneEngine
