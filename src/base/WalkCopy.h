#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Base {

// A copy of a list, taken so that the list may change while the copy is walked, made in storage that the owner keeps
// between walks: once the spare has grown, taking a copy allocates nothing. A walk nested inside another one of the
// same spare finds it taken and makes storage of its own; the larger storage is kept at the end.
//
//     for (Item* item : Base::WalkCopy(m_WalkSpare, m_Items)) ...
template <class T>
class WalkCopy {
public:
    WalkCopy(std::vector<T>& spare, const std::vector<T>& list) : m_Spare(spare), m_Items(std::move(spare))
    {
        spare.clear();
        m_Items.assign(list.begin(), list.end());
    }
    ~WalkCopy()
    {
        m_Items.clear();
        if (m_Items.capacity() > m_Spare.capacity())
            m_Spare = std::move(m_Items);
    }
    WalkCopy(const WalkCopy&) = delete;
    WalkCopy& operator=(const WalkCopy&) = delete;

    auto begin() const { return m_Items.cbegin(); }
    auto end() const { return m_Items.cend(); }
    auto rbegin() const { return m_Items.crbegin(); }
    auto rend() const { return m_Items.crend(); }
    std::size_t size() const { return m_Items.size(); }
    bool empty() const { return m_Items.empty(); }
    const T& operator[](std::size_t index) const { return m_Items[index]; }

private:
    std::vector<T>& m_Spare;
    std::vector<T> m_Items;
};

} // namespace Base
