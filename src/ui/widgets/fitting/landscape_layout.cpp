/*
 * Switches a UI object between two layouts as the screen turns. Waking records the authored
 * rectangle and reference resolution as the portrait layout and applies the fitting one at once;
 * the frame hook then reapplies only when the orientation changes. Each application starts from
 * the recorded values, so landscape overrides never leak into portrait.
 */
#include "ui/widgets/fitting/landscape_layout.h"

#include "engine/platform/input.h"
#include "engine/scene/application.h"

namespace Kelvane::Ui {

void LandscapeLayout::Describe(TypeBuilder<LandscapeLayout>& type) {
    type.Base<Component>()
        .Field("anchorMin", &LandscapeLayout::anchorMin)
        .Field("anchorMax", &LandscapeLayout::anchorMax)
        .Field("pivot", &LandscapeLayout::pivot)
        .Field("anchoredPosition", &LandscapeLayout::anchoredPosition)
        .Field("sizeDelta", &LandscapeLayout::sizeDelta)
        .Field("referenceResolution", &LandscapeLayout::referenceResolution);
}

void LandscapeLayout::OnWake() {
    rect = GetComponent<RectTransform>();
    scaler = GetComponent<CanvasScaler>();
    // A missing rectangle or scaler is tolerated: its part of the record stays zero, and Apply
    // skips it as well.
    if (const RectTransform* placed = rect.Get()) {
        portrait.anchorMin = placed->AnchorMin();
        portrait.anchorMax = placed->AnchorMax();
        portrait.pivot = placed->Pivot();
        portrait.anchoredPosition = placed->AnchoredPosition();
        portrait.sizeDelta = placed->SizeDelta();
    }
    if (const CanvasScaler* scaling = scaler.Get()) portrait.referenceResolution = scaling->referenceResolution;
    // Laid out before the first frame is drawn.
    EngineFrame();
}

void LandscapeLayout::EngineFrame() {
    const ScreenOrientation orientation = OrientationOf(App().Service<Input>().ScreenSize());
    // `applied` is empty until the first call, so that call always lays out.
    if (applied == orientation) return;
    applied = orientation;
    Apply(orientation);
}

void LandscapeLayout::Apply(ScreenOrientation orientation) {
    const bool landscape = orientation == ScreenOrientation::Landscape;
    // An override left unset falls back to the authored value even in landscape. With an authored
    // pivot of (0.5, 0.5) and an override of (1, 1), portrait gives the former and landscape the
    // latter.
    const auto pick = [&](const std::optional<Vector2>& turned, Vector2 authored) {
        return landscape && turned ? *turned : authored;
    };
    if (RectTransform* placed = rect.Get()) {
        placed->SetAnchorMin(pick(anchorMin, portrait.anchorMin));
        placed->SetAnchorMax(pick(anchorMax, portrait.anchorMax));
        placed->SetPivot(pick(pivot, portrait.pivot));
        placed->SetAnchoredPosition(pick(anchoredPosition, portrait.anchoredPosition));
        placed->SetSizeDelta(pick(sizeDelta, portrait.sizeDelta));
    }
    if (CanvasScaler* scaling = scaler.Get())
        scaling->referenceResolution = pick(referenceResolution, portrait.referenceResolution);
}

void RegisterLandscapeLayout() {
    Register<LandscapeLayout>();
}

}  // namespace Kelvane::Ui
