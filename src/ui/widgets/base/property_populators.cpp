/*
 * Mirrors single properties of UI elements, such as activity, sorting, layout, colour, material
 * and progress, from their nodes. In the usual pattern `Setup` checks the references and pairs a
 * node value with what the element shows at that moment, and `Refresh` writes whichever of the two
 * applies. `Setup` must therefore come before the first `Refresh`, or the defaults would be blank
 * instead of the element's own. The material populator works on a private copy instead, the
 * progress populator keeps a moving value between refreshes, and the onboarding populator binds
 * its value in `Register`.
 */
#include "ui/widgets/base/property_populators.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/application.h"

namespace Kelvane::Ui {

void UiEnablePopulator::Describe(TypeBuilder<UiEnablePopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeEnable>>()
        .Field("enableData", &UiEnablePopulator::node)
        .Field("enableSceneObject", &UiEnablePopulator::enableSceneObject);
}

bool UiEnablePopulator::Setup() {
    UiDataStorageNodeEnable* data = node.Get();
    SceneObject* target = enableSceneObject.Get();
    if (!data || !target) return false;
    // An object authored as inactive stays inactive while the node gives no value: the default is
    // then false, and `Refresh` writes false.
    enabledSelf = {*data, data->enabledSelf, target->ActiveSelf()};
    return true;
}

void UiEnablePopulator::Refresh() {
    // Written without a comparison, so a change made to the active state elsewhere lasts until the
    // next `Refresh`. A target that is gone is skipped.
    if (SceneObject* target = enableSceneObject.Get()) target->SetActive(enabledSelf.Value());
}

void UiCanvasPopulator::Describe(TypeBuilder<UiCanvasPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeCanvas>>()
        .Field("canvasData", &UiCanvasPopulator::node)
        .Field("canvas", &UiCanvasPopulator::canvas);
}

bool UiCanvasPopulator::Setup() {
    UiDataStorageNodeCanvas* data = node.Get();
    Canvas* target = canvas.Get();
    if (!data || !target) return false;
    disabled = {*data, data->disabled, !target->Enabled()};
    overrideSorting = {*data, data->enableSorting, target->OverrideSorting()};
    sortOrder = {*data, data->sortOrder, target->SortingOrder()};
    return true;
}

void UiCanvasPopulator::RegisterObservers() {
    // Needs the bindings made in `Setup`: observing a value without a holder returns an empty
    // connection, and its changes would never cause a `Refresh`. The address of the element value
    // is stored as the key, so the values must stay where they are.
    RegisterForObservation(disabled);
    RegisterForObservation(overrideSorting);
    RegisterForObservation(sortOrder);
}

void UiCanvasPopulator::UnregisterObservers() {
    // Finds each observation by the address it was registered with; keep this list in step with
    // `RegisterObservers`.
    UnregisterForObservation(&disabled);
    UnregisterForObservation(&overrideSorting);
    UnregisterForObservation(&sortOrder);
}

void UiCanvasPopulator::Refresh() {
    Canvas* target = canvas.Get();
    if (!target) return;
    target->GetObject().SetActive(!disabled.Value());
    target->SetOverrideSorting(overrideSorting.Value());
    target->SetSortingOrder(sortOrder.Value());
}

void UiSortingGroupPopulator::Describe(TypeBuilder<UiSortingGroupPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeSortingGroup>>()
        .Field("sortingGroupData", &UiSortingGroupPopulator::node)
        .Field("sortingGroup", &UiSortingGroupPopulator::sortingGroup);
}

bool UiSortingGroupPopulator::Setup() {
    UiDataStorageNodeSortingGroup* data = node.Get();
    SortingGroup* target = sortingGroup.Get();
    if (!data || !target) return false;
    // The group's own order is the fallback, so a node without a value leaves the sorting as
    // authored.
    sortingOrder = {*data, data->sortingOrder, target->SortingOrder()};
    return true;
}

void UiSortingGroupPopulator::Refresh() {
    if (SortingGroup* target = sortingGroup.Get()) target->SetSortingOrder(sortingOrder.Value());
}

void UiLayoutGroupPopulator::Describe(TypeBuilder<UiLayoutGroupPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeLayoutGroup>>()
        .Field("layoutGroupData", &UiLayoutGroupPopulator::node)
        .Field("layoutGroup", &UiLayoutGroupPopulator::layoutGroup);
}

bool UiLayoutGroupPopulator::Setup() {
    UiDataStorageNodeLayoutGroup* data = node.Get();
    LayoutGroup* target = layoutGroup.Get();
    if (!data || !target) return false;
    childAlignment = {*data, data->childAlignment, target->ChildAlignment()};
    return true;
}

void UiLayoutGroupPopulator::Refresh() {
    // The alignment is handed over at each `Refresh`, changed or not.
    if (LayoutGroup* target = layoutGroup.Get()) target->SetChildAlignment(childAlignment.Value());
}

void UiAspectRatioFitterPopulator::Describe(TypeBuilder<UiAspectRatioFitterPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeAspectRatioFitter>>()
        .Field("aspectRatioFitterData", &UiAspectRatioFitterPopulator::node)
        .Field("aspectRatioFitter", &UiAspectRatioFitterPopulator::aspectRatioFitter);
}

bool UiAspectRatioFitterPopulator::Setup() {
    UiDataStorageNodeAspectRatioFitter* data = node.Get();
    AspectRatioFitter* target = aspectRatioFitter.Get();
    if (!data || !target) return false;
    aspectMode = {*data, data->aspectMode, target->aspectMode};
    aspectRatio = {*data, data->aspectRatio, target->aspectRatio};
    return true;
}

void UiAspectRatioFitterPopulator::Refresh() {
    AspectRatioFitter* target = aspectRatioFitter.Get();
    if (!target) return;
    const AspectRatioFitter::Mode mode = aspectMode.Value();
    const float ratio = aspectRatio.Value();
    // Only a real change lays the rectangle out again.
    if (target->aspectMode == mode && SameValue(target->aspectRatio, ratio)) return;
    // These are plain fields, so writing them has no effect on the layout by itself. Both are set
    // before the single `OnFieldsChanged` call, so that the fitter never works with a new mode and
    // an old ratio.
    target->aspectMode = mode;
    target->aspectRatio = ratio;
    target->OnFieldsChanged();
}

void UiOutlinePopulator::Describe(TypeBuilder<UiOutlinePopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeOutline>>()
        .Field("outlineData", &UiOutlinePopulator::node)
        .Field("outline", &UiOutlinePopulator::outline);
}

bool UiOutlinePopulator::Setup() {
    UiDataStorageNodeOutline* data = node.Get();
    Outline* target = outline.Get();
    if (!data || !target) return false;
    colorValue = {*data, data->colour, target->effectColour};
    return true;
}

void UiOutlinePopulator::Refresh() {
    Outline* target = outline.Get();
    if (!target) return;
    const Colour colour = colorValue.Value();
    // Stops here while the colour is unchanged, so `OnFieldsChanged` runs only after a real
    // change.
    if (target->effectColour == colour) return;
    target->effectColour = colour;
    target->OnFieldsChanged();
}

void UiParticleEmitterPopulator::Describe(TypeBuilder<UiParticleEmitterPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeParticles>>()
        .Field("particlesData", &UiParticleEmitterPopulator::node)
        .Field("particles", &UiParticleEmitterPopulator::particles);
}

bool UiParticleEmitterPopulator::Setup() {
    UiDataStorageNodeParticles* data = node.Get();
    UiParticles* target = particles.Get();
    if (!data || !target) return false;
    // Keeps the emitter's own colour for as long as the node has none.
    colorValue = {*data, data->colour, target->GetColour()};
    return true;
}

void UiParticleEmitterPopulator::Refresh() {
    if (UiParticles* target = particles.Get()) target->SetColour(colorValue.Value());
}

void UIMaterialPopulator::Describe(TypeBuilder<UIMaterialPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeMaterial>>()
        .Field("graphicsData", &UIMaterialPopulator::node)
        .Field("graphics", &UIMaterialPopulator::graphics);
}

bool UIMaterialPopulator::Setup() {
    Graphic* target = graphics.Get();
    if (!node.Get() || !target) return false;
    // Remembered so that `Shutdown` can put it back; it may be null.
    original = target->GetMaterialAsset();
    // The copy keeps the node's colours and numbers off the original asset, which other graphics
    // may share. A graphic without a material gets a new one.
    material = original ? Clone(*original) : MakeAsset<UiMaterial>();
    target->SetMaterial(material);
    return true;
}

void UIMaterialPopulator::Refresh() {
    UiDataStorageNodeMaterial* data = node.Get();
    Graphic* target = graphics.Get();
    if (!data || !target || !material) return;
    // The version tells whether any setter below really changed the material. If one colour out of
    // three differs, the version moves and the graphic is marked dirty once; if none does, it is
    // left alone.
    const std::uint32_t before = material->Version();
    // Setting what the material holds already changes nothing, so that a still panel rebuilds nothing.
    for (const ColourShaderValue& value : data->colourShaderValue) {
        // Values without an assignment are skipped, so a property that the node never sets keeps
        // what the copied material had.
        if (value.Assigned()) material->SetColour(value.ShaderName(), value.Value());
    }
    for (const FloatShaderValue& value : data->floatShaderValue) {
        if (value.Assigned()) material->SetNumber(value.ShaderName(), value.Value());
    }
    if (material->Version() != before) target->SetMaterialDirty();
}

void UIMaterialPopulator::Shutdown() {
    Graphic* target = graphics.Get();
    // Restores the original only if the graphic still shows this populator's copy; a material that
    // something else has put there since is left in place.
    if (target && target->GetMaterialAsset() == material) target->SetMaterial(original);
    material.reset();
}

void UiProgressPopulator::Describe(TypeBuilder<UiProgressPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeProgress>>()
        .Field("progressData", &UiProgressPopulator::node)
        .Field("progressBar", &UiProgressPopulator::progressBar)
        .Field("filledImage", &UiProgressPopulator::filledImage)
        .Field("filledKelvaneImage", &UiProgressPopulator::filledKelvaneImage)
        .Field("inverted", &UiProgressPopulator::inverted)
        .Field("smoothing", &UiProgressPopulator::smoothing)
        .Field("smoothingDirection", &UiProgressPopulator::smoothingDirection);
}

bool UiProgressPopulator::Setup() {
    if (!node.Get()) return false;
    // The first target present, in this order, supplies the starting progress, so easing begins at
    // what the element shows. `Refresh` writes to all targets that are present, not just to this
    // one. With no target at all, set-up fails.
    if (const ProgressBarScaler* bar = progressBar.Get()) {
        currentProgress = bar->progress;
    } else if (const Image* image = filledImage.Get()) {
        currentProgress = image->FillAmount();
    } else if (const KelvaneImage* image = filledKelvaneImage.Get()) {
        currentProgress = image->FillAmount();
    } else {
        return false;
    }
    return true;
}

void UiProgressPopulator::Refresh() {
    const UiDataStorageNodeProgress* data = node.Get();
    if (!data) return;
    float target = data->Progress();
    // A progress of 0.3 is shown as 0.7.
    if (inverted) target = 1 - target;
    // Compared after inversion, so the direction is that of the shown bar. When an inverted node
    // goes from 0.2 to 0.5, the bar falls from 0.8 to 0.5, which `Negative` eases and `Positive`
    // does not.
    const bool rising = target >= currentProgress;
    const bool eased = smoothing > 0 && (smoothingDirection == SmoothingDirection::Both ||
                                         (rising && smoothingDirection == SmoothingDirection::Positive) ||
                                         (!rising && smoothingDirection == SmoothingDirection::Negative));
    if (eased) {
        // `smoothing` is the share of the gap left after one unit of frame time, which makes
        // easing towards a fixed target independent of the frame rate. With 0.25 and a frame of
        // 0.5, the power is 0.5 and the step 0.5: going from 0 to 1 the bar reaches 0.5, then
        // 0.75, leaving 0.25 after a full unit. A smoothing of 1 or more gives a step of 0, and an
        // eased bar stands still.
        const float step = std::clamp(1 - std::pow(smoothing, Time().DeltaTime()), 0.0f, 1.0f);
        currentProgress = std::lerp(currentProgress, target, step);
    } else {
        // Without easing, the bar jumps straight to the target.
        currentProgress = target;
    }
    if (ProgressBarScaler* bar = progressBar.Get()) bar->progress = currentProgress;
    if (Image* image = filledImage.Get()) image->SetFillAmount(currentProgress);
    if (KelvaneImage* image = filledKelvaneImage.Get()) image->SetFillAmount(currentProgress);
}

void UiOnboardingPopulator::Describe(TypeBuilder<UiOnboardingPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeOnboarding>>()
        .Field("onboardingData", &UiOnboardingPopulator::node)
        .Field("_id", &UiOnboardingPopulator::id)
        .Field("_selectedComponent", &UiOnboardingPopulator::selectedComponent);
}

void UiOnboardingPopulator::Register(UiDataStorageNode* value) {
    // The base call comes first because the next line dereferences `node`. If it throws for a node
    // of the wrong kind, the earlier node and its binding both stay.
    UiPopulatorOf::Register(&Require(value));
    // Replaces any earlier binding. The present id becomes the fallback for a node that gives
    // none, and an unset id counts as empty text.
    idValue.emplace(*node, node->onboardingElementId, id.value_or(""));
}

void UiOnboardingPopulator::Refresh() {
    // Does nothing until a node has been registered. Afterwards `id` always holds a text, even if
    // it was unset before.
    if (idValue) id = idValue->Value();
}

void RegisterPropertyPopulators() {
    // `UiPopulator`, the common base, is registered here along with the populators of this group.
    Register<UiPopulator, UiEnablePopulator, UiCanvasPopulator, UiSortingGroupPopulator, UiLayoutGroupPopulator,
             UiAspectRatioFitterPopulator, UiOutlinePopulator, UiParticleEmitterPopulator, UIMaterialPopulator,
             UiProgressPopulator, UiOnboardingPopulator>();
}

}  // namespace Kelvane::Ui
