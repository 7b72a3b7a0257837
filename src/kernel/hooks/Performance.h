#pragma once

#include "kernel/log/CExceptionRunner.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace DruneEngine {

class VarList;

// Counts the calls of every hook and named callback and, on request, measures how long they take.
class Performance {
public:
    static constexpr int NoIndex = -1;
    static constexpr int MaxEntries = 10000;

    struct PerfFuncData {
        std::string name;
        std::int64_t totalCost = 0; // in ticks of 100 nanoseconds
        int times = 0;
    };

    // The entry of that name, made on first use; NoIndex once the table is full.
    static int RegistFunc(std::string_view funcName);
    // Null for an index that names no entry.
    static const PerfFuncData* GetData(int perfIndex);
    static void SetRunned(int perfIndex, std::int64_t costTime);

    // Calls a hook inside a guard and books the call on its entry.
    template <class Hook, class... Args>
    static void Run(int perfIndex, const Hook& hook, const Args&... args)
    {
        const bool timed = statisticalDeeply();
        const std::int64_t start = timed ? NowInTicks() : 0;
        CExceptionRunner::Run([&] { hook(args...); });
        SetRunned(perfIndex, timed ? NowInTicks() - start : 0);
    }

    // Off by default: calls are then counted but not timed.
    static bool statisticalDeeply();
    static void SetStatisticalDeeply(bool on);

    // Whether `left` is listed before `right`: most calls first, or most cost first.
    static bool CompareTimes(const PerfFuncData& left, const PerfFuncData& right);
    static bool CompareCost(const PerfFuncData& left, const PerfFuncData& right);

    static void Dump(VarList& result);

private:
    static std::int64_t NowInTicks();
};

} // namespace DruneEngine
