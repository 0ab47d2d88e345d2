/*
 * Tells the canvas system of a change whenever a mask is switched on or off or its graphic is
 * shown or hidden; setting the value it already has notifies nobody.
 */
#include "engine/canvas/masks.h"

#include "engine/canvas/canvas_system.h"

namespace Engine {

void RectMask::Describe(TypeBuilder<RectMask>& type) {
    type.Base<Component>();
}

void RectMask::OnEnabled() {
    CanvasSystem::NotifyChanged();
}

void RectMask::OnDisabled() {
    CanvasSystem::NotifyChanged();
}

void Mask::Describe(TypeBuilder<Mask>& type) {
    type.Base<RectMask>().Field("showGraphic", &Mask::showGraphic);
}

void Mask::SetShowGraphic(bool value) {
    if (value == showGraphic) return;
    showGraphic = value;
    CanvasSystem::NotifyChanged();
}

}  // namespace Engine
