/*
 * Lights enter the renderer's list when enabled and leave it when disabled, so it holds references
 * to live components.
 */
#include "engine/render/light.h"

#include "engine/render/renderer.h"

namespace Engine {

void Light::Describe(TypeBuilder<Light>& type) {
    type.Base<Component>()
        .Field("kind", &Light::kind)
        .Field("colour", &Light::colour)
        .Field("groundColour", &Light::groundColour)
        .Field("intensity", &Light::intensity)
        .Field("shadowStrength", &Light::shadowStrength);
}

void Light::OnEnabled() {
    App().Service<Renderer>().Add(*this);
}

void Light::OnDisabled() {
    // Looked up softly, since a missing renderer leaves nothing to undo.
    if (Renderer* renderer = App().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace Engine
