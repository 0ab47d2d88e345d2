/*
 * Stores booleans as integers and doubles as text, and reads them back. `SetDouble` writes what
 * `FormatDouble` makes; `GetDouble` passes the stored text to `ParseDouble`, which peels off white
 * space, currency signs and the number's sign layer by layer, lets `TakeBody` copy the bare number
 * and converts that with `from_chars`. Writer and reader must stay in step, since values already
 * stored are read by the same rules.
 */
#include "data/preferences/preference_store_helper.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/preferences.h"
#include "engine/scene/application.h"

namespace Kelvane::Helper {

namespace {

constexpr std::string_view currencySign = "\u00A4";

Engine::Preferences& Store() {
    return Engine::App().Service<Engine::Preferences>();
}

bool IsWhite(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

/// The digits, point and exponent of a number without sign, group separators or anything else, or false. Group
/// separators may stand only before the point; the exponent is "E" or "e", a sign and at least one digit.
bool TakeBody(std::string_view text, std::string& spare, std::array<char, 64>& buffer, std::string_view& body) {
    char* out = buffer.data();
    // Each character is copied at most once, so a buffer as long as the text is enough. `body`
    // points into `buffer` or `spare`, so the caller must keep both while it uses the result.
    const bool fits = text.size() <= buffer.size();
    if (!fits) {
        spare.resize(text.size());
        out = spare.data();
    }
    char* const start = out;
    std::size_t index = 0;
    int digits = 0;
    for (; index < text.size() && (IsDigit(text[index]) || text[index] == ','); ++index) {
        // Commas are dropped wherever they stand before the point: "1,234.5" becomes "1234.5" and
        // "1,2" becomes "12".
        if (text[index] == ',') continue;
        *out++ = text[index];
        ++digits;
    }
    if (index < text.size() && text[index] == '.') {
        *out++ = text[index++];
        for (; index < text.size() && IsDigit(text[index]); ++index, ++digits) *out++ = text[index];
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, while "." alone fails.
    if (digits == 0) return false;
    if (index < text.size() && (text[index] == 'e' || text[index] == 'E')) {
        *out++ = text[index++];
        if (index < text.size() && (text[index] == '+' || text[index] == '-')) *out++ = text[index++];
        int exponentDigits = 0;
        for (; index < text.size() && IsDigit(text[index]); ++index, ++exponentDigits) *out++ = text[index];
        if (exponentDigits == 0) return false;
    }
    // Anything left over fails the whole text: "0x10" stops at the "x".
    if (index != text.size()) return false;
    body = std::string_view(start, static_cast<std::size_t>(out - start));
    return true;
}

}  // namespace

bool PreferenceStoreHelper::GetBoolean(std::string_view key, bool defaultValue) {
    const Engine::Preferences& store = Store();
    // `HasKey` tells a stored 0, which is false, from an absent key, which gives the default.
    return store.HasKey(key) ? store.GetInt(key, 0) != 0 : defaultValue;
}

void PreferenceStoreHelper::SetBoolean(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

double PreferenceStoreHelper::GetDouble(std::string_view key, double defaultValue) {
    // A default that cannot be the text of any entry tells an absent key, or one of another kind, without a copy.
    static constexpr char absentMarker = 0;
    constexpr std::string_view absent(&absentMarker, 0);
    // The test below compares addresses, not contents, and so needs the store to hand back the
    // given view itself when it has no text.
    const std::string_view text = Store().GetString(key, absent);
    // The default's written form would be read back: identical, unless it is not finite.
    if (text.data() == absent.data()) return std::isfinite(defaultValue) ? defaultValue : 0;
    const std::optional<double> value = ParseDouble(text);
    if (!value) return defaultValue;
    return std::isfinite(*value) ? *value : 0;
}

void PreferenceStoreHelper::SetDouble(std::string_view key, double value) {
    Store().SetString(key, FormatDouble(value));
}

std::string PreferenceStoreHelper::FormatDouble(double value) {
    // Named here because `to_chars` would write "nan" and "inf", which `ParseDouble` does not
    // read.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The general form with 17 digits is that of "G17": trailing zeros dropped, plain from 1E-04 to below 1E+17. Unlike
    // printf, to_chars follows no locale.
    std::array<char, 32> buffer;
    // The longest result has 24 characters: a sign, 17 digits, a point and an exponent such as
    // "e-308". The buffer therefore suffices and `error` is not looked at.
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 17);
    std::string text(buffer.data(), end);
    for (char& character : text) {
        if (character == 'e') character = 'E';
    }
    return text;
}

std::optional<double> PreferenceStoreHelper::ParseDouble(std::string_view text) {
    text = TrimWhite(text);
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();

    bool negative = false, hasSign = false;
    // Takes at most one currency sign off each end. It runs again after each layer, so "¤-5",
    // "-¤5" and "(¤5)" all read as -5.
    auto takeCurrency = [&] {
        if (text.starts_with(currencySign)) text = TrimWhite(text.substr(currencySign.size()));
        if (text.ends_with(currencySign)) text = TrimWhite(text.substr(0, text.size() - currencySign.size()));
    };
    takeCurrency();
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        // Parentheses count as the sign, so in "(-5)" the minus stays in the text and `TakeBody`
        // rejects it.
        negative = hasSign = true;
        text = TrimWhite(text.substr(1, text.size() - 2));
        takeCurrency();
    }
    auto isSign = [](char character) { return character == '+' || character == '-'; };
    if (!hasSign && !text.empty() && isSign(text.front())) {
        negative = text.front() == '-';
        hasSign = true;
        text.remove_prefix(1);
        takeCurrency();
    }
    // "5-" is -5, but "-5-" fails, since only one sign is taken.
    if (!hasSign && !text.empty() && isSign(text.back())) {
        negative = text.back() == '-';
        text.remove_suffix(1);
        takeCurrency();
    }

    std::array<char, 64> buffer;
    std::string spare;
    std::string_view body;
    if (!TakeBody(text, spare, buffer, body)) return std::nullopt;
    double value = 0;
    // `from_chars` accepts no leading plus, which is gone by now, and follows no locale.
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large is infinite; too small is 0.
        const std::size_t exponent = body.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && body.substr(exponent + 1).starts_with('-');
        value = tiny ? 0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc() || end != body.data() + body.size()) {
        return std::nullopt;
    }
    // The sign goes on last, so "-0" reads back as negative zero.
    return negative ? -value : value;
}

}  // namespace Kelvane::Helper
