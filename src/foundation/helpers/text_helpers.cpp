/*
 * Converts bytes to and from Base64 through OpenSSL, reworks strings, reads and extends URI
 * queries, and tests the type of boxed numbers. The functions share no state: `AppendQuery`
 * changes its builder, `GetQuery` fills its last argument, and the others return new values.
 * Base64 made from a string is stored as given, so a malformed text shows up only in `ToBytes`.
 */
#include "foundation/helpers/text_helpers.h"

#include <openssl/evp.h>

#include "engine/core/text.h"

namespace Kelvane {

Base64String::Base64String(std::span<const std::uint8_t> bytes) {
    // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8. The
    // encoder also writes a closing zero, which lands on the string's own terminator.
    text.resize(4 * ((bytes.size() + 2) / 3));
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
}

std::vector<std::uint8_t> Base64String::ToBytes() const {
    const auto invalid = [] { return FormatError("The input is not a valid Base-64 string."); };
    if (text.size() % 4 != 0) throw invalid();
    std::size_t padding = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        const bool alphabet =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Padding may stand only in the last two places; in 8 characters that is index 6 or 7.
            // The next branch refuses a letter after padding, as in "ab=c".
            if (index + 2 < text.size()) throw invalid();
            ++padding;
        } else if (!alphabet || padding) {
            throw invalid();
        }
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) throw invalid();
    // The decoder counts padding as zero bytes. "QQ==" decodes to 3 bytes, of which 3 - 2 = 1 is
    // real.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

std::string StringExtensions::ConvertCamelCaseToHumanReadable(std::string_view text) {
    if (text.empty()) return {};
    std::string readable = ToUpperAscii(text.substr(0, 1));
    for (char c : text.substr(1)) {
        // Runs of capitals are split too: "HTTPPort" gives "H T T P Port".
        if (c >= 'A' && c <= 'Z') readable += ' ';
        readable += c;
    }
    return readable;
}

std::string StringExtensions::Replace(std::string_view input, const std::function<bool(char)>& predicate,
                                      char replacement) {
    std::string replaced(input);
    for (char& c : replaced) {
        if (predicate(c)) c = replacement;
    }
    return replaced;
}

std::string StringExtensions::Replace(std::string_view input, const std::unordered_map<char, char>& mapping) {
    std::string replaced(input);
    for (char& c : replaced) {
        if (const auto found = mapping.find(c); found != mapping.end()) c = found->second;
    }
    return replaced;
}

bool UriExtensions::GetQuery(std::string_view uri, std::string_view prefix, std::string& value) {
    value.clear();
    // The fragment goes first, so that a "?" behind "#" does not count as the start of a query.
    std::string_view query = uri.substr(0, uri.find('#'));
    const auto mark = query.find('?');
    if (mark == std::string_view::npos) return false;
    query.remove_prefix(mark + 1);
    // With the "=" included, "id" does not match "idx=3". The first match wins, and "id=" succeeds
    // with an empty value.
    const std::string wanted = std::string(prefix) + "=";
    for (const std::string& piece : Split(query, '&')) {
        if (piece.starts_with(wanted)) {
            value = piece.substr(wanted.size());
            return true;
        }
    }
    return false;
}

void UriBuilderExtensions::AppendQuery(UriBuilder& builder, std::string_view query) {
    // An empty query and a lone "?" both count as nothing to extend. Otherwise the leading "?" is
    // dropped before joining: "?a=1" and "b=2" give "?a=1&b=2".
    const std::string joined =
        builder.query.size() > 1 ? builder.query.substr(1) + "&" + std::string(query) : std::string(query);
    builder.query = "?" + joined;
}

void UriBuilderExtensions::AppendQuery(UriBuilder& builder, std::string_view prefix, std::string_view value) {
    AppendQuery(builder, std::string(prefix) + "=" + std::string(value));
}

namespace {

template <class... T>
bool HoldsOneOf(const std::any& value) {
    return ((value.type() == typeid(T)) || ...);
}

}  // namespace

bool ObjectExtensions::IsIntegerNumber(const std::any& value) {
    // `long long` is listed beside the fixed-width types because it can be a distinct type of the
    // same size. `bool` and `char` match none of these, nor does an empty box.
    return HoldsOneOf<std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t, std::int64_t,
                      std::uint64_t, long long, unsigned long long>(value);
}

bool ObjectExtensions::IsRealNumber(const std::any& value) {
    return HoldsOneOf<float, double, long double>(value);
}

}  // namespace Kelvane
