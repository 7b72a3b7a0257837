#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The secondary indexes of tables.
namespace Brell {

constexpr std::int64_t CompositeKey(std::int64_t high, std::int64_t low)
{
    return high << 32 | low;
}

// Row ids by another key. The first row of a key counts, and id 0 stands for no row.
class RowIndex {
public:
    void Add(std::int64_t key, int id) { m_Ids.emplace(key, id); }
    void Clear() { m_Ids.clear(); }

    template <class Table>
    auto Find(std::int64_t key) const
    {
        const auto found = m_Ids.find(key);
        return found == m_Ids.end() || found->second == 0 ? nullptr : Table::GetData(found->second);
    }

private:
    std::unordered_map<std::int64_t, int> m_Ids;
};

// The distinct values of each key, in the order first met.
template <class Value>
class ListIndex {
public:
    void Add(std::int64_t key, Value value)
    {
        std::vector<Value>& list = m_Lists[key];
        if (std::ranges::find(list, value) == list.end())
            list.push_back(std::move(value));
    }
    void Clear() { m_Lists.clear(); }

    // Null for a key without values. The list lasts until the table is loaded again.
    std::vector<Value>* Find(std::int64_t key)
    {
        const auto found = m_Lists.find(key);
        return found == m_Lists.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<std::int64_t, std::vector<Value>> m_Lists;
};

} // namespace Brell
