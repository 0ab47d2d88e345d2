/*
 * Builds a `Culture` from ICU's locale data. `FromLocale` starts with the invariant values and
 * overwrites them group by group, so whatever ICU cannot supply keeps its invariant form. The
 * order is to read the name as a locale, check with `HasData` that its language is known, then
 * take number symbols, names and patterns. Patterns go through `LocalePattern` and
 * `ConvertPattern`, because ICU's pattern letters differ from those that `FormatDate` reads.
 */
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/format.h"

// Cultures from the locale data that the system keeps.

namespace Engine {

namespace {

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

// Stops at the end of the array or of the source, whichever comes first; entries that were not
// reached keep what they held. With `first` 1 and eight names available, the seven entries come
// from positions 1 to 7.
template <std::size_t count>
void CopyNames(std::array<std::string, count>& names, const icu::UnicodeString* from, int32_t available,
               int32_t first) {
    for (std::size_t index = 0; index < count && first + static_cast<int32_t>(index) < available; ++index) {
        names[index] = ToUtf8(from[first + static_cast<int32_t>(index)]);
    }
}

bool IsPatternLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// Rewrites a locale's date pattern in the letters of `FormatDate`. What it has no letter for (eras, zones, quarters)
/// is left out.
std::string ConvertPattern(const icu::UnicodeString& pattern) {
    std::string converted;
    // Letters, quotes, backslashes and percent signs get a backslash so that they stay text in the
    // new pattern: "d 'de' MMMM" becomes "d \d\e MMMM".
    const auto literal = [&](char32_t c) {
        if (IsPatternLetter(c) || c == '\'' || c == '"' || c == '\\' || c == '%') converted += '\\';
        icu::UnicodeString(static_cast<UChar32>(c)).toUTF8String(converted);
    };
    for (int32_t index = 0; index < pattern.length();) {
        const UChar32 c = pattern.char32At(index);
        if (c == '\'') {
            // Quoted text, where a doubled quote is a quote.
            int32_t next = index + 1;
            // Two quotes side by side must be caught before the loop below, which would take them
            // for an empty quotation and drop them.
            if (next < pattern.length() && pattern.charAt(next) == '\'') {
                literal('\'');
                index = next + 1;
                continue;
            }
            for (; next < pattern.length(); ++next) {
                if (pattern.charAt(next) != '\'') {
                    literal(pattern.charAt(next));
                } else if (next + 1 < pattern.length() && pattern.charAt(next + 1) == '\'') {
                    literal('\'');
                    ++next;
                } else {
                    break;
                }
            }
            // `next` is at the closing quote, or at the end of the pattern when the quotation is
            // never closed; both move on past it.
            index = next + 1;
            continue;
        }
        int32_t run = 1;
        while (index + run < pattern.length() && pattern.charAt(index + run) == c) ++run;
        // The index moves past the whole run before the run is handled, so each path below can
        // simply go on to the next one.
        index += run;
        if (!IsPatternLetter(static_cast<char32_t>(c))) {
            for (int32_t each = 0; each < run; ++each) literal(static_cast<char32_t>(c));
            continue;
        }
        const auto repeat = [&](char letter, int32_t times) {
            converted.append(static_cast<std::size_t>(times), letter);
        };
        // The length of a run picks the form, so it is mapped and not just copied: "EEEE, MMMM d,
        // y" becomes "dddd, MMMM d, yyyy".
        switch (c) {
            case 'y':
            // In ICU a single y is the full year; only a run of exactly two asks for two digits.
            case 'u': repeat('y', run == 2 ? 2 : 4); break;
            case 'M':
            // Five letters are ICU's narrow form, a single character; here they become the full
            // name.
            case 'L': repeat('M', std::min(run, 4)); break;
            case 'd': repeat('d', std::min(run, 2)); break;
            case 'E':
            case 'c':
            // A weekday needs at least three d's, since one or two would be the day of the month.
            case 'e': repeat('d', run >= 4 ? 4 : 3); break;
            case 'H':
            case 'k': repeat('H', std::min(run, 2)); break;
            case 'h':
            case 'K': repeat('h', std::min(run, 2)); break;
            case 'm': repeat('m', std::min(run, 2)); break;
            case 's': repeat('s', std::min(run, 2)); break;
            case 'S': repeat('f', std::min(run, 7)); break;
            case 'a':
            case 'b':
            case 'B': repeat('t', 2); break;
            default: break;
        }
    }
    // A letter that was left out can leave a blank or a comma dangling at either end.
    const std::size_t first = converted.find_first_not_of(" ,");
    // An empty result makes `LocalePattern` use its fallback.
    if (first == std::string::npos) return {};
    return converted.substr(first, converted.find_last_not_of(" ,") - first + 1);
}

// Only a `SimpleDateFormat` can give its pattern. A null `format` also fails the cast, so it ends
// in the fallback like a format of another kind.
std::string LocalePattern(std::unique_ptr<icu::DateFormat> format, const std::string& fallback) {
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format.get());
    if (!simple) return fallback;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    std::string converted = ConvertPattern(pattern);
    return converted.empty() ? fallback : converted;
}

// Only the language is compared, so a known language with an unusual region still counts as having
// data.
bool HasData(const icu::Locale& locale) {
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    return std::any_of(available, available + count, [&](const icu::Locale& each) {
        return std::strcmp(each.getLanguage(), locale.getLanguage()) == 0;
    });
}

}  // namespace

