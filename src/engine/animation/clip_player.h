#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/pose.h"
#include "engine/scene/component.h"

namespace Engine {

/// How far one clip of a `ClipPlayer` has played.
struct ClipState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    double time = 0;  ///< In seconds from the clip's start; beyond its length after laps of a looping clip.
    float speed = 1;
    float weight = 1;
    bool enabled = false;  ///< Playing.

    float Length() const { return clip ? clip->Length() : 0; }
    float NormalisedTime() const;
    void SetNormalisedTime(float value) { time = static_cast<double>(value) * Length(); }
};

/// Plays named clips on the objects at and below its own, one at a time unless told otherwise, in game time in
/// `Phase::Animation`. A clip that does not loop stops at its end, posed there. Its events reach the components of
/// the player's own object.
class ClipPlayer final : public Component {
public:
    static void Describe(TypeBuilder<ClipPlayer>& type);
    ClipPlayer();
    ~ClipPlayer() override;

    /// The clip that `Play()` plays.
    const std::shared_ptr<AnimationClip>& Clip() const { return clip; }
    /// Adds it under its own name when it is new.
    void SetClip(std::shared_ptr<AnimationClip> value);
    /// Replaces a clip of the same name.
    void AddClip(std::shared_ptr<AnimationClip> value, std::string name);
    /// Null for a name it does not have.
    ClipState* State(std::string_view name);
    const std::vector<ClipState>& States() const { return states; }
    /// Whether it plays `Clip()` when it wakes.
    bool PlaysAutomatically() const { return playAutomatically; }
    void SetPlaysAutomatically(bool value) { playAutomatically = value; }

    /// Plays `Clip()`. False when there is none.
    bool Play();
    /// Stops every other clip and plays this one; one already playing goes on from where it is. False for a name it
    /// does not have.
    bool Play(std::string_view name);
    /// Stops every clip and puts each back to its start, without posing the objects.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    /// Poses the objects now as the enabled clips stand, without playing on or passing events.
    void Sample();

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AnimationSystem;

    /// Plays on by that much game time.
    void Advance(float deltaTime, std::vector<PassedEvent>& passed, bool posed);

    std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;

    std::vector<ClipState> states;
    std::optional<Pose> pose;  ///< Held in place: every frame reads it.
    int slot = -1;
};

}  // namespace Engine
