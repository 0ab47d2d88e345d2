#pragma once

#include <vector>

namespace Engine {

/// A function of time through keys in rising order, a cubic between each two and constant beyond the ends.
struct Curve {
    struct Key {
        float time = 0, value = 0;
        float inTangent = 0, outTangent = 0;  ///< Slopes; an infinite one holds the earlier value.
    };

    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// 0 without keys.
    float Evaluate(float time) const;
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
    /// Sets the tangents so that straight lines join the keys.
    void MakeLinear();

    std::vector<Key> keys;
};

}  // namespace Engine