Culture Culture::FromLocale(std::string_view localeName) {
    Culture culture;
    // The name is set before any early return, so the caller finds the name it asked for even on
    // an otherwise invariant culture.
    culture.name = localeName;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(std::string(localeName), status);
    if (U_FAILURE(status)) {
        // ICU calls do nothing when they are handed a failed status, so it is cleared before it is
        // used again. The constructor takes the underscore form, such as "pt_BR".
        status = U_ZERO_ERROR;
        locale = icu::Locale(std::string(localeName).c_str());
    }
    // The date formats of a malformed locale crash rather than fail; the data of an unknown one would be that of
    // whatever locale the machine runs in.
    if (localeName.empty() || locale.isBogus() || !HasData(locale)) return culture;
    const icu::DecimalFormatSymbols numbers(locale, status);
    // Nothing but the name has been changed at this point, so the result is still wholly
    // invariant.
    if (U_FAILURE(status)) return culture;
    culture.decimalSeparator = ToUtf8(numbers.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    culture.groupSeparator = ToUtf8(numbers.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    culture.negativeSign = ToUtf8(numbers.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));

    status = U_ZERO_ERROR;
    const icu::DateFormatSymbols dates(locale, status);
    // A failure here leaves the invariant names and designators, but the patterns below are still
    // tried.
    if (U_SUCCESS(status)) {
        using Symbols = icu::DateFormatSymbols;
        int32_t count = 0;
        // The arrays belong to `dates`, and each call puts the length of its own array in `count`,
        // so every copy follows its call directly.
        const icu::UnicodeString* names = dates.getMonths(count, Symbols::FORMAT, Symbols::WIDE);
        CopyNames(culture.monthNames, names, count, 0);
        names = dates.getMonths(count, Symbols::FORMAT, Symbols::ABBREVIATED);
        CopyNames(culture.abbreviatedMonthNames, names, count, 0);
        // Weekdays count from 1, Sunday.
        names = dates.getWeekdays(count, Symbols::FORMAT, Symbols::WIDE);
        CopyNames(culture.dayNames, names, count, 1);
        names = dates.getWeekdays(count, Symbols::FORMAT, Symbols::ABBREVIATED);
        CopyNames(culture.abbreviatedDayNames, names, count, 1);
        names = dates.getAmPmStrings(count);
        if (count >= 2) {
            culture.amDesignator = ToUtf8(names[0]);
            culture.pmDesignator = ToUtf8(names[1]);
        }
    }

    using Style = icu::DateFormat::EStyle;
    // The factory functions hand over a new object, which the pointer owns until `LocalePattern`
    // has read it.
    const auto date = [&](Style style) {
        return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(style, locale));
    };
    const auto time = [&](Style style) {
        return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createTimeInstance(style, locale));
    };
    // The value already in the culture is passed as the fallback, so a style that fails leaves its
    // field unchanged.
    culture.shortDatePattern = LocalePattern(date(icu::DateFormat::kShort), culture.shortDatePattern);
    culture.longDatePattern = LocalePattern(date(icu::DateFormat::kFull), culture.longDatePattern);
    culture.shortTimePattern = LocalePattern(time(icu::DateFormat::kShort), culture.shortTimePattern);
    // The medium style has seconds but no time zone; the longer styles add a zone, for which
    // `ConvertPattern` has no letter.
    culture.longTimePattern = LocalePattern(time(icu::DateFormat::kMedium), culture.longTimePattern);
    return culture;
}

}  // namespace Engine
