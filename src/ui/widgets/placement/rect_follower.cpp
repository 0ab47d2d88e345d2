/*
 * Moves one screen rectangle towards another a little each frame, and lets a data node supply the
 * target and switch the motion on and off. The populator's refresh writes the node's rectangle
 * into the follower and the follower's frame step reads it, so the two share only that field and
 * the enabled flag. While the node has no rectangle, the follower is kept disabled.
 */
#include "ui/widgets/placement/rect_follower.h"

#include <cmath>

#include "foundation/maths/angle.h"
#include "ui/model/input/rect_transform_extensions.h"

namespace Kelvane::Ui {

void RectTransformFollower::Describe(TypeBuilder<RectTransformFollower>& type) {
    type.Base<Component>()
        .Field("canvas", &RectTransformFollower::canvas)
        .Field("rectTransform", &RectTransformFollower::rectTransform)
        .Field("followTransform", &RectTransformFollower::followTransform)
        .Field("smoothing", &RectTransformFollower::smoothing)
        .Field("displacement", &RectTransformFollower::displacement)
        .Field("rectangle", &RectTransformFollower::rectangle);
}

void RectTransformFollower::EngineFrame() {
    RectTransform* moved = rectTransform.Get();
    if (!moved) return;
    Rect current = RectTransformExtensions::GetScreenRectangle(*moved, canvas.Get());
    const Rect target =
        followTransform ? RectTransformExtensions::GetScreenRectangle(*followTransform, canvas.Get()) : rectangle;
    const Vector2 delta = target.Centre() - current.Centre();
    const Vector2 swing = Vector2(delta.y, delta.x) * displacement;
    // The power makes the glide independent of the frame rate. With smoothing 0.01, no
    // displacement and a still target, a frame of 0.5 s gives t = 0.9 and leaves 0.1 of the gap;
    // two such frames leave 0.01, the same as one frame of a second.
    const float t = 1 - std::pow(smoothing, Time().DeltaTime());
    current.x += swing.x * t;
    current.y += swing.y * t;
    RectTransformExtensions::SetScreenRectangle(*moved, canvas.Get(), RectHelper::Lerp(current, target, t));
}

void UiRectTransformFollowerPopulator::Describe(TypeBuilder<UiRectTransformFollowerPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeRectTransformFollower>>()
        .Field("followerData", &UiRectTransformFollowerPopulator::node)
        .Field("follower", &UiRectTransformFollowerPopulator::follower);
}

void UiRectTransformFollowerPopulator::Refresh() {
    RectTransformFollower* target = follower.Get();
    if (!target || !node) return;
    if (!node->HasRectangle()) {
        if (target->Enabled()) target->SetEnabled(false);
        return;
    }
    if (!target->Enabled()) target->SetEnabled(true);
    target->rectangle = node->Rectangle();
}

void RegisterRectFollower() {
    Register<RectTransformFollower, UiRectTransformFollowerPopulator>();
}

}  // namespace Kelvane::Ui
