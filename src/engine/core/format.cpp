/*
 * Writes numbers, dates and composite messages as text in a given culture, and reads numbers and
 * booleans back. Apart from the D and X integer forms, a finite number first becomes a Decimal,
 * which a letter format or a picture then rounds and lays out, so all of these round alike.
 * FormatText parses the placeholders and hands each argument to the date or number functions. The
 * parsers go the other way and rewrite the culture's sign and point into the plain form that
 * from_chars reads. A malformed format throws FormatError, while unreadable input to a parser
 * gives an empty optional.
 */
#include "engine/core/format.h"

#include <charconv>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/maths.h"
#include "engine/core/text.h"

namespace Engine {

namespace {

/// A number as decimal digits, worth 0.digits × 10^scale. It has no trailing zeros; without digits it is zero.
struct Decimal {
    // 123.45 is "12345" with scale 3, and 0.05 is "5" with scale -1. The first digit is never a
    // zero, so the scale alone tells how large the number is.
    std::string digits;
    int scale = 0;
    bool negative = false;
};

// The usual digits hide binary noise, so 0.1 prints as 0.1. The round-trip digits are enough to
// tell any two values of the type apart, and show 0.1 as 0.10000000000000001.
constexpr int doubleDigits = 15;
constexpr int doubleRoundTripDigits = 17;
constexpr int floatDigits = 7;
constexpr int floatRoundTripDigits = 9;
constexpr int defaultDecimals = 2;
constexpr int maximumPrecision = 99;

void StripTrailingZeros(Decimal& number) {
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    // Resets the scale and the sign too, so zero has one form and never prints a minus.
    if (number.digits.empty()) number = {};
}

/// Keeps the first `position` digits, rounding the rest away from zero; a negative position leaves zero.
void Round(Decimal& number, int position) {
    // The first dropped place lies above the first digit, so what is left is less than half a
    // unit: 0.04 to no decimals has scale -1 and becomes zero.
    if (position < 0) {
        number = {};
        return;
    }
    if (position >= std::ssize(number.digits)) return;
    // One digit decides, which is right only because the digits are taken as exact. Position 0 is
    // allowed: 0.6 to no decimals has no digit left to keep but still rounds up to 1.
    const bool up = number.digits[static_cast<std::size_t>(position)] >= '5';
    number.digits.resize(static_cast<std::size_t>(position));
    // Nines that would carry are dropped, since they would turn into trailing zeros. 996 to two
    // digits loses both nines, becomes "1" and moves from scale 3 to 4, which is 1000.
    if (up) {
        while (!number.digits.empty() && number.digits.back() == '9') number.digits.pop_back();
        if (number.digits.empty()) {
            number.digits = "1";
            ++number.scale;
        } else {
            ++number.digits.back();
        }
    }
    StripTrailingZeros(number);
}

/// The digits and decimal exponent of the text `to_chars` writes in scientific form.
void ReadScientific(std::string_view text, std::string& digits, int& exponent) {
    const std::size_t e = text.find('e');
    digits.clear();
    for (const char c : text.substr(0, e)) {
        if (c != '.') digits += c;
    }
    // `from_chars` takes a minus but no plus, so a plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
}

/// The finite value to `significant` digits, its exact half rounded away from zero (unlike `printf`, which rounds
/// it to even, and then only on the binary value).
Decimal ToDecimal(double value, int significant) {
    Decimal number;
    const double magnitude = std::fabs(value);
    // Negative zero leaves here as well, without a sign.
    if (magnitude == 0) return number;
    number.negative = value < 0;

    // Two guard digits settle the rounding, except when they read "50", which may stand for anything from 49.5 to
    // 50.5; then the exact expansion, which never needs more than 767 digits, decides.
    std::array<char, 800> buffer;
    // The precision counts digits after the point, so this gives `significant` + 2 digits in all.
    auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific,
                                 significant + 1);
    int exponent = 0;
    ReadScientific(std::string_view(buffer.data(), written.ptr), number.digits, exponent);
    // Any other pair is already on the right side of the half: "49" stands for at most 49.5 and
    // "51" for at least 50.5.
    if (number.digits.compare(static_cast<std::size_t>(significant), 2, "50") == 0) {
        written =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific, 770);
        ReadScientific(std::string_view(buffer.data(), written.ptr), number.digits, exponent);
    }
    // Scientific form has one digit before the point and Decimal has none, hence the one more.
    number.scale = exponent + 1;
    Round(number, significant);
    return number;
}

