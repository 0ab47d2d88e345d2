/*
 * Checks small helpers through their visible results: flag operators, tuple and dictionary text,
 * binary search, bit fields, Base64, query strings, and the angle, normal and rectangle maths. The
 * tests concentrate on the edges of each helper, such as empty input, the last valid index,
 * opposite directions and ranges whose ends are swapped. They share no state, except that the
 * culture tests replace the application's locale before they format anything.
 */
#include <gmock/gmock.h>

#include "engine/platform/system_locale.h"
#include "foundation/helpers/bit_field.h"
#include "foundation/helpers/collection_helpers.h"
#include "foundation/helpers/flags.h"
#include "foundation/helpers/text_helpers.h"
#include "foundation/maths/angle.h"
#include "support/engine_test.h"

namespace Kelvane {
namespace {

using ::Testing::Fails;

enum class Sides : std::uint8_t { None = 0, Left = 1, Right = 2, Top = 4 };
// Opts Sides in to the bit operators. Colours below gets no such line, so combining its values
// must not compile.
KELVANE_FLAGS(Sides);
enum class Colours { Red = 1, Green = 2 };

// True only when two values of the type can be joined with a bar. A scoped enumeration has no such
// operator of its own, so this detects whether one was declared.
template <class E>
concept Combines = requires(E a) {
    a | a;
};

TEST(Flags, CombineAndTestOnlyWhereDeclared) {
    constexpr Sides both = Sides::Left | Sides::Right;
    static_assert(static_cast<int>(both) == 3);
    static_assert((both & Sides::Right) == Sides::Right);
    static_assert((both & Sides::Top) == Sides::None);
    EXPECT_TRUE(HasFlag(both, Sides::Left));
    // 3 & (2 | 4) leaves 2, which is enough. Callers that need every bit have to compare the
    // masked value with the mask.
    EXPECT_TRUE(HasFlag(both, Sides::Right | Sides::Top)) << "any of the bits";
    EXPECT_FALSE(HasFlag(both, Sides::Top));
    static_assert(Combines<Sides> && !Combines<Colours>, "an enumeration that is not declared keeps no operators");
}

TEST(CollectionHelpers, TuplesAndDictionaryText) {
    EXPECT_EQ((Tuple<std::string, int>("a", 5).ToString()), "(item1=a, item2=5)");
    // A null pointer prints as nothing, the same as an empty string, so the text cannot tell them
    // apart.
    EXPECT_EQ((Tuple<std::shared_ptr<BitField>, std::string>(nullptr, "").ToString()), "(item1=, item2=)");
    OrderedMap<std::string, int> map;
    EXPECT_EQ(DictionaryExtensions::ToLogString(map), "{}");
    map.Add("a", 1);
    map.Add("b", 2);
    EXPECT_EQ(DictionaryExtensions::ToLogString(map), "{{a, 1}, {b, 2}}");
}

TEST(CollectionHelpers, BinarySearch) {
    using Legacy::Linq::IEnumerableBinarySearch;
    const std::vector<int> values = {10, 20, 30};
    // The key is the first argument and the element the second; swapping them would turn the
    // search the wrong way.
    const std::function<std::int32_t(const int&, const int&)> compare = [](const int& key, const int& element) {
        return key < element ? -1 : key > element ? 1 : 0;
    };
    // A hit gives its index. A miss gives minus the insertion index minus one: 25 belongs at index
    // 2 and yields -3, and 5 belongs at 0 and yields -1, which keeps it distinct from a hit at 0.
    const std::vector<std::pair<int, int>> cases = {{20, 1}, {5, -1}, {35, -4}, {25, -3}, {10, 0}, {30, 2}, {15, -2}};
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(IEnumerableBinarySearch::BinarySearch(std::span<const int>(values), key, compare), expected)
            << "key " << key;
    }
    int calls = 0;
    const std::function<std::int32_t(const int&, const int&)> counting = [&](const int&, const int&) {
        return ++calls;
    };
    // With nothing to search, the insertion index is 0, hence -1, and the comparison is not
    // called.
    EXPECT_EQ(IEnumerableBinarySearch::BinarySearch(std::span<const int>(), 1, counting), -1);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT([&] { IEnumerableBinarySearch::BinarySearch(std::span<const int>(values), 1, 3, 2, compare); },
                Fails<OutOfRangeError>("minIndex=3, maxIndex=2"));
}

TEST(BitField, StorageTextAndIntegers) {
    EXPECT_EQ(BitField(9).Bytes().size(), 2u);
    EXPECT_EQ(BitField(0).ToString(), "");
    EXPECT_EQ(BitField::FromInt(-1).ToInt(), -1);
    // Text starts with the highest bit, so 5 ends in 101 after 29 zeros.
    EXPECT_EQ(BitField::FromInt(5).ToString(), std::string(29, '0') + "101");
    BitField twelve(12);
    twelve.Set(0, true);
    twelve.Set(11, true);
    // Twelve bits occupy two bytes and the text shows all 16 places: four unused zeros, then bit
    // 11, and bit 0 last.
    EXPECT_EQ(twelve.ToString(), "0000100000000001");
    // Valid indices are 0 to 11; the maximum named in the message is the length.
    EXPECT_THAT([&] { twelve.Set(12, true); }, Fails<OutOfRangeError>("The bit [12] is out of range. Max bit: 12"));
    EXPECT_THROW(twelve.Get(-1), OutOfRangeError);
    // 32 bits still fit an integer; one more is refused even though no bit is set.
    EXPECT_EQ(BitField(32).ToInt(), 0);
    EXPECT_THAT([] { BitField(33).ToInt(); }, Fails<InvalidOperationError>("your bitfield mask is: 33"));
}

TEST(BitField, EqualFieldsHashAlike) {
    BitField a(12), b(12);
    a.Set(3, true);
    b.Set(3, true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<BitField>()(a), std::hash<BitField>()(b));
    EXPECT_EQ(a.Clone(), a);
    // The length takes part in equality, not only the stored bytes.
    EXPECT_NE(BitField(8), BitField(7)) << "the same bytes, another length";
    std::unordered_set<BitField> set = {a};
    EXPECT_TRUE(set.contains(b));
}

TEST(TextHelpers, Base64) {
    const std::vector<std::uint8_t> bytes = {'h', 'i', '!', 0, 255};
    const auto encoded = Base64String::FromBytes(bytes);
    EXPECT_EQ(encoded.ToString(), "aGkhAP8=");
    EXPECT_EQ(encoded.ToBytes(), bytes);
    EXPECT_TRUE(Base64String("").ToBytes().empty());
    // In turn: a length that is no multiple of four, padding before the end, and a character
    // outside the alphabet.
    for (const char* bad : {"abc", "a=bc", "ab!d"}) EXPECT_THROW(Base64String(bad).ToBytes(), FormatError) << bad;
}

TEST(TextHelpers, WordsQueriesAndNumbers) {
    EXPECT_EQ(StringExtensions::ConvertCamelCaseToHumanReadable("maxBits"), "Max Bits");
    EXPECT_EQ(StringExtensions::ConvertCamelCaseToHumanReadable(""), "");
    EXPECT_EQ(StringExtensions::Replace(
                  "a-b-c", [](char c) { return c == '-'; }, '+'),
              "a+b+c");

    UriBuilder builder;
    // The first parameter brings the question mark and later ones an ampersand.
    UriBuilderExtensions::AppendQuery(builder, "a", "1");
    EXPECT_EQ(builder.query, "?a=1");
    UriBuilderExtensions::AppendQuery(builder, "b", "2");
    EXPECT_EQ(builder.query, "?a=1&b=2");

    std::string value = "stale";
    // Names are matched whole: "ab" must not answer for "a".
    EXPECT_TRUE(UriExtensions::GetQuery("https://example.test/p?ab=1&a=2", "a", value));
    EXPECT_EQ(value, "2");
    // A failed lookup overwrites the old value with an empty one. Since "a=" also yields an empty
    // value, only the returned flag tells absent from empty.
    EXPECT_FALSE(UriExtensions::GetQuery("https://example.test/p", "a", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(UriExtensions::GetQuery("https://example.test/p?a=", "a", value));
    EXPECT_EQ(value, "");

    EXPECT_TRUE(ObjectExtensions::IsNumber(std::any(std::uint16_t(3))));
    EXPECT_TRUE(ObjectExtensions::IsRealNumber(std::any(2.5f)));
    EXPECT_FALSE(ObjectExtensions::IsNumber(std::any(std::string("3"))));
    // An empty std::any is simply not a number; it does not raise an error.
    EXPECT_FALSE(ObjectExtensions::IsNumber(std::any()));
}

class AngleText : public ::Testing::EngineTest {};

TEST_F(AngleText, IsInDegreesWithOneDecimalInTheDevicesCulture) {
    const struct {
        const char *language, *country, *angle, *euler;
    } cases[] = {
        {"en", "US", "1,234.5\u00B0", "{10.0\u00B0, -20.0\u00B0, 30.0\u00B0}"},
        {"de", "DE", "1.234,5\u00B0", "{10,0\u00B0, -20,0\u00B0, 30,0\u00B0}"},
        {"xx", "", "1,234.5\u00B0", "{10.0\u00B0, -20.0\u00B0, 30.0\u00B0}"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.language);
        // The locale must be in place before the angles are formatted, because the text follows
        // the one provided at that moment.
        app->Provide<SystemLocale>(std::make_shared<SystemLocale>(example.language, "", example.country));
        EXPECT_EQ(Angle::FromDegrees(1234.5f).ToString(), example.angle);
        EXPECT_EQ(EulerAngles(10, -20, 30, true).ToString(), example.euler);
    }
}

TEST(Maths, Angles) {
    EXPECT_FLOAT_EQ(Angle::FromDegrees(90).ToRadians(), Angle::degrees90.ToRadians());
    // Here min is 1 and max is 0, so the order of the tests shows: 0.5 is below min and gives 1,
    // although it is also above max. 2 is not below min, so max applies and gives 0.
    EXPECT_EQ(Angle(0.5f).Clamp(Angle(1), Angle(0)), Angle(1)) << "below min gives min";
    EXPECT_EQ(Angle(2).Clamp(Angle(1), Angle(0)), Angle(0));

    const Normal direction(Vector3(0.3f, 0.4f, 0.5f));
    // Rounding can push the dot product of equal directions just above 1, where an arc cosine has
    // no result.
    EXPECT_EQ(Angle::CalculateAngleBetween(direction, direction).ToRadians(), 0) << "never NaN for equal directions";
    EXPECT_NEAR(Normal::AngleBetween(Normal::up, Normal::right).ToDegrees(), 90, 1e-4);
}

TEST(Maths, Normals) {
    EXPECT_NO_THROW(Normal::FromNormalisedVector(Vector3(std::sqrt(0.9992f), 0, 0)));
    EXPECT_NO_THROW(Normal::FromNormalisedVector(Vector3(std::sqrt(1.0008f), 0, 0)));
    // A small error in the squared length is tolerated: 0.0008 either way passes, 0.0011 too
    // little does not.
    EXPECT_THAT([] { Normal::FromNormalisedVector(Vector3(std::sqrt(0.9989f), 0, 0)); },
                Fails<OutOfRangeError>("vector is non-normalised. magnitudeSquared=0.9989"));
    EXPECT_EQ(Normal::FromNonNormalisedVector(Vector3()).ToVector3(), Vector3());
    EXPECT_EQ(Normal::Cross(Normal::up, Normal::up).ToVector3(), Vector3());
    // A fraction of 2 is held at 1, so the result stops at the target.
    EXPECT_EQ(Normal::Slerp(Normal::up, Normal::right, 2), Normal::right);
    // Opposite directions have no single shortest arc, and the usual formula divides by the sine
    // of 180 degrees, which is zero. Only unit length and an even turn are required, as the route
    // itself is open.
    for (const auto& [from, to] : {std::pair(Normal::up, Normal::down), std::pair(Normal::forward, Normal::back)}) {
        for (const float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
            const Normal between = Normal::Slerp(from, to, t);
            EXPECT_NEAR(glm::length(between.ToVector3()), 1, 1e-5f) << from.ToString() << " at " << t;
            EXPECT_NEAR(Normal::AngleBetween(from, between).ToDegrees(), 180 * t, 0.01f)
                << from.ToString() << " at " << t;
        }
    }
    EXPECT_EQ(QuaternionExtensions::GetForward(Quaternion()), Normal::forward);
}

TEST(Maths, Rectangles) {
    const Rect a{0, 0, 2, 2}, touching{2, 0, 2, 2}, apart{5, 5, 1, 1};
    Rect intersection;
    // A shared edge counts as an intersection of width 0.
    EXPECT_TRUE(RectExtensions::Intersect(a, touching, intersection));
    EXPECT_EQ(intersection.width, 0);
    EXPECT_FALSE(RectExtensions::Intersect(a, apart, intersection));
    // The result is written even on failure. Its left edge is 5 and its right edge 2, so the width
    // is negative.
    EXPECT_LT(intersection.width, 0);
    const Rect united = RectExtensions::Union(a, a);
    EXPECT_EQ(united.width, 2);
    const Rect lerped = RectHelper::Lerp(a, apart, 2);
    // Unclamped, a fraction of 2 would give x = 10 and width 0; the values of the second rectangle
    // show that it is held at 1.
    EXPECT_EQ(lerped.x, 5);
    EXPECT_EQ(lerped.width, 1);
}

}  // namespace
}  // namespace Kelvane
