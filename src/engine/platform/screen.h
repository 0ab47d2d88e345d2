#pragma once

#include "engine/core/enumeration.h"
#include "engine/core/maths.h"

namespace Engine {

enum class ScreenOrientation { Portrait, Landscape };
BOOST_DESCRIBE_ENUM(ScreenOrientation, Portrait, Landscape)

/// Landscape when wider than tall; a square screen is portrait.
inline ScreenOrientation OrientationOf(Vector2 screenSize) {
    return screenSize.x > screenSize.y ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

/// The diagonal of a phone, in inches, which a screen of unknown density is taken to be.
inline constexpr float phoneDiagonalInches = 5.5f;

/// The density, in dots per inch, of a screen of that many pixels: `setting` (the `dpi` setting) when it is positive,
/// otherwise that of a phone, whatever the size. A desktop monitor's own density would make any window a tablet.
inline float ScreenDensity(Vector2 screenSize, double setting) {
    if (setting > 0) return static_cast<float>(setting);
    return glm::length(screenSize) / phoneDiagonalInches;
}

}  // namespace Engine
