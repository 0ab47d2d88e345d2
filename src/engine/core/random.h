#pragma once

#include <cstdint>

#include "engine/core/maths.h"

namespace Engine {

/// Seedable random numbers, the same on every platform for the same seed. Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t NextBits();
    /// In [0, 1).
    float Value();
    /// In [minimum, maximum].
    float Range(float minimum, float maximum);
    /// In [minimum, end); `minimum` when the range is empty.
    int Range(int minimum, int end);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();

private:
    std::uint64_t state;
};

}  // namespace Engine
