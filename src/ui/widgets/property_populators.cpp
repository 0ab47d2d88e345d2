/*
 * Applies node values to a scene object's active state and to a canvas. Setup binds each value to
 * the node with a default read from the target, and fails when the node or the target is missing;
 * Refresh then writes the values to the target. The canvas populator also observes its three
 * values, registering and unregistering them as a set.
 */
#include "ui/widgets/property_populators.h"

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
    // The object's present state is the default, so a node with no value of its own leaves the
    // object as it was.
    enabledSelf = {*data, data->enabledSelf, target->ActiveSelf()};
    return true;
}

void UiEnablePopulator::Refresh() {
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
    RegisterForObservation(disabled);
    RegisterForObservation(overrideSorting);
    RegisterForObservation(sortOrder);
}

void UiCanvasPopulator::UnregisterObservers() {
    // Has to name the same values as RegisterObservers; one added only there would stay
    // registered.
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

void RegisterPropertyPopulators() {
    // The list starts with UiPopulator and the two base types that the Describe functions above
    // name.
    Register<UiPopulator, UiPopulatorOf<UiDataStorageNodeEnable>, UiPopulatorOf<UiDataStorageNodeCanvas>,
             UiEnablePopulator, UiCanvasPopulator>();
}

}  // namespace Kelvane::Ui
