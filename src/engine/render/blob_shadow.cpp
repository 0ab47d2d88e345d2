/*
 * Describes the shadow's three numbers to content and keeps the component on the Renderer's list
 * from OnEnabled until OnDisabled; the drawing is the Renderer's.
 */
#include "engine/render/blob_shadow.h"

#include "engine/render/renderer.h"

namespace Engine {

void BlobShadow::Describe(TypeBuilder<BlobShadow>& type) {
    type.Base<Component>()
        .Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("groundHeight", &BlobShadow::groundHeight);
}

void BlobShadow::OnEnabled() {
    App().Service<Renderer>().Add(*this);
}

void BlobShadow::OnDisabled() {
    // At shutdown the renderer may already be gone, so a null one is passed over.
    if (Renderer* renderer = App().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace Engine
