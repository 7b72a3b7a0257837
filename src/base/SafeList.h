#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Base {

// Whether a walk visits entries that are added ahead of it while it runs.
enum class Added { Wait, AreVisited };

// An ordered list that may be changed, walked again or destroyed from inside its own ForEach. A walk visits, once and
// in order, every entry that was there at its start and has not been removed since. Walking allocates nothing.
template <class T>
class SafeList {
public:
    SafeList() = default;
    SafeList(const SafeList& other) : m_Entries(other.m_Entries), m_NextSerial(other.m_NextSerial) {}
    SafeList& operator=(const SafeList& other)
    {
        if (this != &other) {
            Clear();
            for (const Entry& entry : other.m_Entries)
                Add(entry.value);
        }
        return *this;
    }
    ~SafeList()
    {
        for (Walk* walk = m_Walks; walk; walk = walk->outer)
            walk->list = nullptr;
    }

    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    // Throws when out of range.
    T& operator[](std::size_t index) { return m_Entries.at(index).value; }
    const T& operator[](std::size_t index) const { return m_Entries.at(index).value; }

    // The index of the first match.
    template <class Predicate>
    std::optional<std::size_t> FindIf(Predicate matches) const
    {
        const auto found = std::ranges::find_if(m_Entries, matches, &Entry::value);
        return found == m_Entries.end() ? std::nullopt : std::optional<std::size_t>(found - m_Entries.begin());
    }
    std::optional<std::size_t> Find(const T& value) const
    {
        return FindIf([&](const T& entry) { return entry == value; });
    }
    bool Contains(const T& value) const { return Find(value).has_value(); }

    void Add(T value) { Insert(size(), std::move(value)); }
    void Insert(std::size_t index, T value)
    {
        index = std::min(index, size());
        m_Entries.insert(m_Entries.begin() + static_cast<std::ptrdiff_t>(index), {std::move(value), m_NextSerial++});
        for (Walk* walk = m_Walks; walk; walk = walk->outer)
            walk->next += index < walk->next;
    }

    // The entry is destroyed only once the list is in order again, so its destructor may use the list.
    void RemoveAt(std::size_t index)
    {
        [[maybe_unused]] const T removed = std::move((*this)[index]);
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(index));
        for (Walk* walk = m_Walks; walk; walk = walk->outer)
            walk->next -= index < walk->next;
    }
    // Removes the first match.
    bool Remove(const T& value)
    {
        const auto index = Find(value);
        if (index)
            RemoveAt(*index);
        return index.has_value();
    }
    template <class Predicate>
    void RemoveIf(Predicate matches)
    {
        for (std::size_t index = size(); index-- > 0;) {
            if (index < size() && matches(m_Entries[index].value))
                RemoveAt(index);
        }
    }
    void Clear()
    {
        while (!empty())
            RemoveAt(size() - 1);
    }

    // `visit` gets a copy of each entry, which outlives any change to the list.
    template <class Visit>
    void ForEach(Visit&& visit, Added added = Added::Wait)
    {
        const std::uint64_t firstAdded = m_NextSerial;
        Walk walk(*this);
        while (walk.list && walk.next < m_Entries.size()) {
            const Entry& entry = m_Entries[walk.next++];
            if (entry.serial < firstAdded || added == Added::AreVisited) {
                T value = entry.value;
                visit(value);
            }
        }
    }

private:
    struct Entry {
        T value;
        std::uint64_t serial;
    };

    // A running ForEach. The list moves its position along with the entries, and clears `list` when destroyed.
    struct Walk {
        explicit Walk(SafeList& walked) : list(&walked), outer(std::exchange(walked.m_Walks, this)) {}
        Walk(const Walk&) = delete;
        ~Walk()
        {
            if (list)
                list->m_Walks = outer;
        }

        SafeList* list;
        Walk* outer;
        std::size_t next = 0;
    };

    std::vector<Entry> m_Entries;
    std::uint64_t m_NextSerial = 0;
    Walk* m_Walks = nullptr;
};

} // namespace Base
