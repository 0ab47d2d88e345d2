/*
 * Places objects from a transform node and reports their resulting position, rectangle and
 * rotation back to it. A refresh enters through the concrete class's RefreshTransform(), which
 * does its own preparation and then calls the base overload taking a bool for the shared blend,
 * turn, scale and report. The canvas version brings the layout up to date first, since it works on
 * laid-out rectangles; the world version goes through its camera instead. The blend starts from
 * defaults taken at set-up and updated by OnAnimate.
 */
#include "ui/widgets/placement/transform_populators.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/recycling_list.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"
#include "ui/model/input/rect_transform_extensions.h"

namespace Kelvane::Ui {

namespace {

/// What the canvases were last laid out for at a transform populator's request.
struct ForcedLayout {
    std::int64_t frame = 0;
    // No real screen has a negative size, so the first request cannot match and does a full
    // layout.
    Vector2 screen{-1};
    std::uint32_t hierarchy = 0;
    std::vector<Canvas*> enabled;
};

/// Lays the canvases out before the element's rectangle is read or written. A screenful of moving elements each asks
/// in every pass, and a full layout walks every canvas, the world's included; so within a frame, while the screen
/// keeps its size, the same canvases are enabled, none was made or destroyed or moved under another, and no layout is
/// marked dirty, a further layout would change nothing that an element on a screen canvas reads, and is skipped.
/// Elements on a canvas seen through a camera, which follows the camera as it moves, and rows of a recycling list,
/// which it places as it scrolls, are always laid out.
void ForceLayout(const RectTransform& rect) {
    CanvasSystem& canvases = CanvasSystem::Of();
    ForcedLayout& last = App().Service<ForcedLayout>();
    const std::int64_t frame = App().Time().FrameCount();
    const Vector2 screen = App().Service<Input>().ScreenSize();
    const Canvas* canvas = rect.GetCanvas();
    // An element without a canvas counts as not on screen, so it never takes the shortcut below.
    const bool onScreen = canvas && canvas->RootCanvas().GetRenderMode() == Canvas::RenderMode::Overlay;
    if (onScreen && frame == last.frame && screen == last.screen && canvases.HierarchyVersion() == last.hierarchy &&
        canvases.Canvases() == last.enabled && !LayoutRebuilder::AnyDirty() &&
        !rect.GetComponentInParent<RecyclingList>(true)) {
        return;
    }
    canvases.UpdateLayout();
    // Taken afterwards: the layout may itself have made, moved or enabled canvases.
    last.frame = frame;
    last.screen = screen;
    last.hierarchy = canvases.HierarchyVersion();
    last.enabled = canvases.Canvases();
}

}  // namespace

void UiBaseTransformPopulator::Describe(TypeBuilder<UiBaseTransformPopulator>& type) {
    using Self = UiBaseTransformPopulator;
    type.Base<UiPopulatorOf<UiDataStorageNodeTransform>>()
        .Field("transformData", &Self::node)
        .Field("ignoreMovement", &Self::ignoreMovement)
        .Field("ignoreRotation", &Self::ignoreRotation)
        .Field("id", &Self::id)
        .Field("scaleCurve", &Self::scaleCurve)
        .Field("lateRefresh", &Self::lateRefresh);
}

bool UiBaseTransformPopulator::Setup() {
    UiDataStorageNodeTransform* data = node.Get();
    if (!data) return false;
    // The default comes from a virtual call: for a canvas element it brings the layout up to date
    // before measuring, so the blend starts from the settled place.
    screenPosition = {*data, data->screenPosition, DefaultScreenPosition()};
    rotation = {*data, data->rotation, DefaultRotation()};
    return true;
}

void UiBaseTransformPopulator::Shutdown() {
    // Disabling only reports again with the enabled flag false; shutting down is what unregisters
    // the id.
    if (UiDataStorageNodeTransform* data = node.Get()) data->UnregisterInstance(id);
}

void UiBaseTransformPopulator::RegisterForUpdate() {
    UiPopulatorOf::RegisterForUpdate();
    // lateRefresh is read again when unregistering, so it has to keep its value in between for the
    // two calls to match.
    if (lateRefresh) EngineBehaviour::RegisterForUpdate(UpdateType::LateFrame);
}

void UiBaseTransformPopulator::UnregisterForUpdate() {
    UiPopulatorOf::UnregisterForUpdate();
    if (lateRefresh) EngineBehaviour::UnregisterForUpdate(UpdateType::LateFrame);
}

UpdateState UiBaseTransformPopulator::OnLateFrame() {
    RefreshTransform();
    return UpdateState::Updating;
}

void UiBaseTransformPopulator::OnDisabled() {
    if (WasSetup()) Report(false);
    UiPopulatorOf::OnDisabled();
}

void UiBaseTransformPopulator::OnAnimate() {
    screenPosition.UpdateDefault(DefaultScreenPosition());
    rotation.UpdateDefault(DefaultRotation());
}

float UiBaseTransformPopulator::CurrentRotation() const {
    return ToEuler(GetObject().Rotation()).z;
}

void UiBaseTransformPopulator::SetCurrentRotation(float degrees) {
    // The x and y angles are passed back as read, so that only z is replaced.
    Vector3 angles = ToEuler(GetObject().Rotation());
    angles.z = degrees;
    GetObject().SetRotation(Euler(angles));
}

float UiBaseTransformPopulator::Weight() const {
    const UiDataStorageNodeTransform* data = node.Get();
    return data ? data->screenPositionWeight : 0;
}

void UiBaseTransformPopulator::Report(bool enabled) {
    if (UiDataStorageNodeTransform* data = node.Get())
        data->RegisterInstance(id, enabled, CurrentScreenPosition(), CurrentScreenRectangle(), CurrentRotation());
}

void UiBaseTransformPopulator::RefreshTransform(bool allowMovement) {
    const UiDataStorageNodeTransform* data = node.Get();
    if (!data) return;
    // ignoreMovement stops the turning and scaling too, as both sit inside this branch; the report
    // at the end is made either way.
    if (!ignoreMovement && allowMovement) {
        // Clamped so that a weight outside 0 to 1 cannot overshoot. A default x of 100 and a
        // target x of 300 at weight 0.25 give 150.
        const float weight = std::clamp(Weight(), 0.0f, 1.0f);
        const Vector3 target = screenPosition.Value();
        SetCurrentScreenPosition(glm::mix(screenPosition.Default(), target, weight));
        if (!ignoreRotation) SetCurrentRotation(std::lerp(rotation.Default(), rotation.Value(), weight));
        if (const Camera* camera = data->scaleCamera.Get()) {
            // Measures how many world units scaleOffset, a step in screen space, covers at the
            // target; the full target is used, not the weighted position. If it covers 4 units,
            // factor is 0.25, and with an empty curve and a scaleMultiplier of 2 the scale is 0.5.
            const float distance = glm::distance(camera->ScreenToWorldPoint(target + data->scaleOffset),
                                                 camera->ScreenToWorldPoint(target));
            // Where the offset looks like nothing, nothing is scaled.
            float factor = distance > 0 ? 1 / distance : 1;
            if (!scaleCurve.keys.empty()) factor = scaleCurve.Evaluate(factor);
            float scale = data->scaleMultiplier * factor;
            // Keeps a NaN from the curve or the multiplier out of the object's scale. A NaN
            // distance is caught earlier, as it fails the test for being above 0.
            if (std::isnan(scale)) scale = 1;
            GetObject().SetLocalScale(Vector3(scale, scale, 1));
        }
    }
    // Comes last so that the node records where the element ended up, not where it was before the
    // move.
    Report(true);
}

void UiTransformPopulator::Describe(TypeBuilder<UiTransformPopulator>& type) {
    type.Base<UiBaseTransformPopulator>()
        .Field("moveRectangle", &UiTransformPopulator::moveRectangle)
        .Field("canvas", &UiTransformPopulator::canvas);
}

bool UiTransformPopulator::Setup() {
    // A missing RectTransform fails the set-up before the base reads any default. The base call
    // also proves that the node exists, which the dereference below needs.
    if (!GetComponent<RectTransform>() || !UiBaseTransformPopulator::Setup()) return false;
    UiDataStorageNodeTransform& data = *node.Get();
    screenRectangle = {data, data.screenRectangle, DefaultScreenRectangle()};
    return true;
}

void UiTransformPopulator::OnAnimate() {
    // The base call brings the layout up to date through DefaultScreenPosition, so the rectangle
    // has to be read after it.
    UiBaseTransformPopulator::OnAnimate();
    screenRectangle.UpdateDefault(DefaultScreenRectangle());
}

Vector3 UiTransformPopulator::DefaultScreenPosition() {
    if (const auto* rect = GetComponent<RectTransform>()) ForceLayout(*rect);
    return CurrentScreenPosition();
}

Vector3 UiTransformPopulator::CurrentScreenPosition() const {
    const auto* rect = GetComponent<RectTransform>();
    return rect ? Vector3(RectTransformExtensions::GetScreenPosition(*rect, canvas.Get()), 0) : Vector3(0);
}

void UiTransformPopulator::SetCurrentScreenPosition(Vector3 value) {
    if (auto* rect = GetComponent<RectTransform>())
        RectTransformExtensions::SetScreenPosition(*rect, canvas.Get(), Vector2(value));
}

Rect UiTransformPopulator::CurrentScreenRectangle() const {
    const auto* rect = GetComponent<RectTransform>();
    return rect ? RectTransformExtensions::GetScreenRectangle(*rect, canvas.Get()) : Rect();
}

void UiTransformPopulator::SetCurrentScreenRectangle(const Rect& value) {
    if (auto* rect = GetComponent<RectTransform>())
        RectTransformExtensions::SetScreenRectangle(*rect, canvas.Get(), value);
}

Rect UiTransformPopulator::DefaultScreenRectangle() const {
    const auto* rect = GetComponent<RectTransform>();
    return rect ? rect->LocalRect() : Rect();
}

void UiTransformPopulator::RefreshTransform() {
    if (const auto* rect = GetComponent<RectTransform>()) ForceLayout(*rect);
    // The node's weight plays no part here: the rectangle is applied in full.
    if (!ignoreMovement && moveRectangle) SetCurrentScreenRectangle(screenRectangle.Value());
    UiBaseTransformPopulator::RefreshTransform(!moveRectangle);
}

void Ui3dTransformPopulator::Describe(TypeBuilder<Ui3dTransformPopulator>& type) {
    type.Base<UiBaseTransformPopulator>().Field("ui3dCamera", &Ui3dTransformPopulator::ui3dCamera);
}

Vector3 Ui3dTransformPopulator::CurrentScreenPosition() const {
    const Camera* camera = ui3dCamera.Get();
    // z carries the depth, which ScreenToWorldPoint needs to put the object back at the same
    // distance. Without a camera the position reads as zero and the setter does nothing.
    return camera ? camera->WorldToScreenPoint(GetObject().Position()) : Vector3(0);
}

void Ui3dTransformPopulator::SetCurrentScreenPosition(Vector3 value) {
    if (const Camera* camera = ui3dCamera.Get()) GetObject().SetPosition(camera->ScreenToWorldPoint(value));
}

void RegisterTransformPopulators() {
    Register<UiBaseTransformPopulator, UiTransformPopulator, Ui3dTransformPopulator>();
}

}  // namespace Kelvane::Ui
