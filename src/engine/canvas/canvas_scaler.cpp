/*
 * Turns the screen's size or density into a scale factor and hands it to a canvas. `Handle` reads
 * the density from the input service, asks `ScaleFor` for the factor and writes the result to the
 * canvas; `ScaleFor` itself changes nothing.
 */
#include "engine/canvas/canvas_scaler.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/platform/input.h"

namespace Engine {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    type.Base<Component>()
        .Field("scaleMode", &CanvasScaler::scaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchMode", &CanvasScaler::matchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referenceDpi", &CanvasScaler::referenceDpi)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

// Layout leaves out the world canvases that have no scaler; this one may be on one.
CanvasScaler::CanvasScaler() {
    CanvasSystem::NotifyFittingChanged();
}

float CanvasScaler::ScaleFor(Vector2 screenSize, float dpi) const {
    switch (scaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor;
        // A 320 dpi screen against a reference of 160 gives scale 2; when either density is not
        // positive, the fixed factor stands in.
        case ScaleMode::ConstantPhysicalSize: return dpi > 0 && referenceDpi > 0 ? dpi / referenceDpi : scaleFactor;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    // Keeps zero and negative sizes out of the division and the logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    const Vector2 ratio = screenSize / referenceResolution;
    switch (matchMode) {
        case MatchMode::Expand: return std::min(ratio.x, ratio.y);
        case MatchMode::Shrink: return std::max(ratio.x, ratio.y);
        case MatchMode::MatchWidthOrHeight: break;
    }
    // Blending logarithms makes doubling and halving cancel: ratios 2 and 0.5 at a blend of 0.5
    // become 1 and -1, meet at 0, and give scale 1, where a plain average would give 1.25.
    const float blend = std::lerp(std::log2(ratio.x), std::log2(ratio.y), Clamp01(matchWidthOrHeight));
    return std::exp2(blend);
}

void CanvasScaler::Handle(Canvas& canvas, Vector2 screenSize) {
    const float scale = ScaleFor(screenSize, App().Service<Input>().Dpi());
    // A factor of zero or less leaves the canvas at the scale it had.
    if (scale > 0) canvas.SetScaleFactor(scale);
    canvas.SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

}  // namespace Engine
