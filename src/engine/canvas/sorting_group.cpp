/*
 * Holds the draw order of a group and notifies CanvasSystem when that order, another field or the
 * enabled state changes.
 */
#include "engine/canvas/sorting_group.h"

#include "engine/canvas/canvas_system.h"

namespace Engine {

void SortingGroup::Describe(TypeBuilder<SortingGroup>& type) {
    type.Base<Component>().Field("sortingOrder", &SortingGroup::sortingOrder).Primary("sortingOrder");
}

void SortingGroup::SetSortingOrder(int value) {
    // Setting the same order again does not notify the canvas system.
    if (value == sortingOrder) return;
    sortingOrder = value;
    CanvasSystem::NotifyHierarchyChanged();
}

void SortingGroup::OnEnabled() {
    CanvasSystem::NotifyHierarchyChanged();
}

void SortingGroup::OnDisabled() {
    CanvasSystem::NotifyHierarchyChanged();
}

void SortingGroup::OnFieldsChanged() {
    CanvasSystem::NotifyHierarchyChanged();
}

}  // namespace Engine
