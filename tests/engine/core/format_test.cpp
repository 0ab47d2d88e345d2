/*
 * Checks the writing of numbers, dates and texts, and the parsing of numbers and flags. A format
 * is either a picture such as `0.00` or a letter with an optional digit count such as `N2`. A
 * malformed format throws FormatError, while text that cannot be parsed gives an empty optional.
 * Where no Culture is passed, the invariant separators and names apply.
 */
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/errors.h"

namespace Engine {
namespace {

using namespace std::chrono;

struct RealCase {
    double value;
    const char* format;
    const char* expected;
};

// One body serves the three tables below, which differ only in the kind of format they try.
class FormatReal : public testing::TestWithParam<RealCase> {};

TEST_P(FormatReal, WritesTheInvariantForm) {
    EXPECT_EQ(FormatNumber(GetParam().value, GetParam().format), GetParam().expected);
}

constexpr double infinity = std::numeric_limits<double>::infinity();

// Halves round away from zero, judged by the written decimal digits: 1.005 is stored slightly
// below that value and still gives 1.01. A result that rounds to zero loses its minus sign. `#`
// leaves out digits that are not needed, so 0 becomes an empty text. A comma at the end divides by
// a thousand, so 12345 gives 12, and a percent sign multiplies by a hundred, so 0.256 gives 26%.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatReal,
    testing::Values(RealCase{2.5, "0", "3"}, RealCase{-2.5, "0", "-3"}, RealCase{0.5, "0", "1"},
                    RealCase{0.125, "0.00", "0.13"}, RealCase{1.005, "0.00", "1.01"}, RealCase{-0.001, "0.00", "0.00"},
                    RealCase{2.5, "0.##", "2.5"}, RealCase{2, "0.##", "2"}, RealCase{1.2345, "0.##", "1.23"},
                    RealCase{0.005, "0.##", "0.01"}, RealCase{1234567, "#,0", "1,234,567"}, RealCase{0, "#,0", "0"},
                    RealCase{-1234.5, "#,0.00", "-1,234.50"}, RealCase{7, "00", "07"}, RealCase{0, "#", ""},
                    RealCase{0.256, "0%", "26%"}, RealCase{12345, "0,", "12"}, RealCase{5, "'#'0 \\#", "#5 #"},
                    RealCase{1e20, "0", "100000000000000000000"}, RealCase{100000000000000.5, "0", "100000000000001"}));

// N, F and P set the number of decimals, while G sets significant digits and turns to an exponent
// when the number is too large or small for them. E writes at least three exponent digits,
// `E+004`, but G writes two, `E-05`. The case of the letter carries over to the exponent. P puts a
// space before its sign, unlike the picture `0%`.
INSTANTIATE_TEST_SUITE_P(
    Letters, FormatReal,
    testing::Values(RealCase{1234.5, "N", "1,234.50"}, RealCase{1234.5, "N0", "1,235"},
                    RealCase{-1234.5, "n0", "-1,235"}, RealCase{0.05, "N1", "0.1"}, RealCase{2, "F", "2.00"},
                    RealCase{0.5, "F0", "1"}, RealCase{-0.0004, "F3", "0.000"},
                    RealCase{0.1, "F20", "0.10000000000000000000"}, RealCase{0.1, "G17", "0.10000000000000001"},
                    RealCase{1e20, "G17", "1E+20"}, RealCase{123.5, "G17", "123.5"},
                    RealCase{1e-5, "G17", "1.0000000000000001E-05"}, RealCase{12345.678, "E3", "1.235E+004"},
                    RealCase{0.000123, "e2", "1.23e-004"}, RealCase{0, "E1", "0.0E+000"}, RealCase{0.5, "P0", "50 %"},
                    RealCase{0.12345, "P1", "12.3 %"}, RealCase{1234.5678, "G6", "1234.57"},
                    RealCase{1234567, "g3", "1.23e+06"}));

// An empty format keeps up to 15 significant digits, which hides the binary error in 0.1 + 0.2.
// Plain digits are used below 1e15 and down to 0.0001; beyond those the exponent form takes over.
// Infinity and NaN ignore the format.
INSTANTIATE_TEST_SUITE_P(
    Shortest, FormatReal,
    testing::Values(RealCase{0.1 + 0.2, "", "0.3"}, RealCase{1.0 / 3, "", "0.333333333333333"},
                    RealCase{2.0 / 3, "", "0.666666666666667"}, RealCase{123456789012345, "", "123456789012345"},
                    RealCase{1e15, "", "1E+15"}, RealCase{1e15 + 0.3, "", "1E+15"},
                    RealCase{123456789012345678.0, "", "1.23456789012346E+17"}, RealCase{0.0001, "", "0.0001"},
                    RealCase{0.00001, "", "1E-05"}, RealCase{-0.0, "", "0"}, RealCase{-1.5, "", "-1.5"},
                    // The 17-digit form ends in 50, but the exact value lies below the half.
                    RealCase{9.883447461352235, "", "9.88344746135223"}, RealCase{std::nan(""), "", "NaN"},
                    RealCase{infinity, "0.00", "Infinity"}, RealCase{-infinity, "N2", "-Infinity"}));

TEST(FormatNumber, GivesAFloatSevenDigits) {
    EXPECT_EQ(FormatNumber(3.14159265f), "3.141593");
    EXPECT_EQ(FormatNumber(0.1f), "0.1");
    // The number has eight digits and seven are kept, so it is rounded and takes the exponent
    // form.
    EXPECT_EQ(FormatNumber(16777216.f), "1.677722E+07");
    // Nine digits bring out the float's real value, which the default of seven hides.
    EXPECT_EQ(FormatNumber(0.1f, "G9"), "0.100000001");
    EXPECT_EQ(FormatNumber(2.5f, "0"), "3");
}

TEST(FormatNumber, WritesIntegersExactly) {
    EXPECT_EQ(FormatNumber(42, "D4"), "0042");
    EXPECT_EQ(FormatNumber(-42, "d4"), "-0042");
    EXPECT_EQ(FormatNumber(255, "X2"), "FF");
    EXPECT_EQ(FormatNumber(255, "x4"), "00ff");
    // A negative number shows its 64-bit two's complement, even when it is passed as an int.
    EXPECT_EQ(FormatNumber(-1, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(FormatNumber(1234567, "N0"), "1,234,567");
    EXPECT_EQ(FormatNumber(1234567, "N"), "1,234,567.00");
    // The magnitude of this value does not fit a signed 64-bit integer, so negating it first would
    // overflow.
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::max(), "#,0"), "9,223,372,036,854,775,807");
    // Unlike a double of this size, an integer is written in full; it takes an exponent when G
    // asks for fewer digits than it has.
    EXPECT_EQ(FormatNumber(1000000000000000000, ""), "1000000000000000000");
    EXPECT_EQ(FormatNumber(12345, "G3"), "1.23E+04");
    EXPECT_EQ(FormatNumber(5, "F2"), "5.00");
    EXPECT_EQ(FormatNumber(-5, "0.0"), "-5.0");
    // This type is a character type in C++ and must still be written as a number.
    EXPECT_EQ(FormatNumber(std::uint8_t{200}), "200");
}

TEST(FormatNumber, RefusesUnknownLetters) {
    for (const char* format : {"Z", "C2", "R"}) {
        EXPECT_THROW(FormatNumber(1.0, format), FormatError) << format;
        EXPECT_THROW(FormatNumber(1, format), FormatError) << format;
    }
    // D and X belong to integers, so real values refuse them.
    EXPECT_THROW(FormatNumber(1.0, "D4"), FormatError);
    EXPECT_THROW(FormatNumber(1.0f, "X2"), FormatError);
    EXPECT_THROW(FormatNumber(1.0, "N100"), FormatError);
    // The quote is never closed.
    EXPECT_THROW(FormatNumber(1.0, "0'"), FormatError);
}

// Changes just the name and the two separators; everything else keeps the defaults of Culture.
Culture German() {
    Culture culture;
    culture.name = "de";
    culture.decimalSeparator = ",";
    culture.groupSeparator = ".";
    return culture;
}

TEST(FormatNumber, UsesTheCulturesSeparators) {
    const Culture german = German();
    EXPECT_EQ(FormatNumber(1234.5, "N1", german), "1.234,5");
    // Inside the picture the comma still marks groups and the point the decimals; just the output
    // follows the culture.
    EXPECT_EQ(FormatNumber(1234.5, "#,0.00", german), "1.234,50");
    EXPECT_EQ(FormatNumber(0.25, "", german), "0,25");
    EXPECT_EQ(FormatNumber(1234.5, "N1"), "1,234.5");
}

TEST(Culture, ComesFromTheLocaleData) {
    const Culture german = Culture::FromLocale("de-DE");
    EXPECT_EQ(german.name, "de-DE");
    EXPECT_EQ(german.decimalSeparator, ",");
    EXPECT_EQ(german.groupSeparator, ".");
    // Months count from January at 0, and days from Sunday at 0.
    EXPECT_EQ(german.monthNames[2], "März");
    EXPECT_EQ(german.dayNames[0], "Sonntag");
    EXPECT_EQ(FormatNumber(1234.5, "N1", german), "1.234,5");

    const DateTime date = sys_days(2026y / March / 7) + 14h + 5min;
    // The locale may be written with an underscore or a hyphen.
    EXPECT_EQ(FormatDate(date, "d", Culture::FromLocale("en_US")), "3/7/26");
    EXPECT_EQ(FormatDate(date, "d", german), "07.03.26");
    EXPECT_EQ(FormatDate(date, "D", Culture::FromLocale("pt-BR")), "sábado, 7 de março de 2026");

    // Without data of its own, a locale reads as invariant rather than as the machine's.
    for (const char* unknown : {"xx-YY", "", "not a locale!"}) {
        const Culture culture = Culture::FromLocale(unknown);
        // The name asked for is kept even though the data falls back.
        EXPECT_EQ(culture.name, unknown);
        EXPECT_EQ(FormatDate(date, "D", culture), "Saturday, 07 March 2026") << unknown;
        EXPECT_EQ(FormatNumber(1234.5, "N1", culture), "1,234.5") << unknown;
    }
}

struct DateCase {
    const char* pattern;
    const char* expected;
};

class FormatDates : public testing::TestWithParam<DateCase> {};

TEST_P(FormatDates, WritesTheInvariantForm) {
    // The last part counts ticks of 100 nanoseconds: 1234567 of them make .1234567 seconds, which
    // `fff` cuts to .123.
    const DateTime time = sys_days(2026y / March / 7) + 14h + 5min + 9s + Duration(1234567);
    EXPECT_EQ(FormatDate(time, GetParam().pattern), GetParam().expected);
}

// A letter on its own is a standard form, so `d` gives the short date; `%d` asks for the bare day.
// In longer patterns case matters: M is the month and m the minute, HH gives 14 where h gives 2.
// Text in quotes or after a backslash is copied as it stands.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatDates,
    testing::Values(DateCase{"yyyy-MM-dd HH:mm:ss.fff", "2026-03-07 14:05:09.123"},
                    DateCase{"d/M/yy h:m tt", "7/3/26 2:5 PM"}, DateCase{"dddd, MMMM d", "Saturday, March 7"},
                    DateCase{"ddd MMM", "Sat Mar"}, DateCase{"'at' HH\\h", "at 14h"}, DateCase{"%d", "7"},
                    DateCase{"hh t", "02 P"}, DateCase{"yyyy_MM_dd", "2026_03_07"},
                    DateCase{"s", "2026-03-07T14:05:09"}, DateCase{"o", "2026-03-07T14:05:09.1234567"},
                    DateCase{"", "03/07/2026 14:05:09"}, DateCase{"d", "03/07/2026"},
                    DateCase{"D", "Saturday, 07 March 2026"}, DateCase{"t", "14:05"}, DateCase{"T", "14:05:09"},
                    DateCase{"g", "03/07/2026 14:05"}, DateCase{"G", "03/07/2026 14:05:09"}));

