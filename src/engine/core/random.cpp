#include "engine/core/random.h"

namespace Engine {

std::uint64_t Random::NextBits() {
    // SplitMix64: a Weyl sequence through a fixed mixing function, so every platform draws the same numbers.
    std::uint64_t bits = state += 0x9E3779B97F4A7C15u;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
    return bits ^ (bits >> 31);
}

float Random::Value() {
    return static_cast<float>(NextBits() >> 40) * 0x1p-24f;
}

float Random::Range(float minimum, float maximum) {
    // Both ends can come out, as a designer expects of a range of floats.
    const float t = static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
    return LerpUnclamped(minimum, maximum, t);
}

int Random::Range(int minimum, int end) {
    if (end <= minimum) return minimum;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(end) - minimum);
    // Multiplying by the span maps 64 bits onto it; redrawing the few low products that overrepresent some values
    // leaves it unbiased.
    const std::uint64_t threshold = (0 - span) % span;
    unsigned __int128 product = static_cast<unsigned __int128>(NextBits()) * span;
    while (static_cast<std::uint64_t>(product) < threshold) {
        product = static_cast<unsigned __int128>(NextBits()) * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(minimum) + static_cast<std::int64_t>(product >> 64));
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 point(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(point, point) <= 1) return point;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 point(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(point, point) <= 1) return point;
    }
}

}  // namespace Engine
