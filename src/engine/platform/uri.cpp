/*
 * Splits a URI reference with uriparser and keeps each part as an offset and a length into the
 * `Uri`'s own copy of the text, so that a copied or moved `Uri` stays valid. `Parse` does the
 * splitting and refuses malformed input. `Resolve` lets uriparser join a reference to its base and
 * sends the joined text through `Parse` again. `EscapeUrl` and `UnescapeUrl` need none of this and
 * work byte by byte.
 */
#include "engine/platform/uri.h"

#include <uriparser/Uri.h>

#include <charconv>

#include "engine/core/text.h"

namespace Engine {

namespace {

/// Owns what uriparser allocated.
struct ParsedUri {
    ParsedUri() = default;
    // Two copies would free the same memory.
    ParsedUri(const ParsedUri&) = delete;
    ~ParsedUri() { uriFreeUriMembersA(&uri); }
    // Zeroed, so that the destructor finds nothing to free when `Parse` leaves on a NUL before
    // parsing.
    UriUriA uri{};
};

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Uri> Uri::Parse(std::string_view text) {
    Uri result;
    result.text = text;
    const char* const begin = result.text.data();
    const char* const end = begin + result.text.size();
    ParsedUri parsed;
    // uriparser stops at a NUL, which no URI may hold.
    if (result.text.find('\0') != std::string::npos) return std::nullopt;
    if (uriParseSingleUriExA(&parsed.uri, begin, end, nullptr) != URI_SUCCESS) return std::nullopt;
    const UriUriA& uri = parsed.uri;

    // An empty part may point at a constant of the parser's own rather than into the text.
    auto inside = [&](const char* pointer) { return pointer && pointer >= begin && pointer <= end; };
    auto range = [&](const UriTextRangeA& part) {
        return inside(part.first) ? Range{static_cast<std::size_t>(part.first - begin),
                                          static_cast<std::size_t>(part.afterLast - part.first)}
                                  : Range{};
    };
    result.scheme = range(uri.scheme);
    result.userInfo = range(uri.userInfo);
    result.host = range(uri.hostText);
    // Looks at the pointer alone: an empty host may point outside the text and still means that an
    // authority was written.
    result.hasAuthority = uri.hostText.first != nullptr;
    if (inside(uri.portText.first)) {
        const char* const first = uri.portText.first;
        const char* const last = uri.portText.afterLast;
        if (first != last) {
            // All digits have to be used and the number has to fit: 65535 passes, 65536 or a
            // number too big for an int refuses the whole URI. A ":" without digits never gets
            // here and leaves the port at -1.
            const auto [stop, error] = std::from_chars(first, last, result.port);
            if (error != std::errc() || stop != last || result.port > 65535) return std::nullopt;
        }
    }

    // The path runs from the end of the authority, or of the scheme, to the query or the fragment.
    const char* pathStart = begin;
    if (uri.scheme.first) pathStart = uri.scheme.afterLast + 1;
    if (result.hasAuthority) {
        if (inside(uri.portText.first)) {
            pathStart = uri.portText.afterLast;
        } else if (inside(uri.hostText.first)) {
            pathStart = uri.hostText.afterLast;
            // The host's range leaves out the brackets, so for "[::1]" it ends at the "]", which
            // must not become part of the path.
            if (pathStart < end && *pathStart == ']') ++pathStart;
        } else {
            pathStart += 2;  // "//" and an empty host.
            result.host = {static_cast<std::size_t>(pathStart - begin), 0};
        }
    }
    // The query comes before the fragment, so it is asked first; the 1 taken off is its "?" or
    // "#". In "/p?a=1#f" the query's text starts at 3, so the path is {0, 2} and the query, with
    // its "?", {2, 4}.
    const char* pathEnd = uri.query.first ? uri.query.first - 1 : uri.fragment.first ? uri.fragment.first - 1 : end;
    result.path = {static_cast<std::size_t>(pathStart - begin), static_cast<std::size_t>(pathEnd - pathStart)};
    if (uri.query.first) {
        result.query = {static_cast<std::size_t>(uri.query.first - 1 - begin),
                        static_cast<std::size_t>(uri.query.afterLast - uri.query.first + 1)};
    }
    result.fragment = range(uri.fragment);
    return result;
}

bool Uri::HasScheme(std::string_view wanted) const {
    return EqualsIgnoreCase(Scheme(), wanted);
}

std::optional<Uri> Uri::Resolve(std::string_view reference) const {
    if (!IsAbsolute()) return std::nullopt;
    const std::optional<Uri> relative = Parse(reference);
    if (!relative) return std::nullopt;
    ParsedUri base, ref, resolved;
    if (uriParseSingleUriExA(&base.uri, text.data(), text.data() + text.size(), nullptr) != URI_SUCCESS ||
        uriParseSingleUriExA(&ref.uri, relative->text.data(), relative->text.data() + relative->text.size(), nullptr) !=
            URI_SUCCESS ||
        uriAddBaseUriExA(&resolved.uri, &ref.uri, &base.uri, URI_RESOLVE_STRICTLY) != URI_SUCCESS) {
        return std::nullopt;
    }
    int size = 0;
    if (uriToStringCharsRequiredA(&resolved.uri, &size) != URI_SUCCESS) return std::nullopt;
    std::string joined(static_cast<std::size_t>(size) + 1, '\0');
    if (uriToStringA(joined.data(), &resolved.uri, size + 1, nullptr) != URI_SUCCESS) return std::nullopt;
    joined.resize(static_cast<std::size_t>(size));
    return Parse(joined);
}

std::string EscapeUrl(std::string_view text, bool spaceAsPlus) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        // Unsigned, since a negative char would index outside `digits`. The byte 0xC3 becomes
        // "%C3": 12 picks "C" and 3 picks "3".
        const auto byte = static_cast<unsigned char>(character);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '_' || byte == '.' || byte == '~') {
            escaped += character;
        } else if (byte == ' ' && spaceAsPlus) {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += digits[byte >> 4];
            escaped += digits[byte & 15];
        }
    }
    return escaped;
}

std::string UnescapeUrl(std::string_view text, bool plusAsSpace) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        // Both digits have to lie within the text: "%41" becomes "A" (4 * 16 + 1 = 65), while "%4"
        // at the end stays as it is.
        if (character == '%' && index + 2 < text.size() && HexValue(text[index + 1]) >= 0 &&
            HexValue(text[index + 2]) >= 0) {
            plain += static_cast<char>(HexValue(text[index + 1]) * 16 + HexValue(text[index + 2]));
            // What was decoded is not looked at again, so "%2541" gives "%41", and "%2B" stays a
            // "+" even with `plusAsSpace`.
            index += 2;
        } else {
            plain += plusAsSpace && character == '+' ? ' ' : character;
        }
    }
    return plain;
}

}  // namespace Engine