TEST(FormatDate, HandlesMidnightAndTimesBefore1970) {
    // The 12-hour clock writes midnight as 12, not 00.
    EXPECT_EQ(FormatDate(DateTime(sys_days(2000y / January / 1)), "hh:mm tt"), "12:00 AM");
    // This time is a negative count from 1970, so the day must be rounded down; rounding towards
    // zero would land on 1 January.
    EXPECT_EQ(FormatDate(DateTime() - 1s, "yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
}

TEST(FormatDate, RefusesMalformedPatterns) {
    // In turn: an unknown letter, an open quote, a backslash with nothing after it, and eight
    // fraction digits where a tick allows seven.
    for (const char* pattern : {"X", "'open", "yyyy\\", "ffffffff"}) {
        EXPECT_THROW(FormatDate(DateTime(), pattern), FormatError) << pattern;
    }
}

TEST(FormatText, FillsPlaceholders) {
    const DateTime date = sys_days(2026y / March / 7);
    EXPECT_EQ(FormatText("{0} has {1:N0} coins", {"Ann", 12345}), "Ann has 12,345 coins");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(FormatText("[{0,6}] [{1,-4}]", {42, "ab"}), "[    42] [ab  ]");
    // The width counts characters, not bytes: these are four characters in nine bytes. A text
    // longer than its width is not cut.
    EXPECT_EQ(FormatText("[{0,3}]", {"ééé€"}), "[ééé€]");
    EXPECT_EQ(FormatText("[{0,4}]", {"é"}), "[   é]");
    // Doubled braces stand for single ones, so the first part is a brace, the argument 1 and a
    // closing brace.
    EXPECT_EQ(FormatText("{{{0}}} {1} {1}", {1, std::string("again")}), "{1} again again");
    EXPECT_EQ(FormatText("{0:0.00} {1} {2} {3:yyyy}", {0.125, true, 2.5f, date}), "0.13 True 2.5 2026");
    EXPECT_EQ(FormatText("{0:N1}", {1234.5}, German()), "1.234,5");
    EXPECT_EQ(FormatText("no placeholders", {}), "no placeholders");
}

TEST(FormatText, RefusesMalformedPlaceholders) {
    // One argument is passed, so `{1}` is out of range; the last case asks for an excessive width.
    for (const char* pattern : {"{0", "{1}", "}", "{x}", "{0:{}", "{-1}", "{0,}", "{0,99999999}"}) {
        EXPECT_THROW(FormatText(pattern, {1}), FormatError) << pattern;
    }
}

TEST(ParseDouble, ReadsFiniteDecimals) {
    EXPECT_EQ(ParseDouble(" 1.5 "), 1.5);
    EXPECT_EQ(ParseDouble("-2"), -2);
    EXPECT_EQ(ParseDouble("+3.25e2"), 325);
    EXPECT_EQ(ParseDouble(".5"), 0.5);
    EXPECT_EQ(ParseDouble("5."), 5);
    // A number too small for a double becomes 0, while one too large, such as 1e999 below, is
    // refused.
    EXPECT_EQ(ParseDouble("1E-400"), 0);
    EXPECT_EQ(ParseDouble("0.10000000000000001"), 0.1);
    // The culture decides the decimal separator, so the same comma that is refused in `1,000` is
    // accepted here. Group separators are not skipped.
    EXPECT_EQ(ParseDouble("1,5", German()), 1.5);
    for (const char* text :
         {"", " ", "abc", "1,000", "1e", "1e999", "-1e999", "NaN", "Infinity", "0x10", "1 2", "--1", "1.5.", "."}) {
        EXPECT_EQ(ParseDouble(text), std::nullopt) << text;
    }
    EXPECT_EQ(ParseDouble("1.5", German()), std::nullopt);
}

TEST(ParseDouble, ReadsBackWhatG17Wrote) {
    // Seventeen significant digits are enough to restore a double exactly; the list includes the
    // smallest and the largest finite ones.
    for (const double value : {0.1, 1e20, 123.5, -1.0 / 3, 1e-300, 5e-324, 1.7976931348623157e308}) {
        EXPECT_EQ(ParseDouble(FormatNumber(value, "G17")), value) << value;
    }
}

TEST(ParseInteger, ReadsWholeNumbersInRange) {
    EXPECT_EQ(ParseInt64("42"), 42);
    EXPECT_EQ(ParseInt64(" -7 "), -7);
    EXPECT_EQ(ParseInt64("+5"), 5);
    EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // The first is one above the largest value, and must be refused instead of wrapping round.
    for (const char* text : {"9223372036854775808", "1.5", "", "12a", "-", "1e3"}) {
        EXPECT_EQ(ParseInt64(text), std::nullopt) << text;
    }
    EXPECT_EQ(ParseInt("-2147483648"), std::numeric_limits<int>::min());
    // One above the largest int, although ParseInt64 would have room for it.
    EXPECT_EQ(ParseInt("2147483648"), std::nullopt);
}

TEST(ParseBool, ReadsTrueAndFalseInAnyCase) {
    EXPECT_EQ(ParseBool("TRUE"), true);
    EXPECT_EQ(ParseBool(" false "), false);
    EXPECT_EQ(ParseBool("True"), true);
    // The match is narrower than AsBool on a content node, which also takes words such as `yes`.
    for (const char* text : {"yes", "1", "", "truth"}) EXPECT_EQ(ParseBool(text), std::nullopt) << text;
}

}  // namespace
}  // namespace Engine