// 1200 becomes "12" with scale 4. The scale must be taken before the zeros are stripped, or the
// number would shrink to 12.
Decimal ToDecimal(std::uint64_t magnitude, bool negative) {
    Decimal number;
    number.digits = std::to_string(magnitude);
    number.scale = static_cast<int>(number.digits.size());
    number.negative = negative;
    StripTrailingZeros(number);
    return number;
}

std::uint64_t Magnitude(std::int64_t value) {
    // Negated as unsigned, because the lowest value has no positive counterpart in 64 signed bits
    // and negating it there would overflow.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Places outside the stored digits read as '0'. Callers rely on this for stripped trailing zeros
// and, with a negative index, for the zeros between the point and the first digit.
char DigitAt(const Decimal& number, int index) {
    return index >= 0 && index < std::ssize(number.digits) ? number.digits[static_cast<std::size_t>(index)] : '0';
}

void AppendSign(std::string& text, const Decimal& number, const Culture& culture) {
    // A number that was rounded to zero shows no sign, so -0.001 with two decimals is 0.00.
    // Callers must therefore round first.
    if (number.negative && !number.digits.empty()) text += culture.negativeSign;
}

// 1234.5 with two decimals and grouping has scale 4: the separator goes in where three digits
// remain, at index 1, and the missing second decimal is filled with a zero, giving 1,234.50.
void AppendFixed(std::string& text, Decimal number, int decimals, bool grouped, const Culture& culture) {
    Round(number, number.scale + decimals);
    AppendSign(text, number, culture);
    if (number.scale <= 0) text += '0';
    for (int index = 0; index < number.scale; ++index) {
        if (grouped && index > 0 && (number.scale - index) % 3 == 0) text += culture.groupSeparator;
        text += DigitAt(number, index);
    }
    if (decimals > 0) text += culture.decimalSeparator;
    // For 0.05 the scale is -1, so the indices are -1 and 0 and give "05".
    for (int index = 0; index < decimals; ++index) text += DigitAt(number, number.scale + index);
}

void AppendExponent(std::string& text, int exponent, char letter, int minimumDigits, const Culture& culture) {
    text += letter;
    text += exponent < 0 ? culture.negativeSign : std::string("+");
    const std::string digits = std::to_string(std::abs(exponent));
    // The minimum only pads; a longer exponent is written whole.
    text.append(static_cast<std::size_t>(std::max(0, minimumDigits - static_cast<int>(digits.size()))), '0');
    text += digits;
}

// One digit stands before the point, so `decimals` + 1 are kept and the exponent is the scale less
// one: 1234.5 with two decimals is 1.23E+003. Zero has no first digit to place and gets exponent
// 0.
void AppendScientific(std::string& text, Decimal number, int decimals, char letter, const Culture& culture) {
    Round(number, decimals + 1);
    AppendSign(text, number, culture);
    text += DigitAt(number, 0);
    if (decimals > 0) text += culture.decimalSeparator;
    for (int index = 1; index <= decimals; ++index) text += DigitAt(number, index);
    AppendExponent(text, number.digits.empty() ? 0 : number.scale - 1, letter, 3, culture);
}

void AppendGeneral(std::string& text, Decimal number, int precision, char letter, const Culture& culture) {
    Round(number, precision);
    AppendSign(text, number, culture);
    const int size = static_cast<int>(number.digits.size());
    // Tested after rounding, which can raise the scale. 0.0001 has scale -3 and stays plain, while
    // 0.00001 has scale -4 and becomes 1E-05. At the upper end, a number with more integer digits
    // than the precision gets an exponent.
    const bool scientific = number.scale > precision || number.scale < -3;
    const int point = scientific ? 1 : number.scale;
    if (point <= 0) text += '0';
    for (int index = 0; index < point; ++index) text += DigitAt(number, index);
    // The point is written only if digits remain beyond it, so 5 stays "5". For a negative scale
    // the gap is filled with zeros first: 0.05 has point -1 and gets one.
    if (size > point) {
        text += culture.decimalSeparator;
        text.append(static_cast<std::size_t>(std::max(0, -point)), '0');
        for (int index = std::max(0, point); index < size; ++index) text += DigitAt(number, index);
    }
    if (scientific) AppendExponent(text, number.scale - 1, letter, 2, culture);
}

/// Skips the literal text that starts at `index` in a picture (a quoted run or an escaped character), and gives it.
std::string_view TakeLiteral(std::string_view picture, std::size_t& index) {
    // On return `index` is on the last character used, the escaped one or the closing quote,
    // because the callers' loops step past it themselves.
    const char quote = picture[index];
    if (quote == '\\') {
        if (index + 1 >= picture.size()) throw FormatError("The format ends with a lone backslash");
        return picture.substr(++index, 1);
    }
    const std::size_t end = picture.find(quote, index + 1);
    if (end == std::string_view::npos) throw FormatError("The format has an unterminated quote");
    const std::string_view literal = picture.substr(index + 1, end - index - 1);
    index = end;
    return literal;
}

bool IsQuoteOrEscape(char c) {
    return c == '\'' || c == '"' || c == '\\';
}

/// Fills a picture of `0`, `#`, `.`, `,` and `%`. Runs of digits beyond the picture's go where its first digit is;
/// commas between digits group them, commas just before the point divide by a thousand each.
std::string FormatPicture(Decimal number, std::string_view picture, const Culture& culture) {
    // The first pass only measures the picture. Positions are counts of digit placeholders seen so
    // far, so "#,##0.00" gives six digits, the point at 4, a comma at 1, the first zero at 3 and
    // the last at 6.
    constexpr int none = INT_MAX;
    int digitCount = 0, decimalPosition = -1, firstZero = none, lastZero = 0, scaleAdjust = 0;
    int commaPosition = -1, commaCount = 0;
    bool grouped = false;
    for (std::size_t index = 0; index < picture.size(); ++index) {
        switch (picture[index]) {
            case '#': ++digitCount; break;
            case '0':
                // The first zero is noted before the count goes up and the last one after it, so
                // the two enclose the places that must show.
                if (firstZero == none) firstZero = digitCount;
                lastZero = ++digitCount;
                break;
            case '.':
                if (decimalPosition < 0) decimalPosition = digitCount;
                break;
            case ',':
                // Commas before any placeholder or after the point have no effect.
                if (digitCount == 0 || decimalPosition >= 0) break;
                // Adjacent commas form one run. A comma at a new place shows that the earlier run
                // stood between digits, so that one groups.
                if (commaPosition == digitCount) {
                    ++commaCount;
                    break;
                }
                grouped = grouped || commaPosition >= 0;
                commaPosition = digitCount;
                commaCount = 1;
                break;
            // Two places up is a multiplication by 100, done on the scale and so without loss.
            case '%': scaleAdjust += 2; break;
            default:
                // Quoted text is skipped here too, or a '0' or '#' inside it would count as a
                // placeholder.
                if (IsQuoteOrEscape(picture[index])) TakeLiteral(picture, index);
                break;
        }
    }
    if (decimalPosition < 0) decimalPosition = digitCount;
    // The last run of commas touches the point, or the end if there is none. "#,##0,," both groups
    // and divides by a million: 1234567890 prints as 1,235.
    if (commaPosition == decimalPosition) {
        scaleAdjust -= 3 * commaCount;
    } else if (commaPosition >= 0) {
        grouped = true;
    }

    // Zero keeps scale 0; a shifted scale would make it look as if it had integer digits.
    if (!number.digits.empty()) number.scale += scaleAdjust;
    // Rounded after the shift, to as many decimals as the picture has places after its point.
    Round(number, number.scale + digitCount - decimalPosition);

    // Counted from the point: the integer digits that must show, and (negated) the fraction digits that must.
    const int shownInteger = firstZero < decimalPosition ? decimalPosition - firstZero : 0;
    // For "0.0#" this is -1: the first decimal, at position 0, must show, and the second, at -1,
    // may be left out.
    const int shownFraction = lastZero > decimalPosition ? decimalPosition - lastZero : 0;
    // `position` is the place about to be written: 1 is the units, 0 the first decimal.
    // `extraDigits` is positive when the number has more integer digits than the picture and
    // negative when leading placeholders have no digit to take.
    int position = std::max(number.scale, decimalPosition);
    int extraDigits = number.scale - decimalPosition;
    std::size_t next = 0;
    bool pointWritten = false;

    std::string text;
    AppendSign(text, number, culture);
    const auto append = [&](char digit) {
        text += digit;
        // Called before `position` goes down, so a separator follows the digits at places 4, 7 and
        // so on.
        if (grouped && position > 1 && (position - 1) % 3 == 0) text += culture.groupSeparator;
    };
    // A null character means that the digits have run out, unlike '0', which is a real digit.
    const auto takeDigit = [&]() -> char { return next < number.digits.size() ? number.digits[next++] : 0; };
    for (std::size_t index = 0; index < picture.size(); ++index) {
        const char c = picture[index];
        // Also done at a point, for pictures such as ".00" that have no placeholder before it.
        // Literal text ahead of the first placeholder stays in front of these digits.
        if (extraDigits > 0 && (c == '#' || c == '0' || c == '.')) {
            for (; extraDigits > 0; --extraDigits, --position) {
                const char digit = takeDigit();
                append(digit ? digit : '0');
            }
        }
        switch (c) {
            case '#':
            case '0': {
                char digit = 0;
                // A placeholder ahead of the first digit shows a zero only from the picture's
                // first '0' on, so 7 in "000" is 007 and in "##0" is 7. The zeros after the point
                // in 0.05 come from here too.
                if (extraDigits < 0) {
                    ++extraDigits;
                    if (position <= shownInteger) digit = '0';
                } else {
                    digit = takeDigit();
                    if (!digit && position > shownFraction) digit = '0';
                }
                if (digit) append(digit);
                --position;
                break;
            }
            case '.':
                // Only the first point counts. It is left out when no decimals follow, so 5 in
                // "0.##" prints as "5".
                if (position != 0 || pointWritten) break;
                if (shownFraction < 0 || (decimalPosition < digitCount && next < number.digits.size())) {
                    text += culture.decimalSeparator;
                    pointWritten = true;
                }
                break;
            case ',': break;
            default:
                if (IsQuoteOrEscape(c)) {
                    text += TakeLiteral(picture, index);
                } else {
                    text += c;
                }
                break;
        }
    }
    return text;
}

/// A letter and an optional precision, such as "N0"; none for a picture.
struct Standard {
    char letter;
    // -1 means that none was given, which differs from a precision of 0.
    int precision = -1;
};

std::optional<Standard> ParseStandard(std::string_view format) {
    // The cast matters: `isalpha` is undefined for a negative `char`, as bytes beyond ASCII can
    // be.
    if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0]))) return std::nullopt;
    Standard standard{format[0]};
    if (format.size() == 1) return standard;
    const auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), standard.precision);
    // Anything but digits after the letter makes the whole text a picture. The sign test is needed
    // because `from_chars` would accept "N-1".
    if (end != format.data() + format.size() || format[1] == '-' || format[1] == '+') return std::nullopt;
    // A number too long for `int` is consumed whole, so it passes the test above and is caught
    // here by its error.
    if (error != std::errc() || standard.precision > maximumPrecision) {
        throw FormatError(fmt::format("The precision of \"{}\" is out of range", format));
    }
    return standard;
}

