/*
 * Drives UI elements from the playhead of an animate node. At setup, on enabling and every frame,
 * a populator first hands the node the total length of its animation, then reads back the
 * normalised time and poses its element with it. The base class keeps that sequence and the hiding
 * of the object by state. The subclasses supply the length, from a curve or a clip, and write the
 * pose to a tint, a scale, a material number or a sampled clip. Changes of state come in through
 * the node's event, outside the frame loop.
 */
#include "ui/widgets/images/animate_populators.h"

#include <algorithm>

namespace Kelvane::Ui {

void UiAnimatePopulator::Describe(TypeBuilder<UiAnimatePopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeAnimate>>()
        .Field("animationData", &UiAnimatePopulator::node)
        .Field("allowDisableSceneObjectOnState", &UiAnimatePopulator::allowDisableSceneObjectOnState)
        .Field("disableSceneObjectState", &UiAnimatePopulator::disableSceneObjectState);
}

// The order matters: Initialise lets a subclass record the authored look, as the scale variant
// does, before RefreshAnimate overwrites it, and DataUpdate gives the node its length before the
// first pose is read.
bool UiAnimatePopulator::Setup() {
    if (!node.Get()) return false;
    Initialise();
    DataUpdate();
    RefreshAnimate();
    return true;
}

void UiAnimatePopulator::Initialise() {
    UiDataStorageNodeAnimate& data = *node.Get();
    allowDisableSceneObjectState = {data, data.allowDisableSceneObjectState, allowDisableSceneObjectOnState};
    // The handler captures this, so the connection must not outlive the populator; Shutdown drops
    // it by assigning an empty one.
    stateChanged =
        data.stateHasChangedEvent.Add([this](bool inconsequential) { StateHasChangedListener(inconsequential); });
}

void UiAnimatePopulator::OnEnabled() {
    UiPopulatorOf::OnEnabled();
    // Until setup has succeeded there may be no node, or a curve without keys, so nothing is posed
    // yet.
    if (!WasSetup()) return;
    DataUpdate();
    RefreshAnimate();
}

UpdateState UiAnimatePopulator::OnFrame() {
    UiPopulatorOf::OnFrame();
    // The length is sent again each frame, so a curve or clip exchanged while running reaches the
    // node before the pose is taken.
    DataUpdate();
    RefreshAnimate();
    return UpdateState::Updating;
}

void UiAnimatePopulator::Refresh() {
    const bool allowed = allowDisableSceneObjectState.Value();
    // std::exchange stores the new value and returns the old one, so the flag is already current
    // when the call below reads it, and an unchanged value ends here.
    if (allowed == std::exchange(allowDisableSceneObjectOnState, allowed)) return;
    UpdateSceneObjectActiveStateFromData();
}

float UiAnimatePopulator::NormalizedPlaybackTime() const {
    const UiDataStorageNodeAnimate* data = node.Get();
    return data ? data->NormalizedPlaybackTime() : 0;
}

void UiAnimatePopulator::DataUpdate() {
    if (UiDataStorageNodeAnimate* data = node.Get()) data->SetAnimationTimeValues(TotalAnimationTime());
}

void UiAnimatePopulator::UpdateSceneObjectActiveStateFromData() {
    const UiDataStorageNodeAnimate* data = node.Get();
    if (!allowDisableSceneObjectOnState || !data) return;
    // With disableSceneObjectState at Start, a node in Start makes the object inactive and one in
    // End makes it active.
    GetObject().SetActive(data->AnimateState() != disableSceneObjectState);
}

void UiAnimatePopulator::StateHasChangedListener(bool inconsequential) {
    // An inconsequential change leaves the active flag as it is, so a hidden object does not
    // appear for a play that goes nowhere.
    if (!inconsequential) UpdateSceneObjectActiveStateFromData();
}

void UiAnimatePopulatorAlpha::Describe(TypeBuilder<UiAnimatePopulatorAlpha>& type) {
    type.Base<UiAnimatePopulatorCurve>()
        .Field("canvasRenderer", &UiAnimatePopulatorAlpha::canvasRenderer)
        .Field("canvasGroup", &UiAnimatePopulatorAlpha::canvasGroup);
}

void UiAnimatePopulatorAlpha::RefreshAnimate() {
    // The curve is read in seconds: with a last key at 0.25 and a normalised time of 0.5 it is
    // evaluated at 0.125.
    const float alpha = CurrentCurveValue();
    if (Graphic* graphic = canvasRenderer.Get()) graphic->SetTint(graphic->Tint().WithAlpha(alpha));
    if (CanvasGroup* group = canvasGroup.Get(); group && group->Alpha() != alpha) group->SetAlpha(alpha);
}

void UiAnimatePopulatorScale::Initialise() {
    UiAnimatePopulatorCurve::Initialise();
    // Taken before the first pose; read any later, it would be a scale the curve had already
    // shrunk.
    initialScale = GetObject().LocalScale();
}

void UiAnimatePopulatorScale::RefreshAnimate() {
    // An initial scale of 2 and a curve value of 0.25 give 0.5; a curve that overshoots to 1.3 is
    // held at the full 2.
    const Vector3 scale = initialScale * std::clamp(CurrentCurveValue(), 0.0f, 1.0f);
    if (GetObject().LocalScale() != scale) GetObject().SetLocalScale(scale);
}

void UiAnimatePopulatorShaderFloatProperty::Describe(TypeBuilder<UiAnimatePopulatorShaderFloatProperty>& type) {
    type.Base<UiAnimatePopulatorCurve>()
        .Field("maskableGraphic", &UiAnimatePopulatorShaderFloatProperty::maskableGraphic)
        .Field("shaderPropertyName", &UiAnimatePopulatorShaderFloatProperty::shaderPropertyName);
}

void UiAnimatePopulatorShaderFloatProperty::OnWake() {
    UiAnimatePopulatorCurve::OnWake();
    Graphic* graphic = maskableGraphic.Get();
    if (!graphic) return;
    original = graphic->GetMaterialAsset();
    // A graphic without a material still gets a fresh one, since Setup refuses to run while there
    // is none to write to.
    material = original ? Clone(*original) : MakeAsset<UiMaterial>();
    graphic->SetMaterial(material);
}

void UiAnimatePopulatorShaderFloatProperty::OnDestroyed() {
    Graphic* graphic = maskableGraphic.Get();
    // Only a graphic that still shows the copy is given the original back; a material assigned by
    // other code in the meantime stays.
    if (graphic && graphic->GetMaterialAsset() == material) graphic->SetMaterial(original);
    material.reset();
    UiAnimatePopulatorCurve::OnDestroyed();
}

void UiAnimatePopulatorShaderFloatProperty::RefreshAnimate() {
    Graphic* graphic = maskableGraphic.Get();
    if (!graphic || !material) return;
    const std::uint32_t before = material->Version();
    material->SetNumber(shaderPropertyName, CurrentCurveValue());
    // The version tells whether the write changed anything, so a resting animation does not dirty
    // the graphic every frame.
    if (material->Version() != before) graphic->SetMaterialDirty();
}

void Ui3dAnimatePopulatorShaderFloatProperty::Describe(TypeBuilder<Ui3dAnimatePopulatorShaderFloatProperty>& type) {
    type.Base<UiAnimatePopulatorCurve>()
        .Field("meshRenderer", &Ui3dAnimatePopulatorShaderFloatProperty::meshRenderer)
        .Field("shaderPropertyName", &Ui3dAnimatePopulatorShaderFloatProperty::shaderPropertyName);
}

void Ui3dAnimatePopulatorShaderFloatProperty::RefreshAnimate() {
    MeshRenderer* renderer = meshRenderer.Get();
    if (!renderer) return;
    const float value = CurrentCurveValue();
    Material& material = renderer->GetMaterial();
    // An unchanged number is not written: a write marks merged geometry for rebuilding.
    if (!material.HasProperty(shaderPropertyName) || material.GetNumber(shaderPropertyName) != value)
        material.SetNumber(shaderPropertyName, value);
}

void UiAnimatePopulatorSingleClip::Describe(TypeBuilder<UiAnimatePopulatorSingleClip>& type) {
    type.Base<UiAnimatePopulator>().Field("cachedAnimation", &UiAnimatePopulatorSingleClip::cachedAnimation);
}

bool UiAnimatePopulatorSingleClip::Setup() {
    hasCalledSetup = true;
    // The length is asked for at once, so a player with a clip is needed first.
    const ClipPlayer* player = cachedAnimation.Get();
    return player && player->Clip() && UiAnimatePopulator::Setup();
}

float UiAnimatePopulatorSingleClip::TotalAnimationTime() const {
    const ClipPlayer* player = cachedAnimation.Get();
    return player && player->Clip() ? player->Clip()->Length() : 0;
}

std::string UiAnimatePopulatorSingleClip::ClipName() const {
    const ClipPlayer* player = cachedAnimation.Get();
    return player && player->Clip() ? player->Clip()->Name() : std::string();
}

void UiAnimatePopulatorSingleClip::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    Require(cachedAnimation.Get()).AddClip(std::move(clip), std::move(name));
}

