/*
 * Moves a normalised time between 0 and 1 frame by frame and reports when it arrives at either
 * end. OnFrame hands UI seconds to Advance, which first takes back the animator counts of the
 * update before, then raises them again for the registered nodes if the node is playing, and last
 * moves the time. Arrivals and outside requests both change state through SetAnimateState, which
 * plays the turn-around sounds and raises the change event. Advance does nothing until
 * SetAnimationTimeValues has been called once.
 */
#include "ui/model/nodes/animate_node.h"

#include <algorithm>
#include <cmath>

#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

void UiDataStorageNodeAnimate::Describe(TypeBuilder<UiDataStorageNodeAnimate>& type) {
    type.Base<UiDataStorageNode>()
        .Field("allowDisableSceneObjectState", &UiDataStorageNodeAnimate::allowDisableSceneObjectState)
        .Field("forwardAudio", &UiDataStorageNodeAnimate::forwardAudio)
        .Field("backwardAudio", &UiDataStorageNodeAnimate::backwardAudio)
        .Field("animateState", &UiDataStorageNodeAnimate::animateState)
        .Field("looping", &UiDataStorageNodeAnimate::looping)
        .Field("animationSpeedScale", &UiDataStorageNodeAnimate::animationSpeedScale);
}

void UiDataStorageNodeAnimate::PostAudio(UiDataStorageNodeAudioClip& clip) const {
    // This writes to the clip node's own properties, so the value stays there after the sound was
    // posted.
    clip.audioClipProperties->spatialBlend = 0;
    PostFrom(*this, NotificationPlayAudioClip(clip.audioClipProperties, nullptr, 0));
}

void UiDataStorageNodeAnimate::SetAnimateState(State value) {
    if (value == State::Start) normalizedPlaybackTime = 0;
    if (value == State::End) normalizedPlaybackTime = 1;
    // At this point previousState is still the state before the current one. In the run Backward,
    // Start, Forward it holds Backward when Forward arrives, so forwardAudio plays.
    if (value == State::Forward && previousState == State::Backward && forwardAudio) PostAudio(*forwardAudio);
    if (value == State::Backward && previousState == State::Forward && backwardAudio) PostAudio(*backwardAudio);
    const State old = std::exchange(animateState, value);
    previousState = old;
    // Setting the same state again raises no event, though Start and End have by then reset the
    // time and previousState has been updated.
    if (value == old) return;
    stateHasChangedEvent((old == State::Start && value == State::Backward) ||
                         (old == State::End && value == State::Forward));
}

float UiDataStorageNodeAnimate::NormalizedPlaybackTime() const {
    // The resting states win over the stored time, so a time set while the node rests is not
    // reported until it plays.
    if (animateState == State::Start) return 0;
    if (animateState == State::End) return 1;
    return normalizedPlaybackTime;
}

void UiDataStorageNodeAnimate::SetAnimationTimeValues(float animationLength) {
    // The speed is in full runs per second: a length of 4 seconds gives 0.25.
    exteriorSetAnimationLength = animationLength;
    // A length of zero, or less, ends a play at its first update.
    playbackSpeed = animationLength > 0 ? 1 / animationLength : 0;
    hasHadEssentialValuesSet = true;
}

void UiDataStorageNodeAnimate::RegisterAffectedNode(UiDataStorageNode& node) {
    // Duplicates are kept: a node registered twice is counted twice per update, and each
    // unregister drops one entry.
    affectedNodeList.emplace_back(&node);
}

void UiDataStorageNodeAnimate::UnregisterAffectedNode(UiDataStorageNode& node) {
    const auto found = std::find(affectedNodeList.begin(), affectedNodeList.end(), &node);
    if (found != affectedNodeList.end()) affectedNodeList.erase(found);
    // If the last update raised this node's count, it is lowered here, because StopAnimators will
    // no longer find the entry.
    const auto started = std::find(startedNodeList.begin(), startedNodeList.end(), &node);
    if (started == startedNodeList.end()) return;
    node.StopAnimator();
    startedNodeList.erase(started);
}

void UiDataStorageNodeAnimate::StopAnimators() {
    // The list is emptied before the calls, so a second call finds nothing and no count is taken
    // back twice.
    for (const auto& node : std::exchange(startedNodeList, {})) {
        if (node) node->StopAnimator();
    }
}

void UiDataStorageNodeAnimate::ReachedEndOfPlayback() {
    // The state changes before the event, so its handlers already see End and a time of 1.
    SetAnimateState(State::End);
    reachedEndOfPlaybackEvent();
}

void UiDataStorageNodeAnimate::ReachedStartOfPlayback() {
    SetAnimateState(State::Start);
    reachedStartOfPlaybackEvent();
}

float UiDataStorageNodeAnimate::Wrap(float time) {
    // Subtracting the floor works in both directions: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    return std::clamp(time - std::floor(time), 0.f, 1.f);
}

void UiDataStorageNodeAnimate::Advance(float seconds) {
    if (!hasHadEssentialValuesSet) return;
    // This comes before the check for playing, so the counts are also released on the first update
    // after play stops.
    StopAnimators();
    const bool playing = animateState == State::Forward || animateState == State::Backward;
    if (!playing) return;
    for (const auto& node : affectedNodeList) {
        if (!node) continue;
        node->StartAnimator();
        startedNodeList.push_back(node);
    }
    const bool instant = playbackSpeed == 0;
    // With a length of 2 seconds, a scale of 1 and 0.1 seconds passed, the step is 0.05.
    const float step = seconds * playbackSpeed * animationSpeedScale;
    if (animateState == State::Backward) {
        const float time = normalizedPlaybackTime - step;
        // Landing exactly on 0 counts as arrival, as does landing on 1 in forward play.
        if (time > 0 && !instant) {
            normalizedPlaybackTime = time;
        } else if (looping) {
            normalizedPlaybackTime = instant ? 0 : Wrap(time);
        } else {
            ReachedStartOfPlayback();
        }
        return;
    }
    const float time = normalizedPlaybackTime + step;
    if (time < 1 && !instant) {
        normalizedPlaybackTime = time;
    } else if (looping) {
        // A looping play without a length stays at 0 and keeps its playing state, so no end event
        // is raised.
        normalizedPlaybackTime = instant ? 0 : Wrap(time);
    } else {
        ReachedEndOfPlayback();
    }
}

void UiDataStorageNodeAnimate::OnInitialise(UiDataStorageNode* source) {
    UiDataStorageNode::OnInitialise(source);
    RegisterForUpdate(UpdateType::Frame);
}

void UiDataStorageNodeAnimate::OnShutdown() {
    if (IsRegisteredForUpdate(UpdateType::Frame)) UnregisterForUpdate(UpdateType::Frame);
    // No later update will run to take these counts back, so it has to happen here.
    StopAnimators();
    reachedStartOfPlaybackEvent.Clear();
    stateHasChangedEvent.Clear();
    reachedEndOfPlaybackEvent.Clear();
    UiDataStorageNode::OnShutdown();
}

UpdateState UiDataStorageNodeAnimate::OnFrame() {
    const UiManager* manager = Manager();
    // Without a manager the frame time is capped here, so that one long frame cannot make the
    // animation jump far ahead.
    Advance(manager ? manager->DeltaTime() : std::min(Time().UnscaledDeltaTime(), UiManager::maximumDeltaTime));
    return UpdateState::Updating;
}

}  // namespace Kelvane::Ui