[[noreturn]] void ThrowUnknown(std::string_view format) {
    throw FormatError(fmt::format("\"{}\" is not a number format", format));
}

/// The letters that a fractional and an integral number share.
std::string FormatStandard(const Decimal& number, Standard standard, int generalPrecision, std::string_view format,
                           const Culture& culture) {
    const int decimals = standard.precision >= 0 ? standard.precision : defaultDecimals;
    std::string text;
    switch (std::toupper(static_cast<unsigned char>(standard.letter))) {
        case 'F': AppendFixed(text, number, decimals, false, culture); break;
        case 'N': AppendFixed(text, number, decimals, true, culture); break;
        case 'P': {
            Decimal percent = number;
            // Percent moves the scale by two: 0.125 with "P1" is 12.5 %. Zero is left alone, since
            // at scale 2 it would print two integer zeros.
            if (!percent.digits.empty()) percent.scale += 2;
            AppendFixed(text, percent, decimals, true, culture);
            text += " %";
            break;
        }
        case 'E':
            AppendScientific(text, number, standard.precision >= 0 ? standard.precision : 6, standard.letter, culture);
            break;
        case 'G':
            // "G0" counts as no precision, so it uses the general one.
            AppendGeneral(text, number, standard.precision > 0 ? standard.precision : generalPrecision,
                          standard.letter == 'g' ? 'e' : 'E', culture);
            break;
        default: ThrowUnknown(format);
    }
    return text;
}

