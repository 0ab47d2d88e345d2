/*
 * Poses a player's object at chosen points of a clip and, for splines, records where it stands.
 * Each method looks the clip up first, plays it, sets the time in its state and then calls
 * `Sample`, in that order, because the pose is taken from the time set last. The player and its
 * clip state are changed in place.
 */
#include "foundation/maths/animation_helper.h"

namespace Kelvane {

namespace {

// Throws before the callers have changed anything in the player. The reference is to the player's
// own state, so writes through it take effect there.
ClipState& RequireState(ClipPlayer& animation, std::string_view clipName) {
    ClipState* state = animation.State(clipName);
    if (!state) throw KeyNotFoundError("The player has no clip '" + std::string(clipName) + "'.");
    return *state;
}

}  // namespace

HermiteSpline3 AnimationHelper::ConvertAnimationToHermiteSpline(ClipPlayer& animation, std::string_view clipName,
                                                                int samples) {
    ClipState& state = RequireState(animation, clipName);
    const std::shared_ptr<AnimationClip> clip = state.clip;
    const float length = state.Length();
    const SceneObject& object = animation.GetObject();
    std::vector<HermiteSpline3::Node> nodes;
    // The `max` keeps a negative count from becoming a huge unsigned size; the extra place is for
    // the end node.
    nodes.reserve(static_cast<std::size_t>(std::max(samples, 0)) + 1);
    animation.SetClip(clip);
    state.speed = 0;
    animation.Play(clipName);
    float normalised = 0, seconds = 0;
    // Four samples of a two-second clip fall at 0, 0.5, 1 and 1.5 seconds, with parameters 0,
    // 0.25, 0.5 and 0.75.
    for (int sample = 0; sample < samples; ++sample) {
        state.SetNormalisedTime(normalised);
        state.time = seconds;
        animation.Sample();
        nodes.push_back({object.Position(), object.Forward(), normalised});
        normalised += 1.f / static_cast<float>(samples);
        seconds += length / static_cast<float>(samples);
    }
    // The end is set outright, as the summed steps may miss 1 by rounding.
    state.SetNormalisedTime(1);
    animation.Sample();
    nodes.push_back({object.Position(), object.Forward(), normalised});
    return HermiteSpline3(std::move(nodes));
}

void AnimationHelper::SampleAnimationNormalizedTime(ClipPlayer& animation, std::string_view clipName,
                                                    float normalisedTime, bool stopAfterSample) {
    ClipState& state = RequireState(animation, clipName);
    animation.Play(clipName);
    state.SetNormalisedTime(normalisedTime);
    animation.Sample();
    if (stopAfterSample) animation.Stop(clipName);
}

void AnimationHelper::SampleAnimationTime(ClipPlayer& animation, std::string_view clipName, float time,
                                          bool stopAfterSample) {
    ClipState& state = RequireState(animation, clipName);
    animation.Play(clipName);
    state.time = time;
    animation.Sample();
    if (stopAfterSample) animation.Stop(clipName);
}

}  // namespace Kelvane
