#pragma once

#include <vector>

#include "ui/model/nodes/plain_nodes.h"

namespace Kelvane::Ui {

/// The data side of a UI animation: a playback time from 0 (start) to 1 (end) that moves forward or backward each
/// frame, on UI time, once its length is known. While it plays it raises `AnimatorReferenceCount` of the nodes that
/// list it in their `animatorList`, until its next update after it stops.
class UiDataStorageNodeAnimate : public UiDataStorageNode {
public:
    enum class State { Start, Forward, End, Backward };
    BOOST_DESCRIBE_NESTED_ENUM(State, Start, Forward, End, Backward)

    static void Describe(TypeBuilder<UiDataStorageNodeAnimate>& type);

    State AnimateState() const { return animateState; }
    void SetAnimateState(State value);
    /// 0 at the start, 1 at the end, else the time reached.
    float NormalizedPlaybackTime() const;
    void SetNormalizedPlaybackTime(float value) { normalizedPlaybackTime = value; }
    float AnimationLength() const { return exteriorSetAnimationLength; }
    float AnimationTimeScale() const { return animationSpeedScale; }
    void SetAnimationTimeScale(float value) { animationSpeedScale = value; }
    bool Looping() const { return looping; }
    /// Seconds from one end to the other; until this is known the node stands still.
    void SetAnimationTimeValues(float animationLength);

    void RegisterAffectedNode(UiDataStorageNode& node);
    void UnregisterAffectedNode(UiDataStorageNode& node);
    /// Takes back the counts this node raised in its last update.
    void StopAnimators();
    void ReachedEndOfPlayback();
    void ReachedStartOfPlayback();
    /// One update of `seconds` of UI time.
    void Advance(float seconds);

    void OnInitialise(UiDataStorageNode* source) override;
    void OnShutdown() override;
    UpdateState OnFrame() override;

    BooleanValue allowDisableSceneObjectState;
    /// Played when forward play follows backward play, and the other way round.
    Ref<UiDataStorageNodeAudioClip> forwardAudio, backwardAudio;
    Event<> reachedEndOfPlaybackEvent;
    Event<> reachedStartOfPlaybackEvent;
    /// True for a play towards the end at which it already rests.
    Event<bool> stateHasChangedEvent;

private:
    void PostAudio(UiDataStorageNodeAudioClip& clip) const;
    /// Wraps a looping time into [0, 1).
    static float Wrap(float time);

    State animateState = State::Start;
    bool looping = false;
    float animationSpeedScale = 1;

    bool hasHadEssentialValuesSet = false;
    float normalizedPlaybackTime = 0;
    float exteriorSetAnimationLength = 0;
    float playbackSpeed = 0;
    State previousState = State::Start;
    /// Kept from construction, so that a node can register before this one starts its life.
    std::vector<Ref<UiDataStorageNode>> affectedNodeList;
    /// Those whose counts the last update raised, which alone it takes back.
    std::vector<Ref<UiDataStorageNode>> startedNodeList;
};

}  // namespace Kelvane::Ui
