#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Brell {

enum class eBinaryHeapSortMode { kMin = 0, kMax = 1 };

enum class eBinaryHeapBuildMode {
    kNLog = 1, // insert one by one
    kN = 2,    // copy all in, then restore the order bottom-up
};

template <typename T>
class BinaryHeap;

// An element carries its own score and is told the slot it occupies, so that after a change of score its RebuildHeap
// can have the heap re-place it without a search.
template <typename T>
concept IBinaryHeapElement = requires(T& element, BinaryHeap<T>& heap)
{
    {
        element.sortScore()
        } -> std::convertible_to<float>;
    element.SetHeapIndex(1);
    element.RebuildHeap(heap);
};

// A binary heap of elements owned by someone else. Slots are numbered from 1. An element never overtakes one with an
// equal score, and of two equal children the left one rises: timers that are due together fire in that order.
template <typename T>
class BinaryHeap {
public:
    // Room for `minSize` - 1 elements before the first growth.
    BinaryHeap(int minSize, eBinaryHeapSortMode sortMode)
        : m_Array(static_cast<std::size_t>(std::max(minSize, 0))), m_SortMode(sortMode)
    {}

    BinaryHeap(std::span<T* const> dataArray, eBinaryHeapSortMode sortMode)
        : m_Array(dataArray.empty() ? ClearedSlots : dataArray.size() + 1), m_SortMode(sortMode)
    {
        Insert(dataArray, eBinaryHeapBuildMode::kN);
    }

    // Both throw for a null element and when the heap would outgrow its limit.
    void Insert(T* element)
    {
        static_assert(IBinaryHeapElement<T>);
        RequireElement(element);
        if (m_LastChildIndex + 1 >= slotCount())
            ResizeArray(grownSize());
        m_Array[++m_LastChildIndex] = element;
        ProcolateUp(m_LastChildIndex);
    }

    void Insert(std::span<T* const> dataArray, eBinaryHeapBuildMode buildMode)
    {
        if (const std::size_t needed = m_LastChildIndex + dataArray.size() + 1; needed > m_Array.size())
            ResizeArray(needed);
        if (buildMode == eBinaryHeapBuildMode::kNLog) {
            for (T* element : dataArray)
                Insert(element);
            return;
        }
        std::ranges::for_each(dataArray, RequireElement);
        for (T* element : dataArray)
            Place(element, ++m_LastChildIndex);
        SortAsCurrentMode();
    }

    // Elements that leave the heap are not told: they keep the last slot they were given.
    T* Pop()
    {
        T* const best = Top();
        RemoveAt(1);
        return best;
    }

    void RemoveAt(int index)
    {
        if (!IsOccupied(index))
            return;
        T* const last = std::exchange(m_Array[m_LastChildIndex--], nullptr);
        if (IsOccupied(index)) {
            Place(last, index);
            RebuildAtIndex(index);
        }
    }

    void Clear()
    {
        m_Array = std::vector<T*>(ClearedSlots);
        m_LastChildIndex = 0;
    }

    // Re-places the element in that slot after its score changed.
    void RebuildAtIndex(int index)
    {
        if (!IsOccupied(index))
            return;
        if (index > 1 && IsBetter(m_Array[index], m_Array[index / 2]))
            ProcolateUp(index);
        else
            ProcolateDown(index);
    }

    void Sort(eBinaryHeapSortMode sortMode)
    {
        if (std::exchange(m_SortMode, sortMode) != sortMode)
            SortAsCurrentMode();
    }

    // Null when the slot holds nothing.
    T* Top() const { return GetElement(1); }
    T* GetElement(int index) const { return IsOccupied(index) ? m_Array[index] : nullptr; }

    bool HasValue() const { return m_LastChildIndex > 0; }
    int count() const { return m_LastChildIndex; }
    // The length of the array, the unused slot 0 included.
    int slotCount() const { return static_cast<int>(m_Array.size()); }

private:
    static constexpr std::size_t ClearedSlots = 10;
    static constexpr std::size_t MinGrowth = 4;
    static constexpr std::size_t MaxSlots = 1 << 18;
    static constexpr float GrowthFactor = 1.6f;

    static void RequireElement(const T* element)
    {
        if (!element)
            throw std::invalid_argument("BinaryHeap Not Support Insert Null Object");
    }

    bool IsOccupied(int index) const { return index >= 1 && index <= m_LastChildIndex; }

    bool IsBetter(const T* a, const T* b) const
    {
        return m_SortMode == eBinaryHeapSortMode::kMin ? a->sortScore() < b->sortScore()
                                                       : a->sortScore() > b->sortScore();
    }

    std::size_t grownSize() const
    {
        const auto scaled = static_cast<std::size_t>(std::lrint(GrowthFactor * static_cast<float>(m_Array.size())));
        return std::max(m_Array.size() + MinGrowth, scaled);
    }

    void ResizeArray(std::size_t newSize)
    {
        if (newSize > MaxSlots) {
            throw std::length_error(
                "Binary Heap Size really large (2^18). A heap size this large is probably the cause of pathfinding "
                "running in an infinite loop. \nRemove this check (in BinaryHeap) if you are sure that it is not "
                "caused by a bug");
        }
        m_Array.resize(newSize);
    }

    void Place(T* element, int index)
    {
        m_Array[index] = element;
        element->SetHeapIndex(index);
    }

    void ProcolateUp(int index)
    {
        T* const element = m_Array[index];
        for (; index > 1 && IsBetter(element, m_Array[index / 2]); index /= 2)
            Place(m_Array[index / 2], index);
        Place(element, index);
    }

    void ProcolateDown(int index)
    {
        T* const element = m_Array[index];
        for (int child = 2 * index; child <= m_LastChildIndex; child = 2 * index) {
            if (child < m_LastChildIndex && IsBetter(m_Array[child + 1], m_Array[child]))
                ++child;
            if (!IsBetter(m_Array[child], element))
                break;
            Place(m_Array[child], index);
            index = child;
        }
        Place(element, index);
    }

    void SortAsCurrentMode()
    {
        for (int index = m_LastChildIndex / 2; index >= 1; --index)
            ProcolateDown(index);
    }

    std::vector<T*> m_Array;
    int m_LastChildIndex = 0;
    eBinaryHeapSortMode m_SortMode;
};

} // namespace Brell
