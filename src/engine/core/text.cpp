/*
 * Handles text as UTF-8 bytes, without regard to locale. Case changes and trimming touch ASCII
 * bytes only, so longer sequences pass through unchanged. Counting and cutting both go through
 * TakeCodePoint, so they agree on what one code point is, malformed bytes included. Trim and
 * FirstCodePoints return views into the caller's text, valid only as long as it is.
 */
#include "engine/core/text.h"

#include <algorithm>

namespace Engine {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

constexpr char32_t replacement = 0xFFFD;

}  // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
    return result;
}

std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), UpperAscii);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Given both ends of both ranges, equal returns false for different lengths instead of reading
    // past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// There is one part more than there are separators: "a,,b" gives "a", "" and "b", and empty text
// gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // When nothing more is found, end is npos and the oversized count is cut to the rest of
        // the text.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) text += separator;
        text += parts[index];
    }
    return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // Empty text matches everywhere, so start would never advance. The search runs over the
    // source, not the result, so replacing "a" with "aa" ends.
    if (from.empty()) return std::string(text);
    std::string result;
    for (std::size_t start = 0;;) {
        const std::size_t found = text.find(from, start);
        result += text.substr(start, found - start);
        if (found == std::string_view::npos) return result;
        result += to;
        start = found + from.size();
    }
}

// The text must not be empty, since its first byte is read at once. Each path removes at least one
// byte, so loops over it end. Malformed input costs a single byte, which lets decoding pick up at
// the next good one: E2 82 41 gives two replacements, then "A".
char32_t TakeCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    // The length of the sequence, and the least value that may be written with that length (shorter forms are
    // malformed).
    std::size_t length = 1;
    char32_t codePoint = lead;
    char32_t least = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards only values past 0x10FFFF, so they
    // are refused along with stray continuation bytes.
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07u, least = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0x80) {
        text.remove_prefix(1);
        return replacement;
    }
    if (text.size() < length) {
        text.remove_prefix(1);
        return replacement;
    }
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0u) != 0x80u) {
            text.remove_prefix(1);
            return replacement;
        }
        // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // E0 80 AF decodes to 0x2F, below 0x800, and ED A0 80 to the surrogate 0xD800; both are
    // refused.
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        text.remove_prefix(1);
        return replacement;
    }
    text.remove_prefix(length);
    return codePoint;
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = replacement;
    const auto byte = [&](char32_t bits) { text += static_cast<char>(bits); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

int CountCodePoints(std::string_view text) {
    int count = 0;
    for (; !text.empty(); ++count) TakeCodePoint(text);
    return count;
}

std::string_view FirstCodePoints(std::string_view text, int count) {
    // Decoding a copy measures how many bytes to keep, so a valid sequence is not cut in half. A
    // count of zero or less gives empty text, and one past the end gives all of it.
    std::string_view rest = text;
    for (; count > 0 && !rest.empty(); --count) TakeCodePoint(rest);
    return text.substr(0, text.size() - rest.size());
}

}  // namespace Engine
