#pragma once

#include <optional>

#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/rect_transform.h"
#include "engine/platform/screen.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Kelvane::Ui {

/// Lays out its object another way while the screen is wider than tall, and back when it turns: what is authored is
/// the portrait layout, captured when it wakes, and each value given here replaces its own in landscape. It places
/// the rectangle on its object, and gives the canvas scaler beside it another reference resolution.
///
///     LandscapeLayout: { pivot: [1, 1], anchoredPosition: [-10, -186] }
class LandscapeLayout final : public Component {
public:
    static void Describe(TypeBuilder<LandscapeLayout>& type);

    void OnWake() override;
    void EngineFrame() override;

    std::optional<Vector2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    std::optional<Vector2> referenceResolution;

private:
    struct Layout {
        Vector2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0}, referenceResolution{0};
    };
    void Apply(ScreenOrientation orientation);

    Ref<RectTransform> rect;
    Ref<CanvasScaler> scaler;
    Layout portrait;
    std::optional<ScreenOrientation> applied;
};

void RegisterLandscapeLayout();

}  // namespace Kelvane::Ui
