/*
 * Corrects UI elements for particular screens and orientations. The scene controller gathers the
 * adjustable components when it wakes, then passes them a display type and orientation before its
 * first frame and on each turn of the screen. Each component first restores its captured value and
 * then applies the matching correction; the rectangle-edge and animation variants have their steps
 * here.
 */
#include "ui/widgets/fitting/notch_adjustments.h"

#include "data/helpers/device_helper.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"

namespace Kelvane::Ui {

void AnchorInfo::Describe(TypeBuilder<AnchorInfo>& type) {
    type.Field("left", &AnchorInfo::left)
        .Field("right", &AnchorInfo::right)
        .Field("top", &AnchorInfo::top)
        .Field("bottom", &AnchorInfo::bottom);
}

AnchorInfo UiAdjustUiAnchor::CurrentUiValue() const {
    const Vector2 low = Rect().OffsetMin(), high = Rect().OffsetMax();
    // The aggregate's order is left, right, top, bottom, so the two corners' coordinates are
    // interleaved; SetUiValue undoes the same mapping.
    return {low.x, high.x, high.y, low.y};
}

void UiAdjustUiAnchor::SetUiValue(const AnchorInfo& value) {
    Rect().SetOffsetMin({value.left, value.bottom});
    Rect().SetOffsetMax({value.right, value.top});
}

void UiAdjustUiAnchor::ApplyAdjustDelta(const AnchorInfo& delta) {
    // Deltas are signed along the axes, not inwards: a top of -40 lowers the upper edge by 40,
    // while a left of 40 moves the left edge to the right.
    Rect().SetOffsetMin(Rect().OffsetMin() + Vector2(delta.left, delta.bottom));
    Rect().SetOffsetMax(Rect().OffsetMax() + Vector2(delta.right, delta.top));
}

void UiAdjustAnimation::CacheUiComponent() {
    player = GetComponent<ClipPlayer>();
    populator = GetComponent<UiAnimatePopulator>();
}

std::shared_ptr<AnimationClip> UiAdjustAnimation::CurrentUiValue() const {
    return player ? player->Clip() : nullptr;
}

void UiAdjustAnimation::ApplyAdjustDelta(const std::shared_ptr<AnimationClip>& clip) {
    ClipPlayer* target = player.Get();
    // SetUiValue comes through here too, so restoring a null captured clip leaves the present clip
    // in place.
    if (!target || !clip) return;
    target->SetClip(clip);
    if (ClipState* state = target->State(clip->Name())) {
        // The time is set before Sample, which poses the element within this call; without a
        // populator the clip starts at 0.
        const UiAnimatePopulator* animate = populator.Get();
        state->SetNormalisedTime(animate ? animate->NormalizedPlaybackTime() : 0);
    }
    target->Play();
    target->Sample();
}

void UiAdjustSceneController::Describe(TypeBuilder<UiAdjustSceneController>& type) {
    type.Base<EngineBehaviour>().Field("forceAdjustType", &UiAdjustSceneController::forceAdjustType);
}

bool UiAdjustSceneController::DeviceIsIPhoneX() {
    return Helper::DeviceHelper::IsIPhoneX();
}

ScreenOrientation UiAdjustSceneController::CurrentOrientation() {
    return OrientationOf(App().Service<Input>().ScreenSize());
}

void UiAdjustSceneController::OnWake() {
    EngineBehaviour::OnWake();
    hasForcedScreenOrientation = false;
    lastRecordedScreenOrientation = CurrentOrientation();
    CacheUiAdjustBehaviours();
}

void UiAdjustSceneController::CacheUiAdjustBehaviours() {
    cachedUiAdjustComponents.clear();
    // Searches from all roots of this object's scene, so the controller need not sit above the
    // elements it corrects. The list is a snapshot: call this again to include components added
    // later.
    for (SceneObject* root : GetObject().GetScene().Roots()) {
        for (UiAdjustComponent* adjust : root->GetComponentsInChildren<UiAdjustComponent>()) {
            cachedUiAdjustComponents.emplace_back(adjust);
        }
    }
}

void UiAdjustSceneController::RefreshUiPositions() {
    UiAdjustDisplayType type = forceAdjustType;
    if (type == UiAdjustDisplayType::None) {
        // With no forced type and no matching device, nothing is touched and elements keep their
        // authored values.
        if (!DeviceIsIPhoneX()) return;
        type = UiAdjustDisplayType::iPhoneX;
    }
    AdjustUiPositions(type, CurrentOrientation());
}

void UiAdjustSceneController::AdjustUiPositions(UiAdjustDisplayType type, ScreenOrientation orientation) {
    // Iterates over a copy, so an adjustment that causes the list to be rebuilt cannot invalidate
    // the loop; components that are gone are skipped.
    for (const Ref<UiAdjustComponent>& adjust : std::vector(cachedUiAdjustComponents)) {
        if (UiAdjustComponent* component = adjust.Get()) component->AdjustUi(type, orientation);
    }
}

void UiAdjustSceneController::EngineFrame() {
    // While this flag is set, turns are neither acted on nor recorded, so one that still differs
    // once it is cleared is handled on the next frame.
    if (hasForcedScreenOrientation) return;
    const ScreenOrientation now = CurrentOrientation();
    if (now == lastRecordedScreenOrientation) return;
    RefreshUiPositions();
    lastRecordedScreenOrientation = now;
}

void RegisterNotchAdjustments() {
    Register<UiAdjustComponent, UiAdjustRectHeight, UiAdjustCanvasScalerWidthHeightMatch, UiAdjustAnchoredPosition,
             UiAdjustLocalPosition, UiAdjustUiAnchor, UiAdjustAnimation, UiAdjustSceneController>();
}

}  // namespace Kelvane::Ui
