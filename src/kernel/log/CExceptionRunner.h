#pragma once

#include "kernel/log/Debugger.h"

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

namespace DruneEngine {

// The kernel's guard: runs a callback so that what it throws cannot stop the caller.
// Both forms return whether the callback returned normally.
class CExceptionRunner {
public:
    CExceptionRunner() = delete;

    // Writes the exception with Debugger::LogException.
    template <class... Args, std::invocable<Args...> Callback>
    static bool Run(Callback&& run, Args&&... args)
    {
        std::exception_ptr except;
        if (Run(except, std::forward<Callback>(run), std::forward<Args>(args)...))
            return true;
        Debugger::LogException(except);
        return false;
    }

    // Stores the exception in `except`, null on success, and writes nothing.
    template <class... Args, std::invocable<Args...> Callback>
    static bool Run(std::exception_ptr& except, Callback&& run, Args&&... args)
    {
        try {
            std::invoke(std::forward<Callback>(run), std::forward<Args>(args)...);
            except = nullptr;
            return true;
        } catch (...) {
            except = std::current_exception();
            return false;
        }
    }
};

} // namespace DruneEngine
