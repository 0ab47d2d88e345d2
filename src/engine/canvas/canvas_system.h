#pragma once

#include <deque>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/draw_list.h"

namespace Engine {

class Camera;
class Canvas;
class CanvasScaler;
class Component;
class Graphic;
class RectTransform;
class SceneObject;

/// Runs the canvases once a frame, in `Phase::Layout`: scales the root canvases to the screen, rebuilds the layouts
/// that are dirty, and fills the renderer's interface list (`Renderer::Ui`) from every graphic that is drawn; a
/// canvas seen through a camera that draws into a texture fills that camera's list (`Renderer::TargetUi`) instead,
/// sized to the texture, and is brought up to date whenever such a camera is drawn on demand. Graphics
/// build their meshes only when dirty, and the list is filled again only when something drawn changed. Within one
/// canvas, graphics that do not overlap are drawn out of order so that those sharing a texture join one batch. Reach it
/// as `CanvasSystem::Of()`.
class CanvasSystem {
public:
    CanvasSystem();
    ~CanvasSystem();

    static CanvasSystem& Of();
    /// These do nothing when the application has no canvas system.
    static void NotifyChanged();
    static void NotifyHierarchyChanged();
    static void NotifyRectChanged(RectTransform& rect, bool resized);
    /// For what decides whether a root canvas needs scaling or fitting: a scaler made, or a rectangle gone.
    static void NotifyFittingChanged();

    /// Moves on whenever a canvas may have got another canvas above it: a new parent, or a canvas made or destroyed.
    std::uint32_t HierarchyVersion() const { return hierarchyVersion; }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    /// Enabled canvases, roots and nested, in the order they were enabled.
    const std::vector<Canvas*>& Canvases() const { return canvases; }

    /// Lays out and fills the draw list now, as the frame does; nearly free when nothing changed.
    void Update();
    /// Lays out now what changed, without filling the draw list: enough for code that reads screen rectangles.
    void UpdateLayout();

    struct Statistics {
        int meshBuilds = 0;
        int layoutRebuilds = 0;
        int drawListBuilds = 0;
    };
    const Statistics& Stats() const { return stats; }
    void CountMeshBuild() { ++stats.meshBuilds; }
    void CountLayoutRebuild() { ++stats.layoutRebuilds; }
    /// Moves on each time the draw list is filled.
    std::uint32_t BuildId() const { return buildId; }

    /// Raised before every layout, the frame's own and any that code asks for through `UpdateLayout`: for code that
    /// keeps elements in step with the screen.
    Event<> WillRenderCanvases;

private:
    struct Item {
        Graphic* graphic;
        const Texture* texture;
        std::uint32_t firstIndex, indexCount;
        Rect clip;
        Rect bounds;
        int key = 0;
        int depth = 0;
    };
    struct Layer {
        int renderOrder;  ///< Overlays after the others.
        int sortingOrder;
        int order;
        /// Seen through a camera that draws into a texture; none for the screen.
        const Camera* target = nullptr;
        std::vector<Item> items;
    };
    /// What graphics must share to be drawn in one batch.
    struct Key {
        const Texture* texture;
        UiShading shading;
        float outlineWidth;
        std::uint32_t outlineColour;
        float softness;
        Rect clip;
        bool operator==(const Key&) const = default;
    };

    /// What a component is to the walk, by its class: looked up once per class rather than cast for every object
    /// in every frame.
    enum Role : std::uint8_t {
        canvasRole = 1,
        sortingRole = 2,
        groupRole = 4,
        rectMaskRole = 8,
        maskRole = 16,
        graphicRole = 32,
        rectListenerRole = 64,
    };
    std::uint8_t RolesOf(const Component& component);

    /// A root canvas being walked, and the camera it is seen through (none for overlays), with that camera's view as
    /// it is for this walk and the number of that view.
    struct Root {
        const Canvas& canvas;
        const Camera* camera;
        Matrix4 viewProjection{1};
        Rect pixels;
        std::uint32_t view = 0;
    };
    Root MakeRoot(const Canvas& canvas);
    static Vector2 ToScreen(const Root& root, Vector3 point);
    int AddLayer(int renderOrder, int sortingOrder, int order, const Camera* target);
    void Walk(SceneObject& object, int layer, float alpha, Rect clip, bool clipped, const Root& root);
    void Place(Graphic& graphic, int layer, float alpha, const Rect& clip, bool clipped, const Root& root);
    void Build();
    /// Finds again which root canvases layout has to scale or fit.
    void FindFitted();

    std::vector<Canvas*> canvases;
    /// The root canvases that scaling or fitting may change, in the order of `canvases`. The others are world canvases
    /// with a camera and no scaler, which layout would only visit to leave as they are; there can be hundreds, and
    /// layout runs whenever code reads a screen rectangle, so they are left out until the hierarchy or the set of
    /// canvases changes, a scaler is made, a rectangle goes, or one of their cameras is destroyed.
    struct Fitted {
        Canvas* canvas;
        /// The scaler on its object when it was found, which a new one would have made it be found again.
        Ref<CanvasScaler> scaler;
        bool scaled;
    };
    std::vector<Fitted> fitted;
    std::vector<Ref<Camera>> unfittedCameras;
    std::uint32_t fittedVersion = 0;
    bool fittedStale = true;
    std::deque<Layer> layers;
    std::size_t layerCount = 0;
    std::vector<const Graphic*> drawn, lastDrawn;
    // Kept from one build to the next, so that filling the list allocates nothing once it has its size.
    std::vector<Layer*> sortedLayers;
    std::vector<Key> keys;
    std::vector<std::size_t> order;
    std::unordered_map<const std::type_info*, std::uint8_t> roles;
    /// Camera views seen lately, numbered, so that a graphic seen through a camera that did not move is not placed
    /// again: a view is known by what it does, so equal numbers place equal meshes.
    struct View {
        Matrix4 viewProjection;
        Rect pixels;
        std::uint32_t number;
    };
    std::vector<View> views;
    std::uint32_t viewCount = 0;
    /// The camera of the last root walked in this update, and its view.
    struct {
        const Camera* camera = nullptr;
        Matrix4 viewProjection{1};
        Rect pixels;
        std::uint32_t view = 0;
    } lastRoot;
    std::uint32_t hierarchyVersion = 1;
    bool stale = true;
    bool placedAny = false;
    std::uint32_t buildId = 0;
    Statistics stats;
    Connection layoutPhase, drawingTarget;
};

}  // namespace Engine