/// A fractional number, whose digits are first rounded to the type's precision: `precise` digits for "G" and "E"
/// when they ask for more than `usual`, else `usual`.
std::string FormatReal(double value, std::string_view format, const Culture& culture, int usual, int precise) {
    const std::optional<Standard> standard = ParseStandard(format);
    if (standard) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(standard->letter)));
        // Checked before NaN and infinity, so that a wrong letter throws whatever the value.
        if (std::string_view("FNPEG").find(letter) == std::string_view::npos) ThrowUnknown(format);
    }
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? culture.negativeSign + "Infinity" : "Infinity";

    int significant = usual;
    if (standard) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(standard->letter)));
        // "E" shows one digit more than its precision, so it needs the longer form already when
        // the precision equals `usual`.
        if ((letter == 'G' && standard->precision > usual) || (letter == 'E' && standard->precision >= usual)) {
            significant = precise;
        }
    }
    // Layout rounds a second time, on these digits. 1.005 is stored slightly below that value, but
    // at 15 digits it is 1.005 again, so "F2" gives 1.01.
    const Decimal number = ToDecimal(value, significant);
    if (format.empty()) return FormatStandard(number, {'G'}, usual, format, culture);
    if (!standard) return FormatPicture(number, format, culture);
    return FormatStandard(number, *standard, usual, format, culture);
}

