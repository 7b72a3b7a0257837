/*
 * Keeps one shared table of call counts and costs, addressed by index so that booking a call needs
 * no search by name. RegistFunc turns a name into an index, Run books each call through SetRunned,
 * and Dump prints the totals. Entries are not removed or reordered, so an index stays valid once
 * handed out.
 */
#include "kernel/hooks/Performance.h"

#include "base/Format.h"
#include "base/Statics.h"
#include "base/Text.h"
#include "kernel/values/VarList.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <vector>

namespace DruneEngine {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// Division by this drops the remainder: 25,000 ticks are shown as 2 ms, and 9,999 as 0.
constexpr std::int64_t TicksPerMillisecond = 10'000;

// The dictionary and the list grow together: the number stored under a name is that entry's
// position in the list.
struct Statistics {
    Base::StringMap<int> m_FuncIndexDict;
    std::vector<Performance::PerfFuncData> m_PerfFuncList;
    bool m_StatisticalDeeply = false;
};

constinit Base::Static<Statistics> s_Statistics;

// NoIndex gives null, so calls of a function that found the table full are simply not counted. The
// pointer holds only until RegistFunc next grows the list.
Performance::PerfFuncData* FindEntry(int perfIndex)
{
    auto& entries = s_Statistics->m_PerfFuncList;
    return perfIndex >= 0 && perfIndex < std::ssize(entries) ? &entries[static_cast<std::size_t>(perfIndex)] : nullptr;
}

// Lists the entries that have run; `describe` gives the figures of one from its calls and milliseconds.
template <class Order, class Describe>
void DumpSorted(VarList& result, Order order, Describe describe)
{
    // Works on a copy, because sorting the stored list would break the indices already handed out.
    // Entries that tie keep their order of registration.
    auto entries = s_Statistics->m_PerfFuncList;
    std::erase_if(entries, [](const auto& entry) { return entry.times <= 0; });
    std::ranges::stable_sort(entries, order);
    for (const auto& entry : entries)
        result << describe(entry.times, entry.totalCost / TicksPerMillisecond) << Base::Format("({0})", entry.name);
}

} // namespace

int Performance::RegistFunc(std::string_view funcName)
{
    auto& indices = s_Statistics->m_FuncIndexDict;
    if (const auto found = indices.find(funcName); found != indices.end())
        return found->second;

    // The dictionary's size is the next free position in the list. With 10,000 entries the last
    // index is 9,999; a new name is then refused, while known names were already answered above.
    const int index = static_cast<int>(indices.size());
    if (index >= MaxEntries)
        return NoIndex;
    indices.emplace(funcName, index);
    s_Statistics->m_PerfFuncList.push_back({.name = std::string(funcName)});
    return index;
}

const Performance::PerfFuncData* Performance::GetData(int perfIndex)
{
    return FindEntry(perfIndex);
}

void Performance::SetRunned(int perfIndex, std::int64_t costTime)
{
    if (PerfFuncData* entry = FindEntry(perfIndex)) {
        // The count stops at INT_MAX instead of overflowing. The cost is zero for a call that was
        // not timed, so the total covers timed calls only.
        entry->times += entry->times < INT_MAX ? 1 : 0;
        entry->totalCost += costTime;
    }
}

bool Performance::statisticalDeeply()
{
    return s_Statistics->m_StatisticalDeeply;
}

void Performance::SetStatisticalDeeply(bool on)
{
    s_Statistics->m_StatisticalDeeply = on;
}

bool Performance::CompareTimes(const PerfFuncData& left, const PerfFuncData& right)
{
    // Must be a strict comparison: sorting requires that equal entries compare false both ways.
    return left.times > right.times;
}

bool Performance::CompareCost(const PerfFuncData& left, const PerfFuncData& right)
{
    return left.totalCost > right.totalCost;
}

void Performance::Dump(VarList& result)
{
    constexpr const char* ByTimes = "---------------------Performance Sorted By Call Times ";
    constexpr const char* ByCost = "---------------------Performance Sorted By Cost Time ";
    constexpr const char* Begin = "Begin--------------------------";

    result << ByTimes << Begin;
    DumpSorted(result, CompareTimes, [](int times, std::int64_t milliseconds) {
        return Base::Format("callCount:{0} costTime:{1}ms ", times, milliseconds);
    });
    result << ByTimes << "End----------------------------\n\n";

    // Costs measured earlier stay in the table when timing is switched off; only this second list
    // is left out.
    if (!statisticalDeeply())
        return;
    result << ByCost << Begin;
    DumpSorted(result, CompareCost, [](int times, std::int64_t milliseconds) {
        return Base::Format("costTime:{0}ms callCount:{1} ", milliseconds, times);
    });
    result << ByCost << "End----------------------------";
}

std::int64_t Performance::NowInTicks()
{
    // The steady clock never runs backwards, so the difference of two readings cannot be negative
    // when the wall clock is changed.
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace DruneEngine
