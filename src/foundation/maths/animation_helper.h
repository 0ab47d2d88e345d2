#pragma once

#include <string_view>

#include "engine/animation/clip_player.h"
#include "foundation/maths/splines.h"

namespace Kelvane {

/// Records and samples clips of a `ClipPlayer`.
struct AnimationHelper {
    /// The path of the player's object through the clip: `samples` evenly spaced nodes and one at the end, each the
    /// object's position and forward direction. Throws `KeyNotFoundError` for a clip the player does not have.
    static HermiteSpline3 ConvertAnimationToHermiteSpline(ClipPlayer& animation, std::string_view clipName,
                                                          int samples);
    /// Plays the clip, poses the objects at that point of it once, and stops it again when asked.
    static void SampleAnimationNormalizedTime(ClipPlayer& animation, std::string_view clipName, float normalisedTime,
                                              bool stopAfterSample);
    static void SampleAnimationTime(ClipPlayer& animation, std::string_view clipName, float time, bool stopAfterSample);
};

}  // namespace Kelvane