std::string FormatInteger(std::int64_t value, std::string_view format, const Culture& culture) {
    const std::optional<Standard> standard = ParseStandard(format);
    const Decimal number = ToDecimal(Magnitude(value), value < 0);
    // 19 digits hold any signed 64-bit value, so the empty format never rounds or needs an
    // exponent.
    if (!standard)
        return format.empty() ? FormatStandard(number, {'G'}, 19, format, culture)
                              : FormatPicture(number, format, culture);

    const auto pad = [&](std::string digits) {
        // The width counts digits without the sign: -5 with "D3" is -005.
        const auto width = static_cast<std::size_t>(std::max(0, standard->precision));
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        return digits;
    };
    switch (standard->letter) {
        case 'D':
        case 'd': return (value < 0 ? culture.negativeSign : std::string()) + pad(std::to_string(Magnitude(value)));
        case 'X':
        case 'x': {
            // A negative value is written as its 64-bit two's complement, so -1 is sixteen f's.
            std::string digits = fmt::format("{:x}", static_cast<std::uint64_t>(value));
            if (standard->letter == 'X') digits = ToUpperAscii(digits);
            return pad(std::move(digits));
        }
        default:
            // An integer is exact, so its general form never needs an exponent.
            return FormatStandard(number, *standard, std::max(1, number.scale), format, culture);
    }
}

}  // namespace

const Culture& Culture::Invariant() {
    // Built on first use and shared from then on, so the reference stays good for callers to keep.
    static const Culture invariant;
    return invariant;
}

std::string FormatNumber(double value, std::string_view format, const Culture& culture) {
    return FormatReal(value, format, culture, doubleDigits, doubleRoundTripDigits);
}

