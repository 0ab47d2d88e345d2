#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/curve.h"
#include "engine/render/camera.h"
#include "foundation/engine_names.h"
#include "framework/engine_behaviour.h"

namespace Kelvane::Ui {

/// A canvas scaler that also weighs the screen's physical size: the scale that fits the reference resolution is
/// multiplied by `scaleScreenSizeCurve` at the screen's diagonal in inches. A subclass supplies the defaults, which
/// it takes when woken unless told not to.
class BrimoraCanvasScaler : public CanvasScaler {
public:
    static constexpr float kLogBase = 2;

    /// Diagonals in inches, and the multiplier at each; the multiplier is 1 at the reference size.
    struct ScaleValues {
        float minScreenSize, scaleMultiplierForMinScreenSize, maxScreenSize, scaleMultiplierForMaxScreenSize,
            referenceScreenSize;
    };

    static void Describe(TypeBuilder<BrimoraCanvasScaler>& type);

    virtual ScaleValues DefaultScaleValues() const = 0;
    virtual Vector2 DefaultReferenceResolution() const = 0;

    /// The screen's pixels, and its diagonal in inches.
    static Vector2 ScreenResolution();
    static float PhysicalScreenSizeInInches();

    void SetDefaultScaleValues();
    /// Flat keys at the smallest, the reference and the largest size, so that sizes beyond take the end multipliers.
    Curve GetScaleCurveFromDefaultValues() const;
    /// The scale for that screen: the fit of the reference resolution by the match mode, times the curve at `inches`.
    float ScaleForPhysicalSize(Vector2 screenSize, float inches) const;

    void Handle(Canvas& canvas, Vector2 screenSize) override;
    void OnWake() override;

    bool adjustScaleFromPhysicalScreenSize = true;
    bool setupWithDefaultValuesOnAwake = true;
    Curve scaleScreenSizeCurve;
};

/// Keeps a camera's viewport on the screen rectangle of a UI element, every frame.
class CameraViewportFitter final : public Component {
public:
    static void Describe(TypeBuilder<CameraViewportFitter>& type);

    void Refresh();
    void OnFirstFrame() override;
    void EngineFrame() override { Refresh(); }

    Ref<RectTransform> rectTransform;
    Ref<Canvas> canvas;
    Ref<Camera> targetCamera;
};

/// Marks components of our own UI, for tools that tell them from the engine's.
class ICustomUiComponent {
public:
    virtual ~ICustomUiComponent() = default;
};

/// Sizes a bar along one edge of its parent by `progress`: from `minimumScale` to `maximumScale` of the parent's
/// length, keeping the insets it was placed with. It captures those when it starts; `DimensionsChanged` captures
/// them again while it is switched off.
///
///     ProgressBarScaler: { edge: Left, progress: 0.25 }
class ProgressBarScaler final : public EngineBehaviour, public ICustomUiComponent {
public:
    static void Describe(TypeBuilder<ProgressBarScaler>& type);

    void Initialise();
    void DimensionsChanged();
    /// The bar's length for the present progress in a parent of that length.
    float Length(float parentLength) const;

    void OnFirstFrame() override;
    /// Throws `InvalidOperationError` for an edge outside the four.
    void EngineFrame() override;

    RectTransform::Edge edge = RectTransform::Edge::Left;
    float progress = 0;
    float minimumScale = 0, maximumScale = 1;

    float Left() const { return left; }
    float Right() const { return right; }
    float Top() const { return top; }
    float Bottom() const { return bottom; }

private:
    float left = 0, right = 0, top = 0, bottom = 0;
    float width = 0, height = 0;
    Ref<RectTransform> localTransform, parentTransform;
};

/// The distance-field text of our own UI: it can render with a material in place of its own. The override and
/// original fields are for editor previews; the running game reads only `overrideMaterial`.
class KelvaneMeshText : public DistanceFieldText {
public:
    static void Describe(TypeBuilder<KelvaneMeshText>& type);

    const UiMaterial* OverrideMaterial() const { return overrideMaterial.get(); }
    /// Redraws only when it differs from the present override.
    void SetOverrideMaterial(std::shared_ptr<UiMaterial> value);
    /// What it would render with without the override.
    const UiMaterial* OriginalMaterial() const { return DistanceFieldText::GetMaterial(); }
    const UiMaterial* GetMaterial() const override;

    std::shared_ptr<Font> overrideFontAsset, originalFontAsset;
    std::optional<Colour> overrideFontColour, originalFontColour;
    std::string overrideText, originalText;
    bool originalTextSet = false;

protected:
    std::shared_ptr<UiMaterial> overrideMaterial;
};

/// Carries nothing for the running game: a marker for the build's scene list.
class AddSceneToBuild final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<AddSceneToBuild>& type) { type.Base<EngineBehaviour>(); }
};

/// Carries where a converted scene came from, for tools; nothing for the running game.
class ResolutionConverter final : public Component {
public:
    static void Describe(TypeBuilder<ResolutionConverter>& type);

    std::string sourceScenePath, sourceSceneHash;
};

void RegisterScreenFitting();

}  // namespace Kelvane::Ui
