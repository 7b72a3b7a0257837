#pragma once

#include "base/Delegate.h"

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace Brell {

// A callback without a result: Run<> takes nothing, Run<int> a number, and so on. It may be empty.
template <typename... Args>
using Run = Base::Delegate<void(Args...)>;

// Calls a callback inside a guard: what it throws is logged as an error and goes no further. Any thread.
class ERunner {
public:
    ERunner() = delete;

    // True when the callback returned normally. An empty callback fails like one that throws. The callback is copied,
    // so it may replace or destroy the one it was called through.
    template <typename Callback, typename... Args>
    requires std::is_invocable_v<Callback&, Args...>
    static bool Run(Callback run, Args&&... args)
    {
        std::exception_ptr except;
        return Run(except, std::move(run), std::forward<Args>(args)...);
    }

    // Also hands over what was thrown; null after a success.
    template <typename Callback, typename... Args>
    requires std::is_invocable_v<Callback&, Args...>
    static bool Run(std::exception_ptr& except, Callback run, Args&&... args)
    {
        try {
            if (IsEmpty(run))
                ThrowNullCallback();
            run(std::forward<Args>(args)...);
            except = nullptr;
            return true;
        } catch (...) {
            except = std::current_exception();
            LogFailure(except);
            return false;
        }
    }

private:
    // A delegate whose target is gone is not empty: calling it does nothing, and succeeds.
    template <typename... Args>
    static bool IsEmpty(const Base::Delegate<Args...>& run)
    {
        return !run && !run.expired();
    }

    template <typename Callback>
    static bool IsEmpty(const Callback& run)
    {
        if constexpr (std::is_class_v<Callback> && !requires { run.operator bool(); })
            return false;
        else
            return !run;
    }

    [[noreturn]] static void ThrowNullCallback();
    static void LogFailure(const std::exception_ptr& except);
};

// The exception's type and message in one line.
std::string DescribeException(const std::exception_ptr& except);

} // namespace Brell
