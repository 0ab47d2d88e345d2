/*
 * Turns presses and releases into taps on UI objects, and supplies the raycaster and occlusion
 * test that panels use. A press is stored under its pointer id until the release with that id
 * removes it and is compared with it. Raycasts pass through one optional static filter, and an
 * occluder works from a cached list of canvas groups that is rebuilt when a change is reported.
 */
#include "ui/model/input/ui_input.h"

#include <algorithm>

#include "engine/canvas/controls.h"
#include "engine/canvas/image.h"
#include "ui/model/input/rect_transform_extensions.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

UiInputModuleExtended::TouchedObjectInfo UiInputModuleExtended::PointedObject(const PointerEventData& data) {
    SceneObject* touched = data.pointerCurrentRaycast.object.Get();
    if (!touched) return {};
    Button* button = touched->GetComponent<Button>();
    if (!button) button = touched->GetComponentInParent<Button>(true);
    return {touched, button ? &button->GetObject() : nullptr};
}

void UiInputModuleExtended::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
    // The press is stored before the release is handled, so a press and release reported in the
    // same call can still make a tap.
    if (pressed) uiInteractionTouches.push_back({PointedObject(data), data.pointerId});
    if (released) PointerUp(data);
    InputModule::ProcessTouchPress(data, pressed, released);
}

void UiInputModuleExtended::PointerUp(const PointerEventData& data) {
    const TouchedObjectInfo up = PointedObject(data);
    const auto record =
        std::find_if(uiInteractionTouches.begin(), uiInteractionTouches.end(),
                     [&](const TouchUiInteractionInfo& info) { return info.touchId == data.pointerId; });
    if (record == uiInteractionTouches.end()) return;
    // Copied out because erasing invalidates the record. It is erased before the checks below, so
    // a release that makes no tap also leaves nothing behind for a later touch with the same id.
    const TouchedObjectInfo down = record->onTouchDownUiObject;
    uiInteractionTouches.erase(record);
    // Requiring an object under the press keeps a press and release over nothing from matching as
    // two nulls.
    const bool sameObject = down.touchedObject && down.touchedObject.Get() == up.touchedObject.Get();
    // Covers a finger that slides within a button, such as a press on its label and a release on
    // its icon: the objects differ but the button is the same.
    const bool sameButton = down.touchedObject && down.relatedPressableObject &&
                            down.relatedPressableObject.Get() == up.relatedPressableObject.Get();
    if (!sameObject && !sameButton) return;
    if (up.touchedObject && up.touchedObject->Tag() == InvisibleUiTag) return;
    validTapOnUiObjectEvent(up);
}

void UiRaycaster::Describe(TypeBuilder<UiRaycaster>& type) {
    type.Base<GraphicRaycaster>().Field("uiPanel", &UiRaycaster::uiPanel);
}

void UiRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    GraphicRaycaster::Raycast(data, results);
    // The filter gets the caller's whole vector and may change it in place.
    if (filterRaycastArrayDelegate) filterRaycastArrayDelegate(results);
}

void UiRaycaster::Raycast(Vector2 position, EventSystem* eventSystem, std::vector<RaycastResult>& results) {
    PointerEventData data;
    data.eventSystem = eventSystem;
    data.position = position;
    // Goes through the other overload, so the filter applies here too.
    Raycast(data, results);
}

void UiRaycaster::OnWake() {
    GraphicRaycaster::OnWake();
    if (uiPanel) uiPanel->OnRaycasterAdded(*this);
}

void UiRaycaster::OnDestroyed() {
    // The panel is told before the base class tears down, the reverse of the order in OnWake.
    if (uiPanel) uiPanel->OnRaycasterRemoved(*this);
    GraphicRaycaster::OnDestroyed();
}

void Occluder::Describe(TypeBuilder<Occluder>& type) {
    type.Base<Component>()
        .Field("image", &Occluder::image)
        .Field("imageAlphaShaderProperty", &Occluder::imageAlphaShaderProperty);
}

void Occluder::OnCanvasGroupChanged() {
    canvasGroupList.clear();
    // Starts at this object itself and climbs to the root, so groups on the same object count too.
    for (SceneObject* level = &GetObject(); level; level = level->Parent()) {
        for (CanvasGroup* group : level->GetComponents<CanvasGroup>()) canvasGroupList.emplace_back(group);
    }
}

float Occluder::Alpha() const {
    float alpha = 1;
    for (const auto& group : canvasGroupList) {
        if (group) alpha *= group->Alpha();
    }
    return alpha;
}

bool Occluder::GetOccludedArea(Rect& area) const {
    // Cleared before any return, so a caller never sees an old rectangle after a false result.
    area = {};
    const Image* shown = image.Get();
    // The test is for exactly 1: a single group at 0.99 is enough to stop the image from
    // occluding.
    if (Alpha() != 1 || !shown || !shown->GetCanvas() || !shown->IsActiveAndEnabled()) return false;
    if (!imageAlphaShaderProperty.empty()) {
        // A material property is read through its field table; one it lacks reads as 0.
        const UiMaterial* material = shown->GetMaterial();
        const Member* member = material ? material->GetType().FindMember(imageAlphaShaderProperty) : nullptr;
        double value = 0;
        if (member && member->type->kind == ValueType::Kind::Real) {
            member->Read(Instance::Of(*material), [&](void* field) { value = member->type->GetReal(field); });
        }
        // An image without a material, or a property that is not a real number, also leaves the
        // value at 0 and ends here.
        if (value != 1) return false;
    }
    const RectTransform* rect = shown->GetObject().GetComponent<RectTransform>();
    if (!rect) return false;
    area = RectTransformExtensions::GetScreenRectangle(*rect, shown->GetCanvas());
    return true;
}

}  // namespace Kelvane::Ui
