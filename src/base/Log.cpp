/*
 * Hands each log line to a replaceable sink, or to standard error when none is set. One lock
 * covers both the swap of the sink and the write.
 */
#include "base/Log.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <mutex>
#include <utility>

namespace Base::Log {
namespace {

struct Output {
    std::recursive_mutex mutex; // A sink may log.
    Sink sink;
};

// Never destroyed, so that destructors can log at exit.
Output& TheOutput()
{
    static auto* const output = new Output;
    return *output;
}

} // namespace

Sink SetSink(Sink sink)
{
    const std::scoped_lock lock(TheOutput().mutex);
    // The old sink goes to the caller, so it is destroyed after the lock is released.
    return std::exchange(TheOutput().sink, std::move(sink));
}

void WriteToStandardError(Kind kind, std::string_view text)
{
    constexpr std::array Names = {"info", "warning", "error", "exception"};
    // The names must stay in the order of Kind; `at` throws for a value beyond them.
    const std::string line = fmt::format("{}: {}\n", Names.at(static_cast<std::size_t>(kind)), text);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Write(Kind kind, std::string_view text)
{
    const std::scoped_lock lock(TheOutput().mutex);
    if (TheOutput().sink)
        TheOutput().sink(kind, text);
    else
        WriteToStandardError(kind, text);
}

} // namespace Base::Log

std::string Base::CurrentExceptionMessage()
{
    try {
        // Rethrowing recovers the type of the current exception.
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}
