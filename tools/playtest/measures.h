#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/maths.h"

namespace Engine {
class GraphicsContext;
}

namespace Playtest {

class Driver;

/// What `bench` answers. A figure that nothing in the run can give yet is absent, and written as null.
struct BenchFigures {
    std::optional<int> characters;
    double simMs = 0, simMsP99 = 0;  ///< A frame without drawing: the median, and the 99th percentile.
    std::optional<double> frameMs;   ///< A drawn frame, until the picture is finished: the median.
    std::optional<int> drawCalls;
    std::optional<long long> triangles;
    double allocationsPerFrame = 0;  ///< The median of the drawn frames, or of the others when none is drawn.
    double rssMiB = 0;

    std::string Json() const;
};

/// Pairs of points closer than `distance` to each other.
int CountCloserPairs(std::vector<Engine::Vector3> points, float distance);

/// Runs that many frames without drawing, then, with a context, 120 drawn ones, and measures them.
BenchFigures Measure(Driver& driver, std::int64_t frames, Engine::GraphicsContext* graphics);

}  // namespace Playtest
