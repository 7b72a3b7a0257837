/*
 * Filters messages by level, hands those that pass to Base::Log and, if asked, repeats them on the
 * standard output. The level and the console flag are atomic and the handlers sit behind a mutex,
 * so settings can change while other threads log. LogFatal and Assert also call an installed
 * handler, working on a copy fetched through its getter.
 */
#include "kernel/log/Debugger.h"

#include "base/Log.h"
#include "base/Statics.h"
#include "kernel/log/ClassName.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace DruneEngine {
namespace {

using Base::Log::Kind;

struct Settings {
    std::atomic<LogLevel> logLevel = LogLevel::Max;
    std::atomic<bool> writeToConsole = false;

    std::mutex handlersMutex;
    OnFatalDelegate onFatal;
    OnAssertFailDelegate onAssertFail;
};

constinit Base::Static<Settings> s_Settings;

void WriteToConsole(std::string_view text)
{
    // The text need not end in a zero byte, so its length is passed along with it.
    if (Debugger::writeToConsole())
        std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
}

void Write(LogLevel level, Kind kind, std::string_view text)
{
    if (!Debugger::IsEnabled(level))
        return;
    Base::Log::Write(kind, text);
    WriteToConsole(text);
}

} // namespace

LogLevel Debugger::logLevel()
{
    return s_Settings->logLevel;
}

void Debugger::SetLogLevel(LogLevel level)
{
    s_Settings->logLevel = level;
}

bool Debugger::writeToConsole()
{
    return s_Settings->writeToConsole;
}

void Debugger::SetWriteToConsole(bool write)
{
    s_Settings->writeToConsole = write;
}

OnFatalDelegate Debugger::onFatalDelegate()
{
    // The lock covers only the copying. The handler later runs without it and can therefore
    // replace the handlers itself without a deadlock.
    const std::scoped_lock lock(s_Settings->handlersMutex);
    return s_Settings->onFatal;
}

void Debugger::SetOnFatalDelegate(OnFatalDelegate handler)
{
    const std::scoped_lock lock(s_Settings->handlersMutex);
    // After the swap the parameter holds the old handler, which is thus destroyed after the lock
    // is released.
    std::swap(s_Settings->onFatal, handler);
}

OnAssertFailDelegate Debugger::onAssertFailDelegate()
{
    const std::scoped_lock lock(s_Settings->handlersMutex);
    return s_Settings->onAssertFail;
}

void Debugger::SetOnAssertFailDelegate(OnAssertFailDelegate handler)
{
    const std::scoped_lock lock(s_Settings->handlersMutex);
    std::swap(s_Settings->onAssertFail, handler);
}

void Debugger::LogDebug(const LogMessage& message)
{
    Write(LogLevel::Debug, Kind::Info, message.text());
}

void Debugger::LogInfo(const LogMessage& message)
{
    Write(LogLevel::Info, Kind::Info, message.text());
}

void Debugger::LogWarning(const LogMessage& message)
{
    Write(LogLevel::Warning, Kind::Warning, message.text());
}

void Debugger::LogError(const LogMessage& message)
{
    Write(LogLevel::Error, Kind::Error, message.text());
}

void Debugger::LogException(const std::exception& exception)
{
    // This overload does not go through Write, so it has to check the level itself.
    if (!IsEnabled(LogLevel::Exception))
        return;
    // The typeid of a polymorphic reference gives the thrown class, not std::exception. The
    // console line carries the message without that class name.
    Base::Log::Exception("{0}: {1}", ClassName(typeid(exception)), exception.what());
    WriteToConsole(exception.what());
}

void Debugger::LogException(const std::exception_ptr& exception)
{
    try {
        // Rethrowing is the way to get at the stored exception's type. Rethrowing null is
        // undefined, so a null pointer writes nothing.
        if (exception)
            std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        LogException(caught);
    } catch (...) {
        // Reached by thrown values outside std::exception, such as an int, which have no what().
        Write(LogLevel::Exception, Kind::Exception, Base::CurrentExceptionMessage());
    }
}

void Debugger::LogFatal(const LogMessage& message)
{
    // The level also gates the handler: at None a fatal message is neither written nor passed on.
    // Otherwise the message is written first, so it is logged even if the handler throws.
    if (!IsEnabled(LogLevel::Exception))
        return;
    Write(LogLevel::Exception, Kind::Error, message.text());
    if (const OnFatalDelegate handler = onFatalDelegate())
        handler(message.text());
}

void Debugger::Assert(bool condition, std::string_view message)
{
    if (condition)
        return;
    // With no handler installed, a failed condition has no effect.
    if (const OnAssertFailDelegate handler = onAssertFailDelegate())
        handler(message);
}

} // namespace DruneEngine
