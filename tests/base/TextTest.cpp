/*
 * Checks the conversions between values and text, mostly as tables of inputs with the expected
 * result: formatting, parsing, saturating arithmetic, encodings, splitting and logging. Bad
 * patterns and unreadable numbers come back as an empty optional, numbers out of range stop at the
 * nearest limit, and malformed text is replaced.
 */
#include "base/Text.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Parse.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <thread>

using namespace Base;
using testing::ElementsAre;

TEST(Format, PrintsNumbersInEveryStyle)
{
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3 and 0.125 gives 0.13. A value that
    // rounds to zero loses its sign. INT64_MIN has no positive counterpart, so its digits cannot
    // be had by negating it as a signed number.
    const struct {
        FormatArg value;
        const char* style;
        const char* text;
    } cases[] = {
        {7, "00", "07"},
        {-7, "D2", "-07"},
        {10, "X2", "0A"},
        {1234567, "n0", "1,234,567"},
        {-123456, "n0", "-123,456"},
        {INT64_MIN, "n0", "-9,223,372,036,854,775,808"},
        {1024.0f, "N2", "1,024.00"},
        {2.5, "f0", "3"},
        {-2.5, "f0", "-3"},
        {-0.2, "f0", "0"},
        {0.125f, "0.##", "0.13"},
        {99.96, "0.#", "100"},
        {12.0, ".#", "12"},
        {0.5, ".##", ".5"},
        {0.99f, "", "0.99"},
        {5.0f, "", "5"},
        {1e20, "", "1E+20"},
        {true, "", "True"},
    };
    for (const auto& [value, style, text] : cases)
        EXPECT_EQ(ToText(value, style), text) << style;
}

TEST(Format, FillsPlaceholdersAndRefusesBadOnes)
{
    // A doubled brace stands for one, so the second item is a brace, 05 and a brace. Width 3 pads
    // on the left and -3 on the right.
    EXPECT_EQ(Format("{1} {{{0:00}}} [{2, 3}|{2,-3}]", 5, "logs", 'x'), "logs {05} [  x|x  ]");
    // With a single argument, index 1 is already out of range. The last two are well formed but
    // ask for too much precision or width.
    for (const char* pattern : {"{1}", "{", "}", "{a}", "{}", "{0:Q}", "{0:f999}", "{0,99999999}"})
        EXPECT_EQ(TryFormat(pattern, 1), std::nullopt) << pattern;
}

TEST(Parse, TakesOnlyAWholeNumberThatFits)
{
    EXPECT_EQ(Parse<int>(" +12\n"), 12);
    EXPECT_EQ(Parse<float>("1E+3"), 1000.0f);
    EXPECT_EQ(Parse<bool>("TRUE"), true);
    // Fits 64 bits but is above 2147483647, so the same text is refused as an int below.
    EXPECT_EQ(Parse<std::int64_t>("3000000000"), 3000000000);
    for (const char* text : {"", "1a", "5.0", "+-1", "1,5", "3000000000"})
        EXPECT_EQ(Parse<int>(text), std::nullopt) << text;
}

TEST(Numbers, SaturateInsteadOfOverflowing)
{
    EXPECT_EQ(SaturateCast<int>(3e9f), INT32_MAX);
    EXPECT_EQ(SaturateCast<int>(-2.9), -2);
    // Casting NaN to an integer is undefined in C++, so it needs a fixed answer.
    EXPECT_EQ(SaturateCast<int>(std::nan("")), 0);
    EXPECT_EQ(SaturateCast<int>(INT64_MIN), INT32_MIN);
    EXPECT_EQ(SaturatingAdd(INT64_MAX, 1), INT64_MAX);
    EXPECT_EQ(SaturatingSubtract(0, INT32_MIN), INT32_MAX);
    EXPECT_EQ(SaturatingMultiply(INT64_MAX, -2), INT64_MIN);
}

TEST(Text, ConvertsBetweenEncodingsAndReplacesWhatIsMalformed)
{
    EXPECT_EQ(ToUtf16("aé木🌲"), u"aé木🌲");
    EXPECT_EQ(FromUtf16(u"aé木🌲"), "aé木🌲");
    // A lone surrogate gives one replacement character. In the other direction each byte of the
    // overlong pair and of the cut-off sequence gives its own.
    EXPECT_EQ(FromUtf16(std::u16string{0xD800, 'a'}), "\uFFFDa");
    EXPECT_EQ(ToUtf16("\xC0\x80z\xE6\x9C"), u"\uFFFD\uFFFDz\uFFFD\uFFFD");
}

TEST(Text, SplitKeepsEmptyFields)
{
    EXPECT_THAT(Split(",a,,", ','), ElementsAre("", "a", "", ""));
}

TEST(Log, TakesLinesFromSeveralThreadsAndFromGuards)
{
    const Testing::LogCapture log;
    {
        // The thread joins at the end of this block, so its line is in the log before it is looked
        // for.
        const std::jthread other([] { Log::Info("from {0}", "afar"); });
        // The brace in the message must come through as it is, and not be read as the start of a
        // placeholder.
        EXPECT_FALSE(Guard("Saw:Cut", [] { throw std::runtime_error("jammed {"); }));
    }
    EXPECT_TRUE(log.Contains("from afar"));
    EXPECT_THAT(log.errors(), ElementsAre("[Saw:Cut]jammed {"));
}
