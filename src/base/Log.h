#pragma once

#include "base/Format.h"

#include <functional>
#include <string_view>

// The process's log. Any thread may write to it; lines reach the sink one at a time.
namespace Base::Log {

enum class Kind { Info, Warning, Error, Exception };

using Sink = std::function<void(Kind, std::string_view)>;

// Returns the sink it replaces. With none, lines go to standard error. ResetStatics leaves the sink alone, so that
// whoever set it also hears the shutdown.
Sink SetSink(Sink sink);
void WriteToStandardError(Kind kind, std::string_view text);

void Write(Kind kind, std::string_view text);

// Without arguments, or when it is malformed, the pattern is written as it stands.
template <class... Args>
void WriteFormatted(Kind kind, std::string_view pattern, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0)
        Write(kind, pattern);
    else
        Write(kind, TryFormat(pattern, args...).value_or(std::string(pattern)));
}

template <class... Args>
void Info(std::string_view pattern, const Args&... args)
{
    WriteFormatted(Kind::Info, pattern, args...);
}

template <class... Args>
void Warning(std::string_view pattern, const Args&... args)
{
    WriteFormatted(Kind::Warning, pattern, args...);
}

template <class... Args>
void Error(std::string_view pattern, const Args&... args)
{
    WriteFormatted(Kind::Error, pattern, args...);
}

template <class... Args>
void Exception(std::string_view pattern, const Args&... args)
{
    WriteFormatted(Kind::Exception, pattern, args...);
}

} // namespace Base::Log

namespace Base {

// The message of the exception being handled. Only inside a catch block.
std::string CurrentExceptionMessage();

// Runs `step`. An exception is logged under `where` instead of being passed on, and gives false.
template <class Step>
bool Guard(std::string_view where, Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        Log::Exception("[{0}]{1}", where, CurrentExceptionMessage());
        return false;
    }
}

} // namespace Base
