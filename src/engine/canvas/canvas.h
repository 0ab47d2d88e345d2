#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/component.h"

namespace Engine {

class Camera;
class CanvasSystem;
class RectTransform;

/// The root of a tree of UI elements, or a nested canvas inside one that sorts apart from it. An overlay canvas is
/// the screen itself: world x and y are screen pixels. A camera canvas stands `planeDistance` in front of its camera
/// and fills its view; a world canvas sits in the scene like any object and is drawn through its camera. Without a
/// camera the latter two behave as overlays.
class Canvas final : public Component {
public:
    enum class RenderMode { Overlay, Camera, World };
    BOOST_DESCRIBE_NESTED_ENUM(RenderMode, Overlay, Camera, World)

    static void Describe(TypeBuilder<Canvas>& type);

    Canvas();
    ~Canvas() override;

    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode value);
    /// Higher draws later, over lower; nested canvases inherit their root's unless they override it.
    int SortingOrder() const;
    void SetSortingOrder(int value);
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value);
    /// Screen pixels per canvas unit, set by a `CanvasScaler` or by hand; nested canvases use their root's.
    float ScaleFactor() const;
    void SetScaleFactor(float value);
    /// How many pixels of a sprite make one canvas unit at scale 1.
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit = value; }
    float PlaneDistance() const { return planeDistance; }

    Camera* WorldCamera() const { return worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    /// The camera that the root canvas is seen and pointed at through: none for overlays.
    Camera* EventCamera() const;

    bool IsRootCanvas() const { return &RootCanvas() == this; }
    /// The outermost canvas on this object or above it. Kept between calls while the canvas system sees no change in
    /// the hierarchy.
    Canvas& RootCanvas() const;
    /// Where a point of the world appears on the screen.
    Vector2 WorldToScreen(Vector3 world) const;

    /// For the canvas system: places a root canvas over the screen, in canvas units.
    void FitScreen(Vector2 screenSize);

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnParentChanged() override;
    void OnFieldsChanged() override;
    void OnDestroyed() override;

private:
    /// Finds the nearest canvas above this one and the outermost, or answers them from the last search.
    void FindAncestors() const;

    RenderMode renderMode = RenderMode::Overlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float scaleFactor = 1;
    float referencePixelsPerUnit = 100;
    float planeDistance = 100;
    Ref<Camera> worldCamera;
    /// Its own rectangle, kept for fitting, which runs whenever code reads a screen rectangle.
    Ref<RectTransform> ownRect;

    mutable const Canvas* parentCanvas = nullptr;
    mutable const Canvas* rootCanvas = nullptr;
    /// The canvas system and its hierarchy version that the two above were found under; none when not kept.
    mutable const CanvasSystem* ancestorsSystem = nullptr;
    mutable std::uint32_t ancestorsVersion = 0;
};

}  // namespace Engine
