#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A URI reference split into the parts that RFC 3986 names, each as written (still escaped). Links from outside
/// the program are parsed here, so nothing else takes a URL apart by hand.
class Uri {
public:
    /// Empty when the text is not a URI reference.
    static std::optional<Uri> Parse(std::string_view text);

    const std::string& Text() const { return text; }
    /// Without the ":"; empty for a relative reference.
    std::string_view Scheme() const { return Part(scheme); }
    bool IsAbsolute() const { return scheme.size > 0; }
    /// Letter case does not matter in a scheme.
    bool HasScheme(std::string_view wanted) const;
    std::string_view UserInfo() const { return Part(userInfo); }
    /// Without the brackets of an IPv6 address.
    std::string_view Host() const { return Part(host); }
    bool HasAuthority() const { return hasAuthority; }
    /// The port, or -1 when none is written.
    int Port() const { return port; }
    std::string_view Path() const { return Part(path); }
    /// With its "?", or empty when there is none.
    std::string_view Query() const { return Part(query); }
    /// Without its "#".
    std::string_view Fragment() const { return Part(fragment); }

    /// The reference as seen from this URI, as a browser follows a relative link or a redirect. Empty when the
    /// reference is malformed or this is not absolute.
    std::optional<Uri> Resolve(std::string_view reference) const;

private:
    struct Range {
        std::size_t start = 0, size = 0;
    };

    std::string_view Part(Range range) const { return std::string_view(text).substr(range.start, range.size); }

    std::string text;
    Range scheme, userInfo, host, path, query, fragment;
    int port = -1;
    bool hasAuthority = false;
};

/// Every byte but letters, digits and "-_.~" as "%XX" with upper-case digits; a space as "+" when `spaceAsPlus`, as
/// in a form.
std::string EscapeUrl(std::string_view text, bool spaceAsPlus = false);
/// "%XX" back to its byte, and "+" to a space when `plusAsSpace`. A "%" without two hexadecimal digits stays.
std::string UnescapeUrl(std::string_view text, bool plusAsSpace = false);

}  // namespace Engine
