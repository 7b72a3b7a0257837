#pragma once

#include "base/Delegate.h"
#include "base/Format.h"

#include <concepts>
#include <exception>
#include <string>
#include <string_view>

namespace DruneEngine {

// In increasing verbosity. Info lies below Warning: at Info, warnings are hidden.
enum class LogLevel { None = 0, Exception = 1, Error = 2, Info = 3, Warning = 4, Debug = 5, Max = 6 };

using OnFatalDelegate = Base::Delegate<void(std::string_view message)>;
using OnAssertFailDelegate = Base::Delegate<void(std::string_view message)>;

// The argument of a log call: a text, or any value that Base::Format can print.
class LogMessage {
public:
    template <class T>
    LogMessage(const T& message)
    {
        if constexpr (std::convertible_to<const T&, std::string_view>)
            m_Text = message;
        else
            m_Text = m_Printed = Base::Format("{0}", message);
    }
    LogMessage(const char* message) : m_Text(message ? message : "") {}
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    std::string_view text() const { return m_Text; }

private:
    std::string m_Printed;
    std::string_view m_Text;
};

// The game's logger: drops messages above the current level and writes the rest to Base::Log. Any thread may log.
class Debugger {
public:
    Debugger() = delete;

    // Starts at Max.
    static LogLevel logLevel();
    static void SetLogLevel(LogLevel level);
    static bool IsEnabled(LogLevel level) { return logLevel() >= level; }

    // Whether each message also goes to the standard output.
    static bool writeToConsole();
    static void SetWriteToConsole(bool write);

    // The world installs these handlers. They run on the thread that logs, and what they throw reaches its caller.
    static OnFatalDelegate onFatalDelegate();
    static void SetOnFatalDelegate(OnFatalDelegate handler);
    static OnAssertFailDelegate onAssertFailDelegate();
    static void SetOnAssertFailDelegate(OnAssertFailDelegate handler);

    static void LogDebug(const LogMessage& message);
    static void LogInfo(const LogMessage& message);
    static void LogWarning(const LogMessage& message);
    static void LogError(const LogMessage& message);
    static void LogException(const std::exception& exception);
    static void LogException(const std::exception_ptr& exception);
    // Writes an error at exception level and calls the fatal handler. The program goes on.
    static void LogFatal(const LogMessage& message);

    // The same with Base::Format placeholders. Only a fatal message is formatted even when it is dropped.
    template <class... Args>
    static void LogDebugF(std::string_view format, const Args&... args)
    {
        if (IsEnabled(LogLevel::Debug))
            LogDebug(Base::Format(format, args...));
    }
    template <class... Args>
    static void LogInfoF(std::string_view format, const Args&... args)
    {
        if (IsEnabled(LogLevel::Info))
            LogInfo(Base::Format(format, args...));
    }
    template <class... Args>
    static void LogWarningF(std::string_view format, const Args&... args)
    {
        if (IsEnabled(LogLevel::Warning))
            LogWarning(Base::Format(format, args...));
    }
    template <class... Args>
    static void LogErrorF(std::string_view format, const Args&... args)
    {
        if (IsEnabled(LogLevel::Error))
            LogError(Base::Format(format, args...));
    }
    template <class... Args>
    static void LogFatalF(std::string_view format, const Args&... args)
    {
        LogFatal(Base::Format(format, args...));
    }

    // Calls the assert handler when `condition` is false, at any level. Writes nothing itself.
    static void Assert(bool condition, std::string_view message = {});
};

} // namespace DruneEngine