void UiAnimatePopulatorSingleClip::SetClip(std::shared_ptr<AnimationClip> clip) {
    Require(cachedAnimation.Get()).SetClip(std::move(clip));
    // The old clip's resting pose may have set the flag, which would keep the new clip from being
    // sampled. The length follows before the pose, as in setup.
    skipAnimationUpdate = false;
    DataUpdate();
    RefreshAnimate();
}

void UiAnimatePopulatorSingleClip::OnEnabled() {
    UiAnimatePopulator::OnEnabled();
    if (!WasSetup()) return;
    // The base call has already posed once, but perhaps with sampling skipped; clearing the flag
    // and posing again forces a real sample.
    skipAnimationUpdate = false;
    RefreshAnimate();
    UpdateSceneObjectActiveStateFromData();
}

void UiAnimatePopulatorSingleClip::RefreshAnimate() {
    ClipPlayer* player = cachedAnimation.Get();
    const UiDataStorageNodeAnimate* data = node.Get();
    if (!player || !data) return;
    if (player->IsPlaying()) player->Stop();
    if (!skipAnimationUpdate) {
        if (ClipState* state = player->Clip() ? player->State(player->Clip()->Name()) : nullptr) {
            state->enabled = true;
            state->SetNormalisedTime(NormalizedPlaybackTime());
            state->weight = 1;
            player->Sample();
            // Only sampled: it must not play on by itself.
            state->enabled = false;
        }
    }
    // Set after the sampling above, so the first frame in Start or End still writes the exact end
    // pose. Later frames then only stop the player, leaving the posed objects free for other code
    // to move.
    if (data->AnimateState() == State::Start || data->AnimateState() == State::End) skipAnimationUpdate = true;
}

void UiAnimatePopulatorSingleClip::StateHasChangedListener(bool inconsequential) {
    // Cleared for inconsequential changes too, because only the hiding depends on that argument,
    // not the pose.
    skipAnimationUpdate = false;
    UiAnimatePopulator::StateHasChangedListener(inconsequential);
}

void RegisterAnimatePopulators() {
    Register<UiAnimatePopulator, UiAnimatePopulatorCurve, UiAnimatePopulatorAlpha, UiAnimatePopulatorScale,
             UiAnimatePopulatorShaderFloatProperty, Ui3dAnimatePopulatorShaderFloatProperty,
             UiAnimatePopulatorSingleClip>();
}

}  // namespace Kelvane::Ui
