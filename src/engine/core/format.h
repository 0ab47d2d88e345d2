#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/date_time.h"

// The one place where numbers and dates become text that a player sees, that is stored or that is sent.

namespace Engine {

/// How a language writes numbers and dates. As constructed, it is the invariant culture.
struct Culture {
    static const Culture& Invariant();
    /// The culture of a locale such as "de-DE" or "pt_BR", from the system's locale data. One that it has no data
    /// for is the invariant culture under that name.
    static Culture FromLocale(std::string_view localeName);

    std::string name;
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::array<std::string, 12> monthNames = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 7> dayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    std::array<std::string, 12> abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 7> abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
};

/// `format` is a letter with an optional precision ("N0", "F2", "D4", "G17", "E3", "P0", "X2"), a picture of `0`, `#`,
/// `,`, `.` and `%` with any text around it ("0.##", "#,0", "00"), or empty for the shortest form within 15 digits (7
/// for a float). The value is first rounded to 15 significant digits (7 for a float; 17 and 9 where "G" or "E" asks
/// for more), then to what the format shows; halves round away from zero each time, and what rounds to zero has no
/// sign. Not-a-number and the infinities are "NaN", "Infinity" and "-Infinity". Throws `FormatError` for an unknown
/// letter.
std::string FormatNumber(double value, std::string_view format = {}, const Culture& culture = Culture::Invariant());
std::string FormatNumber(float value, std::string_view format = {}, const Culture& culture = Culture::Invariant());
std::string FormatNumber(std::int64_t value, std::string_view format = {},
                         const Culture& culture = Culture::Invariant());

template <std::integral Integer>
std::string FormatNumber(Integer value, std::string_view format = {}, const Culture& culture = Culture::Invariant()) {
    return FormatNumber(static_cast<std::int64_t>(value), format, culture);
}

/// `pattern` uses runs of y, M, d, H, h, m, s, f and t, with quotes or a backslash for literal text; or is one of the
/// letters d, D, t, T, g, G (the culture's forms; also when empty), s and o (ISO 8601).
std::string FormatDate(DateTime time, std::string_view pattern, const Culture& culture = Culture::Invariant());

/// One value for a placeholder. Text is borrowed.
struct FormatArgument {
    template <std::integral Integer>
    FormatArgument(Integer number) : value(static_cast<std::int64_t>(number)) {}
    FormatArgument(bool flag) : value(std::string_view(flag ? "True" : "False")) {}
    FormatArgument(float number) : value(number) {}
    FormatArgument(double number) : value(number) {}
    FormatArgument(DateTime time) : value(time) {}
    FormatArgument(std::string_view text) : value(text) {}
    FormatArgument(const std::string& text) : value(std::string_view(text)) {}
    FormatArgument(const char* text) : value(std::string_view(text)) {}

    std::variant<std::int64_t, float, double, DateTime, std::string_view> value;
};

/// Fills "{0}", "{1:N0}" and "{2,6}" placeholders; "{{" and "}}" are braces. Throws `FormatError` when one is
/// malformed or has no argument.
std::string FormatText(std::string_view pattern, std::span<const FormatArgument> arguments,
                       const Culture& culture = Culture::Invariant());
std::string FormatText(std::string_view pattern, std::initializer_list<FormatArgument> arguments,
                       const Culture& culture = Culture::Invariant());

/// A finite decimal number with optional white space, sign, fraction and exponent; no group separators.
std::optional<double> ParseDouble(std::string_view text, const Culture& culture = Culture::Invariant());
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
/// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace Engine
