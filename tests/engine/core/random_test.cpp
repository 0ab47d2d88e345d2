/*
 * Checks that a seed fixes the whole sequence, that draws keep to their ranges and that whole
 * numbers come out evenly. The seeds are constants, so a failure repeats on every run.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace Engine {
namespace {

TEST(Random, DrawsTheSameOnEveryPlatform) {
    Random random(0);
    EXPECT_EQ(random.NextBits(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(random.NextBits(), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(random.NextBits(), 0x06C45D188009454Fu);

    Random a(42), b(42), c(43);
    std::vector<float> first, second, other;
    for (int draw = 0; draw < 20; ++draw) {
        first.push_back(a.Value());
        second.push_back(b.Value());
        other.push_back(c.Value());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST(Random, StaysInsideItsRanges) {
    Random random(7);
    std::set<int> seen;
    for (int draw = 0; draw < 2000; ++draw) {
        const float value = random.Value();
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 1);
        const float ranged = random.Range(-2.f, 3.f);
        EXPECT_GE(ranged, -2);
        EXPECT_LE(ranged, 3);
        const int whole = random.Range(-3, 4);
        EXPECT_GE(whole, -3);
        EXPECT_LT(whole, 4);
        seen.insert(whole);
        EXPECT_LE(glm::length(random.InsideUnitCircle()), 1);
        EXPECT_LE(glm::length(random.InsideUnitSphere()), 1);
    }
    // The whole numbers -3 to 3 make seven: each was drawn, and the upper bound 4 was not.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty or reversed range gives back its lower bound.
    EXPECT_EQ(random.Range(5, 3), 5);
    // The width of this range is 2^32 - 1, too large for an int, so the subtraction needs a wider
    // type.
    const int wide = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

TEST(Random, SpreadsWholeNumbersEvenly) {
    Random random(1);
    std::array<int, 3> counts{};
    for (int draw = 0; draw < 30000; ++draw) ++counts[static_cast<std::size_t>(random.Range(0, 3))];
    // The standard deviation is about 82, so 400 leaves nearly five of them.
    for (const int count : counts) EXPECT_NEAR(count, 10000, 400);
}

}  // namespace
}  // namespace Engine
