/*
 * Fits UI to the screen in several independent ways. One scaler multiplies the usual canvas scale
 * by a curve over the physical diagonal, another component maps a UI rectangle to a camera
 * viewport, and a third sizes a progress bar along an edge of its parent. The bar depends on
 * order: its insets and sizes are captured first, and the frame step then reuses the insets with
 * the parent's current length. The text class swaps its material and marks itself for redrawing.
 */
#include "ui/widgets/fitting/screen_fitting.h"

#include <cmath>

#include "data/helpers/device_helper.h"
#include "engine/canvas/canvas.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"

namespace Kelvane::Ui {

void BrimoraCanvasScaler::Describe(TypeBuilder<BrimoraCanvasScaler>& type) {
    type.Base<CanvasScaler>()
        .Field("adjustScaleFromPhysicalScreenSize", &BrimoraCanvasScaler::adjustScaleFromPhysicalScreenSize)
        .Field("setupWithDefaultValuesOnAwake", &BrimoraCanvasScaler::setupWithDefaultValuesOnAwake)
        .Field("scaleScreenSizeCurve", &BrimoraCanvasScaler::scaleScreenSizeCurve);
}

Vector2 BrimoraCanvasScaler::ScreenResolution() {
    return Helper::ScreenSizeHelper::ScreenResolution();
}

float BrimoraCanvasScaler::PhysicalScreenSizeInInches() {
    return Helper::ScreenSizeHelper::PhysicalScreenSizeInInches();
}

void BrimoraCanvasScaler::SetDefaultScaleValues() {
    scaleMode = ScaleMode::ScaleWithScreenSize;
    scaleScreenSizeCurve = GetScaleCurveFromDefaultValues();
    referenceResolution = DefaultReferenceResolution();
}

Curve BrimoraCanvasScaler::GetScaleCurveFromDefaultValues() const {
    const ScaleValues values = DefaultScaleValues();
    Curve curve;
    // The keys are stored as given, without sorting, so a subclass must supply its sizes in
    // ascending order: minimum, reference, maximum.
    curve.keys = {{values.minScreenSize, values.scaleMultiplierForMinScreenSize},
                  {values.referenceScreenSize, 1},
                  {values.maxScreenSize, values.scaleMultiplierForMaxScreenSize}};
    return curve;
}

float BrimoraCanvasScaler::ScaleForPhysicalSize(Vector2 screenSize, float inches) const {
    const Vector2 ratio = screenSize / referenceResolution;
    float scale = 0;
    switch (matchMode) {
        case MatchMode::MatchWidthOrHeight: {
            // Blends in log space so that doubling one axis and halving the other cancel out.
            // Ratios of 2 and 0.5 at a match of 0.5 give logs 1 and -1, a blend of 0 and a scale
            // of 1, where a plain average would give 1.25.
            const float blend = std::lerp(std::log(ratio.x) / std::log(kLogBase),
                                          std::log(ratio.y) / std::log(kLogBase), matchWidthOrHeight);
            scale = std::pow(kLogBase, blend);
            break;
        }
        case MatchMode::Expand: scale = std::min(ratio.x, ratio.y); break;
        case MatchMode::Shrink: scale = std::max(ratio.x, ratio.y); break;
    }
    // The curve multiplies the finished fit in every match mode; a fit of 1.5 with a curve value
    // of 0.8 gives 1.2.
    return scale * scaleScreenSizeCurve.Evaluate(inches);
}

void BrimoraCanvasScaler::Handle(Canvas& canvas, Vector2 screenSize) {
    // The physical size matters only when scaling with the screen size; other modes, or the switch
    // turned off, use the base behaviour unchanged.
    if (!adjustScaleFromPhysicalScreenSize || scaleMode != ScaleMode::ScaleWithScreenSize) {
        CanvasScaler::Handle(canvas, screenSize);
        return;
    }
    const float scale = ScaleForPhysicalSize(screenSize, PhysicalScreenSizeInInches());
    // A screen without size, or a reference without one, gives nothing to scale by.
    if (std::isfinite(scale) && scale > 0) canvas.SetScaleFactor(scale);
    canvas.SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void BrimoraCanvasScaler::OnWake() {
    CanvasScaler::OnWake();
    // Replaces the authored scale mode, curve and reference resolution; clear the flag to keep
    // them.
    if (setupWithDefaultValuesOnAwake) SetDefaultScaleValues();
}

void CameraViewportFitter::Describe(TypeBuilder<CameraViewportFitter>& type) {
    type.Base<Component>()
        .Field("rectTransform", &CameraViewportFitter::rectTransform)
        .Field("canvas", &CameraViewportFitter::canvas)
        .Field("targetCamera", &CameraViewportFitter::targetCamera);
}

void CameraViewportFitter::OnFirstFrame() {
    if (!rectTransform || !canvas || !targetCamera) {
        // References missing at the first frame switch the component off, and setting them later
        // does not switch it back on.
        SetEnabled(false);
        return;
    }
    Refresh();
}

void CameraViewportFitter::Refresh() {
    if (!rectTransform || !canvas || !targetCamera) return;
    const Vector2 screen = App().Service<Input>().ScreenSize();
    // Guards the division below; the camera keeps its previous viewport.
    if (screen.x <= 0 || screen.y <= 0) return;
    // Seeded at the opposite ends so that any corner on the screen replaces them. On a 1000 by
    // 2000 screen, corners from (100, 500) to (900, 1500) give a viewport from (0.1, 0.25) to
    // (0.9, 0.75).
    Vector2 min(1), max(0);
    for (const Vector3& corner : rectTransform->WorldCorners()) {
        const Vector2 point = canvas->WorldToScreen(corner) / screen;
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    targetCamera->viewport = Rect::FromCorners(min, max);
}

void ProgressBarScaler::Describe(TypeBuilder<ProgressBarScaler>& type) {
    type.Base<EngineBehaviour>()
        .Field("edge", &ProgressBarScaler::edge)
        .Field("progress", &ProgressBarScaler::progress)
        .Field("minimumScale", &ProgressBarScaler::minimumScale)
        .Field("maximumScale", &ProgressBarScaler::maximumScale);
}

void ProgressBarScaler::OnFirstFrame() {
    localTransform = GetComponent<RectTransform>();
    parentTransform = localTransform ? localTransform->ParentRect() : nullptr;
    if (parentTransform && localTransform->Size().x != 0 && localTransform->Size().y != 0) {
        Initialise();
        return;
    }
    // Must come before DimensionsChanged, which captures only while the component is off. With a
    // parent, the capture switches it on again after the width is set to 1; without one it stays
    // off.
    SetEnabled(false);
    if (localTransform) localTransform->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1);
    DimensionsChanged();
}

void ProgressBarScaler::DimensionsChanged() {
    if (parentTransform && !Enabled()) Initialise();
}

void ProgressBarScaler::Initialise() {
    if (!localTransform || !parentTransform) return;
    const Vector2 parent = parentTransform->Size();
    const Vector2 size = localTransform->Size();
    width = size.x;
    height = size.y;
    const Vector2 anchorMin = localTransform->AnchorMin(), anchorMax = localTransform->AnchorMax();
    // Insets come from the anchors alone and are kept as lengths. In a parent 400 wide, anchors
    // from 0.1 to 0.75 give a left inset of 40 and a right one of 100; a later change of the
    // parent's size does not alter them until the next capture.
    left = anchorMin.x * parent.x;
    right = parent.x * (1 - anchorMax.x);
    top = parent.y * (1 - anchorMax.y);
    bottom = parent.y * anchorMin.y;
    SetEnabled(true);
}

float ProgressBarScaler::Length(float parentLength) const {
    // Progress is clamped to 0..1 first. With scales from 0.2 to 1 and progress 0.25, the fraction
    // is 0.4, so a parent length of 400 gives 160.
    return std::lerp(minimumScale, maximumScale, Clamp01(progress)) * parentLength;
}

void ProgressBarScaler::EngineFrame() {
    if (!localTransform || !parentTransform) return;
    // Read anew each frame so the length follows a resized parent; left and right use its width,
    // top and bottom its height.
    const Vector2 parent = parentTransform->Size();
    switch (edge) {
        case RectTransform::Edge::Left:
            localTransform->SetInsetAndSizeFromParentEdge(edge, left, Length(parent.x));
            break;
        case RectTransform::Edge::Right:
            localTransform->SetInsetAndSizeFromParentEdge(edge, right, Length(parent.x));
            break;
        case RectTransform::Edge::Top:
            localTransform->SetInsetAndSizeFromParentEdge(edge, top, Length(parent.y));
            break;
        case RectTransform::Edge::Bottom:
            localTransform->SetInsetAndSizeFromParentEdge(edge, bottom, Length(parent.y));
            break;
        default: throw InvalidOperationError("Unsupported edge mode");
    }
}

void KelvaneMeshText::Describe(TypeBuilder<KelvaneMeshText>& type) {
    type.Base<DistanceFieldText>().Field("overrideMaterial", &KelvaneMeshText::overrideMaterial);
}

void KelvaneMeshText::SetOverrideMaterial(std::shared_ptr<UiMaterial> value) {
    // Compares pointers, not contents: editing the present override in place and passing it again
    // does not mark the text for redrawing.
    if (value == overrideMaterial) return;
    overrideMaterial = std::move(value);
    SetMaterialDirty();
}

const UiMaterial* KelvaneMeshText::GetMaterial() const {
    // A null override hands back the base class's material, so clearing the override restores the
    // original look.
    return overrideMaterial ? overrideMaterial.get() : DistanceFieldText::GetMaterial();
}

void ResolutionConverter::Describe(TypeBuilder<ResolutionConverter>& type) {
    type.Base<Component>()
        .Field("sourceScenePath", &ResolutionConverter::sourceScenePath)
        .Field("sourceSceneHash", &ResolutionConverter::sourceSceneHash);
}

void RegisterScreenFitting() {
    Register<BrimoraCanvasScaler, CameraViewportFitter, ProgressBarScaler, KelvaneMeshText, AddSceneToBuild,
             ResolutionConverter>();
}

}  // namespace Kelvane::Ui
