/*
 * Ties the place of scene objects to nodes. The two position populators work both ways: set-up
 * gives the node a starting value, Refresh moves the object to the node's value, and OnRectChanged
 * writes a position changed by layout back into the node. The rectangle populator goes one way,
 * from element to node.
 */
#include "ui/widgets/placement/position_populators.h"

#include "ui/model/input/rect_transform_extensions.h"

namespace Kelvane::Ui {

namespace {

/// The node's value when it has one, else the element's own; written into the node either way.
template <class Holder>
typename Holder::Type Seed(Holder& holder, typename Holder::Type own) {
    // Read before SetValue marks the holder as assigned. With an unassigned holder and an element
    // at (10, 20, 0), the node receives (10, 20, 0), so the first refresh does not move the
    // element.
    typename Holder::Type start = holder.Assigned() ? holder.Value() : own;
    holder.SetValue(start);
    return start;
}

}  // namespace

void UiScreenPositionPopulator::Describe(TypeBuilder<UiScreenPositionPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeScreenPosition>>().Field("screenPositionData",
                                                                      &UiScreenPositionPopulator::node);
}

bool UiScreenPositionPopulator::Setup() {
    UiDataStorageNodeScreenPosition* data = node.Get();
    if (!data) return false;
    screenPosition = {*data, data->screenPosition, Seed(data->screenPosition, GetObject().Position())};
    return true;
}

void UiScreenPositionPopulator::Refresh() {
    const Vector3 position = screenPosition.Value();
    // Compared first, so an object already in place is not set again; after OnRectChanged has
    // written the position to the node, the two agree.
    if (GetObject().Position() != position) GetObject().SetPosition(position);
}

void UiScreenPositionPopulator::OnRectChanged(bool /*resized*/) {
    // Layout may run before the first frame: the node is not bound then.
    if (!WasSetup() || !node) return;
    node->screenPosition.SetValue(GetObject().Position());
}

void UiScreenPositionAndRotationPopulator::Describe(TypeBuilder<UiScreenPositionAndRotationPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeScreenPositionAndRotation>>().Field(
        "screenPositionAndRotationData", &UiScreenPositionAndRotationPopulator::node);
}

bool UiScreenPositionAndRotationPopulator::Setup() {
    UiDataStorageNodeScreenPositionAndRotation* data = node.Get();
    if (!data) return false;
    const Vector3 start = Seed(data->screenPosition, GetObject().Position());
    // Takes the turn about z alone; the other two angles are not stored in the node.
    const float angle = Seed(data->rotation, ToEuler(GetObject().Rotation()).z);
    screenPosition = {*data, data->screenPosition, start};
    rotation = {*data, data->rotation, angle};
    return true;
}

// Both holders are registered, and UnregisterObservers has to release the same two.
void UiScreenPositionAndRotationPopulator::RegisterObservers() {
    RegisterForObservation(screenPosition);
    RegisterForObservation(rotation);
}

void UiScreenPositionAndRotationPopulator::UnregisterObservers() {
    UnregisterForObservation(&screenPosition);
    UnregisterForObservation(&rotation);
}

void UiScreenPositionAndRotationPopulator::Refresh() {
    SceneObject& object = GetObject();
    const Vector3 position = screenPosition.Value();
    // Built from z with x and y at zero, so an object that was tilted about those axes loses the
    // tilt at the first refresh.
    const Quaternion turned = Euler({0, 0, rotation.Value()});
    if (object.Position() != position) object.SetPosition(position);
    if (object.Rotation() != turned) object.SetRotation(turned);
}

// Hands back the position but not the angle; after set-up, rotation flows from the node to the
// object.
void UiScreenPositionAndRotationPopulator::OnRectChanged(bool /*resized*/) {
    if (!WasSetup() || !node) return;
    node->screenPosition.SetValue(GetObject().Position());
}

void UiScreenRectanglePopulator::Describe(TypeBuilder<UiScreenRectanglePopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeScreenRectangle>>()
        .Field("screenRectangleData", &UiScreenRectanglePopulator::node)
        .Field("canvas", &UiScreenRectanglePopulator::canvas);
}

// Needs a RectTransform as well as a node, since the rectangle is measured from it.
bool UiScreenRectanglePopulator::Setup() {
    return node && GetComponent<RectTransform>();
}

// Measures anew at each refresh, so the node follows movement and resizing without OnRectChanged.
void UiScreenRectanglePopulator::Refresh() {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!node || !rect) return;
    node->screenRectangle.SetValue(RectTransformExtensions::GetScreenRectangle(*rect, canvas.Get()));
}

void RegisterPositionPopulators() {
    Register<UiScreenPositionPopulator, UiScreenPositionAndRotationPopulator, UiScreenRectanglePopulator>();
}

}  // namespace Kelvane::Ui