std::string FormatNumber(float value, std::string_view format, const Culture& culture) {
    // The float is widened exactly, and its own digit counts then remove the noise: 0.1f is about
    // 0.10000000149 as a double but prints as 0.1.
    return FormatReal(value, format, culture, floatDigits, floatRoundTripDigits);
}

std::string FormatNumber(std::int64_t value, std::string_view format, const Culture& culture) {
    return FormatInteger(value, format, culture);
}

namespace {

struct CalendarTime {
    int year;
    int month;    ///< From 1.
    int day;      ///< From 1.
    int weekday;  ///< From 0, Sunday.
    int hour, minute, second;
    std::int64_t ticks;  ///< Within the second.
};

CalendarTime Split(DateTime time) {
    using namespace std::chrono;
    // `floor` rather than a cast, which would round towards zero: one tick before 1970 must fall
    // on 31 December 1969 at 23:59:59, with a time of day that is not negative.
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const auto inDay = time - day;
    const auto inSecond = inDay % seconds(1);
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(weekday(day).c_encoding()),
            static_cast<int>(duration_cast<hours>(inDay).count()),
            static_cast<int>(duration_cast<minutes>(inDay).count() % 60),
            static_cast<int>(duration_cast<seconds>(inDay).count() % 60),
            duration_cast<Duration>(inSecond).count()};
}

void AppendPadded(std::string& text, std::int64_t value, int width) {
    // The width is a minimum, so longer numbers are not cut.
    text += fmt::format("{:0{}}", value, width);
}

// The view returned for 'g' and 'G' points into `joined`, so the caller must keep that string
// alive and unchanged while it reads the pattern.
std::string_view StandardDatePattern(char letter, const Culture& culture, std::string& joined) {
    switch (letter) {
        case 'd': return culture.shortDatePattern;
        case 'D': return culture.longDatePattern;
        case 't': return culture.shortTimePattern;
        case 'T': return culture.longTimePattern;
        case 'g': return joined = culture.shortDatePattern + ' ' + culture.shortTimePattern;
        case 'G': return joined = culture.shortDatePattern + ' ' + culture.longTimePattern;
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
        default: throw FormatError(fmt::format("\"{}\" is not a date format", letter));
    }
}

}  // namespace

std::string FormatDate(DateTime time, std::string_view pattern, const Culture& culture) {
    std::string joined;
    // A single character is always a standard letter. To get one custom letter alone, put '%'
    // before it: "%d" is the day without padding.
    if (pattern.size() <= 1) pattern = StandardDatePattern(pattern.empty() ? 'G' : pattern[0], culture, joined);

    const CalendarTime at = Split(time);
    std::string text;
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const char c = pattern[index];
        // A run of the same letter is one field, and its length picks the form: "M" is 3, "MM" is
        // 03, and longer runs give names.
        int run = 1;
        while (index + run < pattern.size() && pattern[index + run] == c) ++run;
        const std::size_t last = index + static_cast<std::size_t>(run) - 1;
        switch (c) {
            case 'y':
                if (run <= 2) {
                    AppendPadded(text, std::abs(at.year) % 100, run);
                } else {
                    AppendPadded(text, at.year, run);
                }
                break;
            case 'M':
                if (run <= 2) AppendPadded(text, at.month, run);
                if (run == 3) text += culture.abbreviatedMonthNames[static_cast<std::size_t>(at.month - 1)];
                if (run >= 4) text += culture.monthNames[static_cast<std::size_t>(at.month - 1)];
                break;
            case 'd':
                if (run <= 2) AppendPadded(text, at.day, run);
                // The weekday counts from Sunday, so the first entry of the day names is read for
                // Sunday.
                if (run == 3) text += culture.abbreviatedDayNames[static_cast<std::size_t>(at.weekday)];
                if (run >= 4) text += culture.dayNames[static_cast<std::size_t>(at.weekday)];
                break;
            case 'H': AppendPadded(text, at.hour, std::min(run, 2)); break;
            // Midnight and noon both read 12, and 13 reads 1.
            case 'h': AppendPadded(text, at.hour % 12 == 0 ? 12 : at.hour % 12, std::min(run, 2)); break;
            case 'm': AppendPadded(text, at.minute, std::min(run, 2)); break;
            case 's': AppendPadded(text, at.second, std::min(run, 2)); break;
            case 'f': {
                if (run > 7) throw FormatError("A date format has more than seven digits of a second");
                std::int64_t divisor = 1;
                // Cuts rather than rounds: with 1,234,567 ticks, "fff" divides by 10,000 and gives
                // 123. Rounding up could show a second that has not been reached.
                for (int digit = run; digit < 7; ++digit) divisor *= 10;
                AppendPadded(text, at.ticks / divisor, run);
                break;
            }
            case 't': {
                const std::string& designator = at.hour < 12 ? culture.amDesignator : culture.pmDesignator;
                text += run == 1 ? FirstCodePoints(designator, 1) : std::string_view(designator);
                break;
            }
            case '%': break;
            default:
                if (IsQuoteOrEscape(c)) {
                    text += TakeLiteral(pattern, index);
                    // `TakeLiteral` has already moved `index`, so it must not be set to `last`,
                    // which was counted for a run of quotes.
                    continue;
                }
                text.append(static_cast<std::size_t>(run), c);
                break;
        }
        index = last;
    }
    return text;
}

