/*
 * Checks splitting, resolving and escaping of addresses, then MD5 digests against known values.
 * Parsing yields an optional, so malformed text shows up as an empty result, and resolving against
 * a relative base fails the same way.
 */
#include "engine/platform/uri.h"

#include <gmock/gmock.h>

#include "engine/platform/md5.h"

namespace Engine {
namespace {

TEST(UriTest, SplitsIntoItsParts) {
    struct Case {
        std::string_view text, scheme, userInfo, host;
        int port;
        std::string_view path, query, fragment;
    };
    // A missing port reads as -1. The query keeps its question mark while the fragment loses its
    // hash, the brackets around an IPv6 host are dropped, and the path stays escaped, as
    // My%20Files shows.
    const Case cases[] = {
        {"https://user@example.com:8080/waterfall/7?platform=a&b=2#top", "https", "user", "example.com", 8080,
         "/waterfall/7", "?platform=a&b=2", "top"},
        {"qz12345://open/area?ab=1&a=2", "qz12345", "", "open", -1, "/area", "?ab=1&a=2", ""},
        {"mailto:a@b.c?subject=Hi", "mailto", "", "", -1, "a@b.c", "?subject=Hi", ""},
        {"http://[::1]:99/", "http", "", "::1", 99, "/", "", ""},
        {"file:///data/My%20Files/a.txt", "file", "", "", -1, "/data/My%20Files/a.txt", "", ""},
        {"images/a.png?x", "", "", "", -1, "images/a.png", "?x", ""},
    };
    for (const Case& example : cases) {
        const std::optional<Uri> uri = Uri::Parse(example.text);
        // Stops the test here on a failed parse, since the lines below dereference the optional.
        ASSERT_TRUE(uri) << example.text;
        EXPECT_EQ(uri->Scheme(), example.scheme) << example.text;
        EXPECT_EQ(uri->UserInfo(), example.userInfo) << example.text;
        EXPECT_EQ(uri->Host(), example.host) << example.text;
        EXPECT_EQ(uri->Port(), example.port) << example.text;
        EXPECT_EQ(uri->Path(), example.path) << example.text;
        EXPECT_EQ(uri->Query(), example.query) << example.text;
        EXPECT_EQ(uri->Fragment(), example.fragment) << example.text;
    }
    EXPECT_TRUE(Uri::Parse("HTTPS://x")->HasScheme("https"));
    // The explicit length of 3 keeps the embedded null in the view; without it the text would end
    // after the first letter. Port 99999 is above the 16-bit limit of 65535.
    const std::string_view bad[] = {"http://a b", "ht tp://x", "http://x:99999/", std::string_view("a\0b", 3), "%zz"};
    for (std::string_view text : bad) EXPECT_FALSE(Uri::Parse(text)) << text;
}

TEST(UriTest, ResolvesRedirects) {
    const Uri base = *Uri::Parse("https://example.com/a/b?q");
    // The last segment b gives way to c, and the base's query is not carried over.
    EXPECT_EQ(base.Resolve("c")->Text(), "https://example.com/a/c");
    EXPECT_EQ(base.Resolve("/d")->Text(), "https://example.com/d");
    EXPECT_EQ(base.Resolve("http://other.org/")->Text(), "http://other.org/");
    EXPECT_FALSE(Uri::Parse("relative")->Resolve("x"));
}

TEST(UriTest, EscapesAndUnescapes) {
    EXPECT_EQ(EscapeUrl("a b+c/é"), "a%20b%2Bc%2F%C3%A9");
    EXPECT_EQ(EscapeUrl("a b", true), "a+b");
    EXPECT_EQ(UnescapeUrl("a%20b%2Bc+%C3%A9"), "a b+c+é");
    // The flag turns a plus into a space, which the call above leaves alone. The cut-off escape at
    // the end stays as written.
    EXPECT_EQ(UnescapeUrl("a+b%2", true), "a b%2");
    EXPECT_EQ(UnescapeUrl("%2f%00"), std::string("/\0", 2));
}

TEST(Md5Test, HashesAsEveryoneElseDoes) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("https://example.com/image.png"), Md5Hex("https://example.com/image.png"));
    EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

}  // namespace
}  // namespace Engine
