/*
 * Covers text handling, enumerator names and the errors of the ordered map. Text is UTF-8 held in
 * bytes: case changes touch ASCII only, while the code point functions step over whole sequences
 * and turn malformed input into U+FFFD. The map tests compare complete messages, so rewording an
 * error breaks them.
 */
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include "engine/core/enumeration.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/ordered_map.h"

namespace Engine {
namespace {

TEST(Text, ChangesTheCaseOfAsciiLettersOnly) {
    EXPECT_EQ(ToLowerAscii("Hello É"), "hello É");
    EXPECT_EQ(ToUpperAscii("straße"), "STRAßE");
    EXPECT_TRUE(EqualsIgnoreCase("Settings", "sETTINGS"));
    EXPECT_FALSE(EqualsIgnoreCase("Setting", "Settings"));
}

TEST(Text, SplitsJoinsAndReplaces) {
    // Empty pieces are kept, so there is always one more piece than there are separators, and even
    // an empty text gives one.
    EXPECT_EQ(Split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(Split("a,", ','), (std::vector<std::string>{"a", ""}));
    const std::vector<std::string> parts{"x", "y", "z"};
    EXPECT_EQ(Join(parts, ", "), "x, y, z");
    EXPECT_EQ(Join({}, ", "), "");
    EXPECT_EQ(ReplaceAll("aaa", "a", "bb"), "bbbbbb");
    EXPECT_EQ(ReplaceAll("one two one", "one", "1"), "1 two 1");
    // An empty pattern would match at every position, so it replaces nothing.
    EXPECT_EQ(ReplaceAll("x", "", "y"), "x");
    EXPECT_EQ(Trim(" \t text \r\n"), "text");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Text, ReadsCodePoints) {
    // The four characters take 1, 2, 3 and 4 bytes, one of each UTF-8 length.
    std::string_view text = "aé€😀";
    std::vector<char32_t> read;
    while (!text.empty()) read.push_back(TakeCodePoint(text));
    EXPECT_EQ(read, (std::vector<char32_t>{U'a', U'é', U'€', U'😀'}));
    EXPECT_EQ(CountCodePoints("aé€😀"), 4);
    // The limit counts code points, so the cut falls after 3 bytes and never inside a sequence.
    EXPECT_EQ(FirstCodePoints("aé€😀", 2), "aé");
    EXPECT_EQ(FirstCodePoints("aé", 5), "aé");
    EXPECT_EQ(FirstCodePoints("aé", 0), "");
}

TEST(Text, ReplacesEachMalformedByte) {
    // Overlong, a surrogate, cut short, a lone continuation, beyond U+10FFFF.
    for (const std::string_view bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\x80", "\xF4\x90\x80\x80"}) {
        std::string_view text = bad;
        EXPECT_EQ(TakeCodePoint(text), U'\uFFFD');
        // Only the first byte is consumed, whatever is wrong, so reading resumes at the very next
        // one.
        EXPECT_EQ(text, bad.substr(1));
    }
    // One for the letter and one for each of the two bytes of the sequence that was cut short.
    EXPECT_EQ(CountCodePoints("a\xE2\x82"), 3);
}

TEST(Text, WritesCodePoints) {
    std::string text;
    for (const char32_t c : {U'a', U'é', U'€', U'😀'}) AppendCodePoint(text, c);
    EXPECT_EQ(text, "aé€😀");
    std::string bad;
    // Surrogates and values past U+10FFFF have no UTF-8 form, so each is written as U+FFFD.
    AppendCodePoint(bad, 0xD800);
    AppendCodePoint(bad, 0x110000);
    EXPECT_EQ(bad, "\uFFFD\uFFFD");
}

TEST(Enumeration, FindsNamesInAnyCase) {
    EXPECT_EQ(ParseEnum<LogType>("warning"), LogType::Warning);
    EXPECT_EQ(ParseEnum<LogType>("EXCEPTION"), LogType::Exception);
    EXPECT_EQ(ParseEnum<LogType>("Warn"), std::nullopt);
    EXPECT_EQ(EnumName(LogType::Log), "Log");
    // A value without an enumerator gives an empty name and no error.
    EXPECT_EQ(EnumName(static_cast<LogType>(99)), "");
    EXPECT_EQ(Enumerators<LogType>().size(), 5u);
}

TEST(OrderedMap, NamesTheKeyItRefuses) {
    OrderedMap<std::string, int> map;
    map.Add("coins", 1);
    map.Add("gems", 2);
    try {
        map.Add("coins", 3);
        // Reached only if the call above did not throw; without it the test would pass in silence.
        ADD_FAILURE();
    } catch (const DuplicateKeyError& error) {
        EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: coins");
    }
    try {
        map.At("stars");
        ADD_FAILURE();
    } catch (const KeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), "The given key 'stars' was not present in the dictionary");
    }
    OrderedMap<int, int> numbers;
    numbers.Add(1, 1);
    EXPECT_THROW(numbers.Add(1, 1), DuplicateKeyError);
    EXPECT_THROW(numbers.At(2), KeyNotFoundError);
}

}  // namespace
}  // namespace Engine