namespace {

std::string FormatArgumentText(const FormatArgument& argument, std::string_view format, const Culture& culture) {
    return std::visit(
        [&](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // Text ignores the format after the colon.
            if constexpr (std::is_same_v<T, std::string_view>) {
                return std::string(value);
            } else if constexpr (std::is_same_v<T, DateTime>) {
                return FormatDate(value, format, culture);
            } else {
                return FormatNumber(value, format, culture);
            }
        },
        argument.value);
}

[[noreturn]] void ThrowBadPlaceholder(std::string_view pattern) {
    throw FormatError(fmt::format("\"{}\" has a malformed placeholder", pattern));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string FormatText(std::string_view pattern, std::span<const FormatArgument> arguments, const Culture& culture) {
    // Also the limit for argument numbers. It is tested after each digit, so the sum stops long
    // before `int` could overflow.
    constexpr int maximumWidth = 1'000'000;
    std::string text;
    std::size_t index = 0;
    const auto skipBlanks = [&] {
        while (index < pattern.size() && pattern[index] == ' ') ++index;
    };
    const auto readNumber = [&] {
        if (index >= pattern.size() || !IsDigit(pattern[index])) ThrowBadPlaceholder(pattern);
        int number = 0;
        for (; index < pattern.size() && IsDigit(pattern[index]); ++index) {
            number = number * 10 + (pattern[index] - '0');
            if (number > maximumWidth) ThrowBadPlaceholder(pattern);
        }
        return number;
    };
    while (index < pattern.size()) {
        const char c = pattern[index++];
        // A lone closing brace is an error; only a doubled one stands for itself.
        if (c == '}') {
            if (index >= pattern.size() || pattern[index] != '}') ThrowBadPlaceholder(pattern);
            text += '}';
            ++index;
            continue;
        }
        if (c != '{') {
            text += c;
            continue;
        }
        if (index < pattern.size() && pattern[index] == '{') {
            text += '{';
            ++index;
            continue;
        }

        // No blanks are allowed before the number, but they may follow it and surround the width.
        const int argument = readNumber();
        if (argument >= std::ssize(arguments)) {
            throw FormatError(fmt::format("\"{}\" has no argument {}", pattern, argument));
        }
        skipBlanks();
        int width = 0;
        if (index < pattern.size() && pattern[index] == ',') {
            ++index;
            skipBlanks();
            const bool left = index < pattern.size() && pattern[index] == '-';
            index += left;
            // The sign carries the side: a positive width pads on the left, a negative one on the
            // right.
            width = readNumber() * (left ? -1 : 1);
            skipBlanks();
        }
        std::string_view format;
        if (index < pattern.size() && pattern[index] == ':') {
            // The format runs to the next brace, so it cannot contain one, not even quoted or
            // doubled.
            const std::size_t end = pattern.find_first_of("{}", ++index);
            if (end == std::string_view::npos || pattern[end] == '{') ThrowBadPlaceholder(pattern);
            format = pattern.substr(index, end - index);
            index = end;
        }
        if (index >= pattern.size() || pattern[index] != '}') ThrowBadPlaceholder(pattern);
        ++index;

        const std::string value = FormatArgumentText(arguments[static_cast<std::size_t>(argument)], format, culture);
        // Counted in code points, not bytes, so accented letters still line up. With "{0,8:N1}",
        // 1234.5 becomes the seven characters 1,234.5 and gets one blank; a longer value is kept
        // whole.
        const auto padding = static_cast<std::size_t>(std::max(0, std::abs(width) - CountCodePoints(value)));
        if (width > 0) text.append(padding, ' ');
        text += value;
        if (width < 0) text.append(padding, ' ');
    }
    return text;
}

std::string FormatText(std::string_view pattern, std::initializer_list<FormatArgument> arguments,
                       const Culture& culture) {
    return FormatText(pattern, std::span(arguments.begin(), arguments.size()), culture);
}

namespace {

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    // An empty prefix counts as not found; otherwise a culture with an empty negative sign would
    // make every number negative.
    if (prefix.empty() || !text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

/// Takes a sign off the front; true for a negative one.
bool TakeSign(std::string_view& text, std::string_view negativeSign) {
    if (TakePrefix(text, negativeSign) || TakePrefix(text, "-")) return true;
    TakePrefix(text, "+");
    return false;
}

// Returns the count so that callers can tell no digits from a zero.
std::size_t TakeDigits(std::string_view& text, std::string& into) {
    std::size_t count = 0;
    while (count < text.size() && IsDigit(text[count])) ++count;
    into.append(text.substr(0, count));
    text.remove_prefix(count);
    return count;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text, const Culture& culture) {
    text = Trim(text);
    // Rewritten in the one form that `from_chars` reads, whatever the culture.
    std::string plain;
    if (TakeSign(text, culture.negativeSign)) plain += '-';
    const std::size_t integerDigits = TakeDigits(text, plain);
    std::size_t fractionDigits = 0;
    if (TakePrefix(text, culture.decimalSeparator)) {
        plain += '.';
        fractionDigits = TakeDigits(text, plain);
    }
    // One side of the point is enough, so ".5" and "5." are read, but a lone point is not.
    if (integerDigits + fractionDigits == 0) return std::nullopt;
    if (!text.empty() && (text[0] == 'e' || text[0] == 'E')) {
        text.remove_prefix(1);
        plain += 'e';
        if (TakeSign(text, culture.negativeSign)) plain += '-';
        if (TakeDigits(text, plain) == 0) return std::nullopt;
    }
    // Whatever is left makes the text invalid, group separators included.
    if (!text.empty()) return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero, too large is not finite: the first significant digit's place tells which.
        const std::size_t e = std::min(plain.find('e'), plain.size());
        const std::size_t point = std::min(plain.find('.'), e);
        const std::size_t first = plain.find_first_of("123456789");
        std::int64_t exponent = 0;
        if (e < plain.size() &&
            std::from_chars(plain.data() + e + 1, plain.data() + plain.size(), exponent).ec != std::errc()) {
            // The exponent itself does not fit 64 bits, so a huge one of the same sign replaces
            // it.
            exponent = plain[e + 1] == '-' ? -1'000'000'000'000 : 1'000'000'000'000;
        }
        // "1e-400" has its point at 1 and first digit at 0, so the sum is -399 and the result
        // zero; "1e400" gives 401 and is refused. A minus shifts both places alike, and the zero
        // keeps its sign.
        const auto place = static_cast<std::int64_t>(point) - static_cast<std::int64_t>(first);
        if (exponent + place > 0) return std::nullopt;
        return plain[0] == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    text = Trim(text);
    std::string plain;
    if (TakeSign(text, "-")) plain += '-';
    // Only a sign and digits are accepted: no point, exponent or group separator. A value beyond
    // 64 bits fails below.
    if (TakeDigits(text, plain) == 0 || !text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text) {
    const std::optional<std::int64_t> value = ParseInt64(text);
    // Read as 64 bits first, so that a value outside `int` is refused instead of wrapping.
    if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace Engine
