#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <ranges>
#include <vector>

// List operations that answer with a default where there is nothing to give.
namespace Brell::Helper {

namespace Detail {

// Null pointers and empty handles stand for "no element"; plain values are always there.
template <typename T>
bool IsPresent(const T& element)
{
    if constexpr (requires { element.operator->(); } || std::is_pointer_v<T>)
        return static_cast<bool>(element);
    else
        return true;
}

} // namespace Detail

constexpr bool IsOutOfRange(std::int64_t index, std::int64_t containerCount)
{
    return index < 0 || index >= containerCount;
}

template <std::ranges::random_access_range List>
std::ranges::range_value_t<List> Get(const List& dataList, int index, std::ranges::range_value_t<List> defaultData = {})
{
    return IsOutOfRange(index, std::ssize(dataList)) ? std::move(defaultData) : std::ranges::begin(dataList)[index];
}

template <std::ranges::random_access_range List>
std::ranges::range_value_t<List> Get(const List* dataList, int index, std::ranges::range_value_t<List> defaultData = {})
{
    return dataList ? Get(*dataList, index, std::move(defaultData)) : std::move(defaultData);
}

// The first element that satisfies the condition, or a default-constructed one. Find, FindAll and GetMin pass over
// null elements.
template <std::ranges::input_range List, typename Condition>
std::ranges::range_value_t<List> Find(const List& dataList, Condition condition)
{
    for (const auto& element : dataList) {
        if (Detail::IsPresent(element) && std::invoke(condition, element))
            return element;
    }
    return {};
}

// Replaces the content of `result`.
template <std::ranges::input_range List, typename Condition>
void FindAll(const List& dataList, std::vector<std::ranges::range_value_t<List>>& result, Condition condition)
{
    result.clear();
    for (const auto& element : dataList) {
        if (Detail::IsPresent(element) && std::invoke(condition, element))
            result.push_back(element);
    }
}

// The first element with the smallest score. A score must lie below the largest float to qualify.
template <std::ranges::input_range List, typename Score>
std::ranges::range_value_t<List> GetMin(const List& dataList, Score score)
{
    std::ranges::range_value_t<List> best{};
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& element : dataList) {
        if (!Detail::IsPresent(element))
            continue;
        if (const auto value = static_cast<float>(std::invoke(score, element)); value < bestScore) {
            bestScore = value;
            best = element;
        }
    }
    return best;
}

// -1 when no element is equal.
template <std::ranges::forward_range List, typename T>
int FindIndex(const List& list, const T& value)
{
    const auto found = std::find(std::begin(list), std::end(list), value);
    return found == std::end(list) ? -1 : static_cast<int>(std::distance(std::begin(list), found));
}

template <std::ranges::forward_range List, typename T>
bool Exist(const List& list, const T& value)
{
    return FindIndex(list, value) >= 0;
}

// Both lists in one; nothing at all when either is missing.
template <typename T>
std::vector<T> MergerArray(const std::vector<T>* first, const std::vector<T>* second)
{
    if (!first || !second)
        return {};
    std::vector<T> merged = *first;
    merged.insert(merged.end(), second->begin(), second->end());
    return merged;
}

} // namespace Brell::Helper
