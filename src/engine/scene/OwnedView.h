/*
 * Lets a loop or a ranges algorithm run over a vector of unique_ptr<T> as if it held the T objects
 * themselves. The view is a pair of vector iterators wrapped in Iterator, which passes steps and
 * comparisons on to them and adds one more dereference to reach the object. It owns nothing, so it
 * can be used only while the vector lives and does not reallocate.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <ranges>
#include <vector>

namespace Engine {

// The T& of a vector of owners of T, as a view. Written out since clang 14, and so clang-tidy, cannot read the range
// adaptors of libstdc++ 12.
template <class T>
class OwnedView : public std::ranges::view_base {
    using Owners = std::vector<std::unique_ptr<T>>;
    using Base = typename Owners::const_iterator;

public:
    class Iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        // The standard iterator concepts ask for default construction; such an iterator must be
        // assigned before it is dereferenced.
        Iterator() = default;
        explicit Iterator(Base at) : m_At(at) {}

        // The first star gives the owner and the second the object, so the owner must not be null.
        // The object is not const although the vector is, as a unique_ptr does not pass its
        // constness on.
        T& operator*() const { return **m_At; }
        T* operator->() const { return m_At->get(); }
        T& operator[](difference_type offset) const { return *m_At[offset]; }

        Iterator& operator++()
        {
            ++m_At;
            return *this;
        }
        Iterator operator++(int) { return Iterator(m_At++); }
        Iterator& operator--()
        {
            --m_At;
            return *this;
        }
        Iterator operator--(int) { return Iterator(m_At--); }
        Iterator& operator+=(difference_type offset)
        {
            m_At += offset;
            return *this;
        }
        Iterator& operator-=(difference_type offset)
        {
            m_At -= offset;
            return *this;
        }
        friend Iterator operator+(Iterator at, difference_type offset) { return at += offset; }
        // std::random_access_iterator asks for the offset on either side.
        friend Iterator operator+(difference_type offset, Iterator at) { return at += offset; }
        friend Iterator operator-(Iterator at, difference_type offset) { return at -= offset; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.m_At - b.m_At; }
        // Compares places in the vector, not the objects there.
        friend bool operator==(const Iterator& a, const Iterator& b) = default;
        friend auto operator<=>(const Iterator& a, const Iterator& b) = default;

    private:
        Base m_At;
    };

    OwnedView() = default;
    explicit OwnedView(const Owners& owners) : m_Begin(owners.begin()), m_End(owners.end()) {}

    Iterator begin() const { return m_Begin; }
    Iterator end() const { return m_End; }
    std::size_t size() const { return static_cast<std::size_t>(m_End - m_Begin); }
    bool empty() const { return m_Begin == m_End; }

private:
    Iterator m_Begin;
    Iterator m_End;
};

} // namespace Engine
