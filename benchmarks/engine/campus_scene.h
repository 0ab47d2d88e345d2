#pragma once

#include "engine/scene/scene_object.h"

namespace Benchmarks {

/// A sunny corner of a campus with 500 walkers, built from code for measuring the renderer.
void BuildCampus(int walkers = 500);

}  // namespace Benchmarks
