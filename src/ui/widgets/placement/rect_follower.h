#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "ui/model/nodes/transform_nodes.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// Glides its rectangle over a target on the screen, every frame a share of the way (`smoothing` of the gap is left
/// after a second of game time), with a sideways swing of `displacement` while the centres differ. The target is
/// `followTransform` when set, else `rectangle`.
///
///     RectTransformFollower: { canvas: Canvas, rectTransform: ., followTransform: Target, smoothing: 0.01 }
class RectTransformFollower final : public Component {
public:
    static void Describe(TypeBuilder<RectTransformFollower>& type);

    void EngineFrame() override;

    Ref<Canvas> canvas;
    Ref<RectTransform> rectTransform, followTransform;
    float smoothing = 0.01f;
    float displacement = 0;
    Rect rectangle;
};

/// Feeds a follower the rectangle reported to its node's transform, and switches it off while none is.
class UiRectTransformFollowerPopulator final : public UiPopulatorOf<UiDataStorageNodeRectTransformFollower> {
public:
    static void Describe(TypeBuilder<UiRectTransformFollowerPopulator>& type);

    void Refresh() override;

    Ref<RectTransformFollower> follower;

protected:
    bool Setup() override { return node && follower; }
};

void RegisterRectFollower();

}  // namespace Kelvane::Ui
