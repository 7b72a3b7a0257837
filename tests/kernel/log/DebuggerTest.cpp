/*
 * Checks what the log lets through at each level, when messages are formatted, which handlers are
 * called and how exceptions are caught. Messages sent through Debugger end up in m_Log, where the
 * tests compare the lines. CExceptionRunner runs a function and turns an exception into a false
 * result, which it either logs or hands to the caller.
 */
#include "kernel/log/Debugger.h"
#include "kernel/log/CExceptionRunner.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace DruneEngine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DebuggerTest : public testing::Test {
protected:
    Testing::LogCapture m_Log;
};

TEST_F(DebuggerTest, EachLevelAddsOneKindOfMessage)
{
    // In the order in which the levels let them in: level 0 passes nothing, level 2 the exception
    // and the error, level 5 all five. Info comes before warning.
    const std::vector<std::string> all = {"std::logic_error: thrown", "error 2", "info 3", "warning 4", "debug 5"};
    for (int level = 0; level <= std::ssize(all); ++level) {
        m_Log.Clear();
        Debugger::SetLogLevel(LogLevel{level});
        Debugger::LogException(std::logic_error("thrown"));
        Debugger::LogErrorF("error {0}", 2);
        Debugger::LogInfoF("info {0}", 3);
        Debugger::LogWarningF("warning {0}", 4);
        Debugger::LogDebugF("debug {0}", 5);
        EXPECT_EQ(m_Log.lines(), std::vector(all.begin(), all.begin() + level));
    }
}

TEST_F(DebuggerTest, APlainMessageIsAnyValueAndIsNeverFormatted)
{
    // Would be a broken format string, but without arguments to insert it is plain text.
    Debugger::LogInfo("{0");
    Debugger::LogInfo(true);
    Debugger::LogInfo(static_cast<const char*>(nullptr));
    EXPECT_THAT(m_Log.lines(), ElementsAre("{0", "True", ""));
}

TEST_F(DebuggerTest, OnlyAFatalMessageIsFormattedWhenDropped)
{
    Debugger::SetLogLevel(LogLevel::None);
    // The broken format goes unnoticed because a dropped error is never formatted. A fatal message
    // is formatted first, so it throws even at level None.
    EXPECT_NO_THROW(Debugger::LogErrorF("{broken", 1));
    EXPECT_THROW(Debugger::LogFatalF("{broken", 1), Base::FormatError);
}

TEST_F(DebuggerTest, TheFatalHandlerFollowsTheLevelAndTheAssertHandlerIgnoresIt)
{
    std::vector<std::string> heard;
    const auto hear = [&](std::string_view message) { heard.emplace_back(message); };
    Debugger::SetOnFatalDelegate(hear);
    Debugger::SetOnAssertFailDelegate(hear);

    Debugger::LogFatal("fatal");
    Debugger::SetLogLevel(LogLevel::None);
    Debugger::LogFatal("dropped");
    Debugger::Assert(true, "holds");
    // Reaches its handler although the level is None, but adds no line to the log.
    Debugger::Assert(false, "fails");

    EXPECT_THAT(heard, ElementsAre("fatal", "fails"));
    EXPECT_THAT(m_Log.lines(), ElementsAre("fatal"));
}

TEST_F(DebuggerTest, TheGuardLogsAnExceptionOrHandsItBack)
{
    const auto requirePositive = [](int number) {
        if (number <= 0)
            throw std::range_error("too small");
    };
    std::exception_ptr except;
    EXPECT_FALSE(CExceptionRunner::Run(except, requirePositive, 0));
    EXPECT_TRUE(except);
    EXPECT_TRUE(CExceptionRunner::Run(except, requirePositive, 1));
    // Still held the exception of the first run, so a successful run must reset it.
    EXPECT_FALSE(except);
    EXPECT_THAT(m_Log.lines(), IsEmpty());

    EXPECT_FALSE(CExceptionRunner::Run(requirePositive, 0));
    // An int isn't derived from std::exception and has no text, so it is logged as unknown.
    EXPECT_FALSE(CExceptionRunner::Run([] { throw 7; }));
    EXPECT_THAT(m_Log.errors(), ElementsAre("std::range_error: too small", "unknown exception"));
}

} // namespace
} // namespace DruneEngine
