/*
 * Turns seconds into ticks, halves away from zero: 0.5 becomes 5,000,000 ticks.
 */
#include "engine/core/date_time.h"

#include <cmath>

#include "engine/core/maths.h"

namespace Engine {

Duration FromSeconds(double seconds) {
    return Duration(Truncate<Duration::rep>(std::round(seconds * Duration::period::den)));
}

}  // namespace Engine
