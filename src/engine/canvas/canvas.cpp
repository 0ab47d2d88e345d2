/*
 * Answers which canvas is the root of a tree, what order and scale it passes down, and where it
 * lies on the screen. Order, scale and camera are looked up through ancestors, which are cached
 * under the canvas system's hierarchy version. Changes that affect the tree notify that system, so
 * that cached ancestors are searched for again. Fitting places a canvas so that its rectangle
 * covers the screen or the camera's view.
 */
#include "engine/canvas/canvas.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/camera.h"

namespace Engine {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Base<Component>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("worldCamera", &Canvas::worldCamera);
}

// A canvas that appears or goes changes the root of every canvas below it.
Canvas::Canvas() {
    CanvasSystem::NotifyHierarchyChanged();
}

Canvas::~Canvas() {
    CanvasSystem::NotifyHierarchyChanged();
}

void Canvas::SetRenderMode(RenderMode value) {
    // Writing the same value returns early, which spares every canvas a new search for its
    // ancestors.
    if (value == renderMode) return;
    renderMode = value;
    CanvasSystem::NotifyHierarchyChanged();
}

int Canvas::SortingOrder() const {
    if (overrideSorting) return sortingOrder;
    FindAncestors();
    // Climbs until a canvas overrides or has no parent. A nested canvas with order 5 under a root
    // with order 2 gives 2, or 5 once it overrides.
    return parentCanvas ? parentCanvas->SortingOrder() : sortingOrder;
}

void Canvas::SetSortingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    CanvasSystem::NotifyHierarchyChanged();
}

void Canvas::SetOverrideSorting(bool value) {
    if (value == overrideSorting) return;
    overrideSorting = value;
    CanvasSystem::NotifyHierarchyChanged();
}

float Canvas::ScaleFactor() const {
    FindAncestors();
    return parentCanvas ? parentCanvas->ScaleFactor() : scaleFactor;
}

void Canvas::SetScaleFactor(float value) {
    // Written as a negation so that NaN is refused too. Fitting divides by this value.
    if (!(value > 0)) throw ArgumentError("A canvas's scale factor must be above 0");
    scaleFactor = value;
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera = camera;
    CanvasSystem::NotifyHierarchyChanged();
}

Camera* Canvas::EventCamera() const {
    const Canvas& root = RootCanvas();
    // Also null for a camera or world root that has no camera set, which callers then treat as an
    // overlay.
    return root.renderMode == RenderMode::Overlay ? nullptr : root.worldCamera.Get();
}

Canvas& Canvas::RootCanvas() const {
    FindAncestors();
    // With no canvas above, this one is its own root.
    return const_cast<Canvas&>(rootCanvas ? *rootCanvas : *this);
}

// The last answer holds while the system and its version are the same and neither kept canvas is
// destroyed. Without a canvas system nothing is kept and each call searches again.
void Canvas::FindAncestors() const {
    const Application* application = Application::Current();
    const CanvasSystem* system = application ? application->FindService<CanvasSystem>() : nullptr;
    // A canvas destroyed without waking says nothing when it goes, so a kept one is checked as well.
    if (system && system == ancestorsSystem && ancestorsVersion == system->HierarchyVersion() &&
        !(parentCanvas && parentCanvas->IsDestroyed()) && !(rootCanvas && rootCanvas->IsDestroyed())) {
        return;
    }
    parentCanvas = rootCanvas = nullptr;
    for (const SceneObject* step = GetObject().Parent(); step; step = step->Parent()) {
        if (const auto* canvas = step->GetComponent<Canvas>()) {
            // The walk goes upwards, so the first canvas met is the nearest and the last one the
            // outermost. Under A, then B, the parent is B and the root A.
            if (!parentCanvas) parentCanvas = canvas;
            rootCanvas = canvas;
        }
    }
    // Only an awake canvas hears of new parents above it.
    ancestorsSystem = IsAwake() ? system : nullptr;
    if (ancestorsSystem) ancestorsVersion = system->HierarchyVersion();
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    const Camera* camera = EventCamera();
    // Without a camera, world x and y already are screen pixels and z is dropped.
    return camera ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
}

void Canvas::FitScreen(Vector2 screenSize) {
    // Fitting may be asked for before waking has stored the rectangle.
    if (!ownRect) ownRect = &GetObject().GetOrAddComponent<RectTransform>();
    RectTransform& rect = *ownRect;
    const float scale = scaleFactor;
    SceneObject& object = GetObject();
    // The size is in canvas units: a 1920 by 1080 screen at scale 2 gives 960 by 540. A world
    // canvas keeps the size it has.
    if (renderMode != RenderMode::World) rect.SetRootSize(screenSize / scale);
    if (renderMode == RenderMode::Camera && worldCamera) {
        // Fill the camera's view at the plane: the screen's pixels map to the plane through the camera's rays.
        const Quaternion rotation = worldCamera->GetObject().Rotation();
        const Vector3 forward = rotation * Engine::Axis::forward;
        const Vector3 planePoint = worldCamera->GetObject().Position() + forward * planeDistance;
        const auto onPlane = [&](Vector2 screen) {
            const Ray ray = worldCamera->ScreenPointToRay(screen);
            // When the ray misses the plane, the point at the plane's distance along the ray
            // stands in.
            return ray.PointAt(ray.HitPlane(forward, planePoint).value_or(planeDistance));
        };
        const Vector3 middle = onPlane(screenSize / 2.f);
        // Undoing the camera's rotation leaves x as the distance from the middle to the screen's
        // left edge. If that is 8 units on a screen 1920 pixels wide, a pixel is 16 / 1920 =
        // 0.0083 units. The lower bound of 1 avoids dividing by a width of 0.
        const Vector3 offset = glm::inverse(rotation) * (middle - onPlane(Vector2(0)));
        const float unitsPerPixel = std::abs(offset.x) * 2 / std::max(screenSize.x, 1.f);
        if (object.Position() != middle) object.SetPosition(middle);
        if (object.Rotation() != rotation) object.SetRotation(rotation);
        // The scale cancels the division made for the size, so the view is filled at any scale
        // factor.
        if (object.LocalScale() != Vector3(unitsPerPixel * scale)) object.SetLocalScale(Vector3(unitsPerPixel * scale));
    } else if (renderMode != RenderMode::World || !worldCamera) {
        // Only what differs is written: a new pose would make every graphic below be placed again.
        if (object.LocalPosition() != Vector3(screenSize / 2.f, 0))
            object.SetLocalPosition(Vector3(screenSize / 2.f, 0));
        if (object.LocalRotation() != Quaternion()) object.SetLocalRotation(Quaternion());
        if (object.LocalScale() != Vector3(scale)) object.SetLocalScale(Vector3(scale));
    }
}

void Canvas::OnWake() {
    ownRect = &GetObject().GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnabled() {
    CanvasSystem::Of().AddCanvas(*this);
}

void Canvas::OnDisabled() {
    // The system may already be gone when canvases are disabled, so none is made here.
    if (auto* system = App().FindService<CanvasSystem>()) system->RemoveCanvas(*this);
}

void Canvas::OnParentChanged() {
    // A move can change the ancestors of this canvas and of those below it, so the kept ones must
    // lapse.
    CanvasSystem::NotifyHierarchyChanged();
}

// Its mode or camera may have been written as fields, which decides whether layout fits it.
void Canvas::OnFieldsChanged() {
    CanvasSystem::NotifyFittingChanged();
}

void Canvas::OnDestroyed() {
    CanvasSystem::NotifyHierarchyChanged();
}

}  // namespace Engine
