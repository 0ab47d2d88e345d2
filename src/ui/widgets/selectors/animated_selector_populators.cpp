/*
 * Moves a selector node's visuals from one state to the next, by clips or by sliding panels, and
 * reports starts and completions back to the node. Setup checks and prepares the entries; each
 * Refresh then polls the node's state string and follows the running transition. The clip
 * populator takes up a new state at once, while the slide runs to its end before it reads the
 * state again.
 */
#include "ui/widgets/selectors/animated_selector_populators.h"

#include <algorithm>

namespace Kelvane::Ui {

void UiSelectorPopulatorAnimation::Describe(TypeBuilder<UiSelectorPopulatorAnimation>& type) {
    type.Base<UiSelectorPopulator>()
        .Field("stateList", &UiSelectorPopulatorAnimation::stateList)
        .Field("animationObject", &UiSelectorPopulatorAnimation::animationObject)
        .Field("animateSingleClip", &UiSelectorPopulatorAnimation::animateSingleClip)
        .Field("animateAtStartup", &UiSelectorPopulatorAnimation::animateAtStartup);
}

// A clip player takes precedence when both targets are set. Its path returns before the
// subscription below, because Refresh polls the player for the end of a clip, while the single
// clip reports through the event.
bool UiSelectorPopulatorAnimation::Setup() {
    if (!UiSelectorPopulator::Setup() || stateList.empty()) return false;
    if (std::any_of(stateList.begin(), stateList.end(), [](const State& entry) { return !entry.animation; }))
        return false;
    ClipPlayer* player = animationObject.Get();
    UiAnimatePopulatorSingleClip* single = animateSingleClip.Get();
    if (player) {
        for (const State& entry : stateList) player->AddClip(entry.animation, entry.animation->Name());
        return true;
    }
    UiDataStorageNodeAnimate* animate = single ? single->AnimationDataStorageNode() : nullptr;
    if (!animate || !single->cachedAnimation) return false;
    for (const State& entry : stateList) single->AddClip(entry.animation, entry.animation->Name());
    // Each state started through the single clip completes at that node's next change of state.
    singleClipChanged = animate->stateHasChangedEvent.Add([this](bool) {
        // Zeroed before the loop, so a state started from inside OnStateComplete is owed to the
        // next change. If two states started since the last change, the loop reports twice, each
        // time with the entry current at that moment.
        const int owed = std::exchange(pendingCompletions, 0);
        UiDataStorageNodeSelector* data = node.Get();
        for (int completion = 0; completion < owed && data && CurrentState(); ++completion)
            data->OnStateComplete(CurrentState()->state);
    });
    return true;
}

void UiSelectorPopulatorAnimation::Refresh() {
    UiDataStorageNodeSelector* data = node.Get();
    if (!data) return;
    const std::string state = data->CurrentStateString();
    if (!CurrentState() || CurrentState()->state != state) {
        // Read before the reset below. No entry is current at first or after a state without one;
        // with animateAtStartup off, the next entry then reports its start without playing on the
        // clip player.
        const bool suppressed = !currentState && !animateAtStartup;
        currentState.reset();
        for (std::size_t index = 0; index < stateList.size() && !currentState; ++index) {
            if (stateList[index].state == state) currentState = index;
        }
        if (const State* entry = CurrentState()) {
            data->OnStateStarted(entry->state);
            if (UiAnimatePopulatorSingleClip* single = animateSingleClip.Get(); single && !animationObject) {
                single->SetClip(entry->animation);
                ++pendingCompletions;
            } else if (ClipPlayer* player = animationObject.Get(); player && !suppressed) {
                player->SetClip(entry->animation);
                player->Play(entry->animation->Name());
                playing = true;
            }
        }
    }
    // When a new clip replaces a running one, playing just stays set, so one completion follows,
    // for the newer state.
    if (!playing) return;
    const ClipPlayer* player = animationObject.Get();
    if (player && player->IsPlaying()) return;
    playing = false;
    // A state without an entry owes no completion.
    if (const State* entry = CurrentState()) data->OnStateComplete(entry->state);
}

bool UiSelectorPopulatorSlide::State::Active() const {
    const RectTransform* rect = transform.Get();
    return rect && rect->GetObject().ActiveSelf();
}

void UiSelectorPopulatorSlide::State::SetActive(bool value) {
    RectTransform* rect = transform.Get();
    // The slide's Refresh calls this at every step; without the check, origin would be recorded
    // again from a panel already moved.
    if (!rect || rect->GetObject().ActiveSelf() == value) return;
    // A rectangle places its object itself: the panel moves by its anchored position.
    if (value) {
        origin = Vector3(rect->AnchoredPosition(), 0);
    } else {
        rect->SetAnchoredPosition(Vector2(origin));
    }
    rect->GetObject().SetActive(value);
}

// With by at (400, 0) and alpha at 0.25, a panel resting at x 10 is placed at x 110.
void UiSelectorPopulatorSlide::State::Offset(Vector3 by, float alpha) {
    if (RectTransform* rect = transform.Get())
        rect->SetAnchoredPosition(Vector2(origin + by * std::clamp(alpha, 0.0f, 1.0f)));
}

void UiSelectorPopulatorSlide::Describe(TypeBuilder<UiSelectorPopulatorSlide>& type) {
    type.Base<UiSelectorPopulator>()
        .Field("stateList", &UiSelectorPopulatorSlide::stateList)
        .Field("offset", &UiSelectorPopulatorSlide::offset)
        .Field("duration", &UiSelectorPopulatorSlide::duration);
}

bool UiSelectorPopulatorSlide::Setup() {
    if (!UiSelectorPopulator::Setup() || stateList.empty()) return false;
    stateMap.Clear();
    for (std::size_t index = 0; index < stateList.size(); ++index) stateMap.Set(stateList[index].state, index);
    for (State& entry : stateList) {
        entry.SetActive(false);
        if (CanvasGroup* backdrop = entry.backdrop.Get()) backdrop->GetObject().SetActive(false);
    }
    return true;
}

void UiSelectorPopulatorSlide::FadeBackdrops(const State* shown, const State* leaving, float alpha) {
    CanvasGroup* in = shown ? shown->backdrop.Get() : nullptr;
    CanvasGroup* out = leaving ? leaving->backdrop.Get() : nullptr;
    // A backdrop shared by both states skips the fade-out and is held at alpha 1 below. Otherwise,
    // at alpha 0.25, the leaving one stands at 0.75 and the new one at 0.25.
    if (out && out != in) {
        out->SetBlocksRaycasts(false);
        out->SetAlpha(1 - alpha);
        if (alpha >= 1) out->GetObject().SetActive(false);
    }
    if (!in) return;
    in->GetObject().SetActive(true);
    // Only a backdrop fully up takes the touches meant for what lies under it.
    in->SetBlocksRaycasts(in == out || alpha >= 1);
    in->SetAlpha(in == out ? 1 : alpha);
}

void UiSelectorPopulatorSlide::Refresh() {
    UiDataStorageNodeSelector* data = node.Get();
    if (!data) return;
    // Equal indices mean that no slide is running; while they differ, the node's state is not
    // looked up. Two states without entries both give an empty index, so moving between them
    // starts nothing.
    if (currentState == previousState) {
        const std::string state = data->CurrentStateString();
        const std::size_t* found = stateMap.Find(state);
        currentState = found ? std::optional(*found) : std::nullopt;
        timer = 0;
        if (currentState == previousState) return;
        data->OnStateStarted(state);
    }
    State* shown = Entry(currentState);
    State* leaving = Entry(previousState);
    if (shown) shown->SetActive(true);
    timer += UiDeltaTime(data);
    // A duration of 0 ends the slide here, so the division below never sees it.
    if (!(duration > timer)) {
        if (shown) shown->Offset(offset, 0);
        if (leaving) leaving->SetActive(false);
        FadeBackdrops(shown, leaving, 1);
        // Marks the slide as over before the node is told, so a Refresh made from that call looks
        // for a new state.
        previousState = currentState;
        data->OnStateComplete(data->CurrentStateString());
        return;
    }
    const float alpha = timer / duration;
    if (leaving) leaving->Offset(offset, alpha);
    if (shown) shown->Offset(offset, 1 - alpha);
    FadeBackdrops(shown, leaving, alpha);
}

void RegisterAnimatedSelectorPopulators() {
    Register<UiSelectorPopulatorAnimation, UiSelectorPopulatorSlide>();
}

}  // namespace Kelvane::Ui
