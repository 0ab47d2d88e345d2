/*
 * Turns the enabled canvases into sorted, batched draw lists. `Update` first lays out, then walks
 * the tree under each active root canvas, gathering layer, alpha and clip on the way down and
 * placing graphics in screen space, and calls `Build` only if something differs from the last
 * time. The static notifications merely set marks or raise a version that the next update reads,
 * so many changes in one frame cost one rebuild. Layers, placed vertices and lookup tables outlive
 * the update, and `Build` relies on the layers and items the walk has just filled.
 */
#include "engine/canvas/canvas_system.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sorting_group.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace Engine {

namespace {

// Rectangles that do not meet give an empty one rather than a negative size: on one axis, 0 to 10
// with 20 to 30 yields min 20 and max 10, and the max is raised to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    const Vector2 min = glm::max(a.Min(), b.Min()), max = glm::min(a.Max(), b.Max());
    return Rect::FromCorners(min, glm::max(min, max));
}

// Alpha sits in the top byte and is the only part scaled: 200 at half alpha becomes 100, with the
// lower 24 bits kept.
std::uint32_t Faded(std::uint32_t colour, float alpha) {
    if (alpha >= 1) return colour;
    const auto a = static_cast<std::uint32_t>(std::lround(static_cast<float>(colour >> 24) * Clamp01(alpha)));
    return (colour & 0x00FFFFFFu) | (a << 24);
}

}  // namespace

/// As `Camera::WorldToScreenPoint` has it, step for step, with the camera's matrix worked out once for the walk.
Vector2 CanvasSystem::ToScreen(const Root& root, Vector3 point) {
    const Vector4 clip = root.viewProjection * Vector4(point, 1);
    // Keeps the division finite for points in the plane of the camera, where w is near zero.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Maps clip space from -1..1 to 0..1, and then onto the pixel rectangle: 0.5 becomes 0.75,
    // which is x 600 in a view 800 wide that starts at 0.
    const Vector2 viewport(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f);
    return {root.pixels.x + viewport.x * root.pixels.width, root.pixels.y + viewport.y * root.pixels.height};
}

namespace {

/// The camera that draws the canvas into a texture, or null.
const Camera* TargetCamera(const Canvas& canvas) {
    const Camera* camera = canvas.EventCamera();
    return camera && camera->targetTexture ? camera : nullptr;
}

}  // namespace

CanvasSystem::CanvasSystem() {
    layoutPhase = App().During(Phase::Layout, [this] { Update(); });
    drawingTarget = App().Service<Renderer>().WillDrawCameraNow.Add([this](Camera&) { Update(); });
}

CanvasSystem::~CanvasSystem() = default;

CanvasSystem& CanvasSystem::Of() {
    return App().Service<CanvasSystem>();
}

void CanvasSystem::NotifyChanged() {
    if (auto* application = Application::Current()) {
        if (auto* system = application->FindService<CanvasSystem>()) system->stale = true;
    }
}

void CanvasSystem::NotifyHierarchyChanged() {
    if (auto* application = Application::Current()) {
        if (auto* system = application->FindService<CanvasSystem>()) {
            system->stale = true;
            // Besides telling callers of `HierarchyVersion`, this makes the next layout run
            // `FindFitted` again, since its stored version no longer matches.
            ++system->hierarchyVersion;
        }
    }
}

void CanvasSystem::NotifyRectChanged(RectTransform& rect, bool resized) {
    auto* application = Application::Current();
    CanvasSystem* system = application ? application->FindService<CanvasSystem>() : nullptr;
    for (Component* component : rect.GetObject().Components()) {
        // The cached roles spare a cast for components that do not listen. Without a system there
        // is no cache, and the cast alone decides.
        if (system && !(system->RolesOf(*component) & rectListenerRole)) continue;
        if (auto* listener = dynamic_cast<IRectListener*>(component)) listener->OnRectChanged(resized);
    }
    // A rectangle that only moved needs no new layout, just a fresh look by the next update.
    if (resized) LayoutRebuilder::MarkForRebuild(rect);
    NotifyChanged();
}

void CanvasSystem::NotifyFittingChanged() {
    if (auto* application = Application::Current()) {
        if (auto* system = application->FindService<CanvasSystem>()) system->fittedStale = true;
    }
}

void CanvasSystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas twice keeps its first place, and with it its place in the order of the walk.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
    stale = true;
    fittedStale = true;
}

void CanvasSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases, &canvas);
    stale = true;
    fittedStale = true;
}

void CanvasSystem::Update() {
    UpdateLayout();

    // Walk every root canvas, placing what changed, and refill the list only if something did.
    layerCount = 0;
    // Cameras may have moved since the last update, so a view remembered from then must not be
    // reused.
    lastRoot = {};
    drawn.clear();
    // Read after layout, so that marks set while laying out count in this same update, and cleared
    // before the walk, so that a mark set during the walk survives for the next one.
    bool changed = stale;
    stale = false;
    // Every layer is numbered in the order of the walk, nested ones too, so that ties sort the same every time.
    for (Canvas* canvas : canvases) {
        // Nested canvases are skipped here because `Walk` reaches them from their root.
        if (!canvas->IsRootCanvas() || !canvas->GetObject().ActiveInHierarchy()) continue;
        const int renderOrder = canvas->GetRenderMode() == Canvas::RenderMode::Overlay ? 1 : 0;
        const int layer =
            AddLayer(renderOrder, canvas->SortingOrder(), static_cast<int>(layerCount), TargetCamera(*canvas));
        Walk(canvas->GetObject(), layer, 1, {}, false, MakeRoot(*canvas));
    }
    // Comparing the lists catches graphics that were hidden, shown again or reordered without any
    // of them being placed anew.
    changed = changed || placedAny || drawn != lastDrawn;
    placedAny = false;
    if (!changed) return;
    // Swapping keeps the storage of both lists; what is now in `drawn` is old and gets cleared by
    // the next update.
    std::swap(drawn, lastDrawn);
    Build();
}

void CanvasSystem::UpdateLayout() {
    WillRenderCanvases();
    const Vector2 screen = App().Service<Input>().ScreenSize();
    if (!fittedStale && fittedVersion == hierarchyVersion) {
        // A null reference means the camera was destroyed, so its canvases no longer qualify to be
        // left out and the list has to be made again.
        for (const Ref<Camera>& camera : unfittedCameras) fittedStale = fittedStale || !camera;
    }
    if (fittedStale || fittedVersion != hierarchyVersion) FindFitted();
    for (Fitted& entry : fitted) {
        Canvas& canvas = *entry.canvas;
        // As `TargetCamera` has it for a root canvas, which these are.
        const Camera* camera = canvas.GetRenderMode() == Canvas::RenderMode::Overlay ? nullptr : canvas.WorldCamera();
        const Camera* target = camera && camera->targetTexture ? camera : nullptr;
        // A canvas drawn into a texture is scaled and fitted to the camera's pixel rectangle, not
        // to the screen.
        const Vector2 size = target ? Vector2(target->PixelRect().Size()) : screen;
        CanvasScaler* scaler = entry.scaler.Get();
        // The scaler found earlier is gone, so look for another on the same object. If there is
        // none, `scaled` turns false and the lookup is not repeated on later layouts.
        if (!scaler && entry.scaled) {
            scaler = canvas.GetComponent<CanvasScaler>();
            entry.scaler = scaler;
            entry.scaled = scaler != nullptr;
        }
        // A disabled scaler leaves the scale factor alone, but the canvas is still fitted.
        if (scaler && scaler->IsActiveAndEnabled()) scaler->Handle(canvas, size);
        canvas.FitScreen(size);
    }
    // Comes after the loop so that layouts are rebuilt with the canvases already at their new
    // scale and size.
    LayoutRebuilder::RebuildDirty();
}

void CanvasSystem::FindFitted() {
    fitted.clear();
    unfittedCameras.clear();
    for (Canvas* canvas : canvases) {
        if (!canvas->IsRootCanvas()) continue;
        // Such a canvas is placed by whoever moves it, and has nothing to scale.
        Camera* camera = canvas->WorldCamera();
        CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>();
        if (canvas->GetRenderMode() == Canvas::RenderMode::World && camera && !scaler &&
            canvas->GetComponent<RectTransform>()) {
            // Canvases often share a camera; listing it once keeps the check in `UpdateLayout`
            // short.
            if (std::find(unfittedCameras.begin(), unfittedCameras.end(), camera) == unfittedCameras.end()) {
                unfittedCameras.emplace_back(camera);
            }
            continue;
        }
        fitted.push_back({canvas, scaler, scaler != nullptr});
    }
    fittedVersion = hierarchyVersion;
    fittedStale = false;
}

CanvasSystem::Root CanvasSystem::MakeRoot(const Canvas& canvas) {
    // Without a camera the view number stays 0, which no camera view gets at first, since
    // `viewCount` is raised before it is used.
    Root root{canvas, canvas.EventCamera()};
    if (!root.camera) return root;
    // Nothing moves during a walk, so canvases seen through the camera of the one before share its view.
    if (root.camera == lastRoot.camera) {
        root.viewProjection = lastRoot.viewProjection;
        root.pixels = lastRoot.pixels;
        root.view = lastRoot.view;
        return root;
    }
    root.viewProjection = root.camera->ViewProjection();
    root.pixels = root.camera->PixelRect();
    // The number 0 is a placeholder here; both ways out below replace it.
    lastRoot = {root.camera, root.viewProjection, root.pixels, 0};
    const auto same = [&](const View& view) {
        return view.viewProjection == root.viewProjection && view.pixels == root.pixels;
    };
    if (const auto found = std::find_if(views.begin(), views.end(), same); found != views.end()) {
        root.view = lastRoot.view = found->number;
        return root;
    }
    // A handful of cameras at most, each kept at its latest view.
    if (views.size() >= 8) views.erase(views.begin());
    views.push_back({root.viewProjection, root.pixels, ++viewCount});
    root.view = lastRoot.view = viewCount;
    return root;
}

std::uint8_t CanvasSystem::RolesOf(const Component& component) {
    // Classes are told apart by their type information's address; a class with two would only be looked up twice.
    const std::type_info* type = &typeid(component);
    if (const auto found = roles.find(type); found != roles.end()) return found->second;
    std::uint8_t found = 0;
    if (dynamic_cast<const Canvas*>(&component)) found |= canvasRole;
    if (dynamic_cast<const SortingGroup*>(&component)) found |= sortingRole;
    if (dynamic_cast<const CanvasGroup*>(&component)) found |= groupRole;
    // A `Mask` is also a `RectMask` and so carries both bits, which `Walk` relies on when it tests
    // for the mask role inside the rectangle mask branch.
    if (dynamic_cast<const RectMask*>(&component)) found |= rectMaskRole;
    if (dynamic_cast<const Mask*>(&component)) found |= maskRole;
    if (dynamic_cast<const Graphic*>(&component)) found |= graphicRole;
    if (dynamic_cast<const IRectListener*>(&component)) found |= rectListenerRole;
    roles.emplace(type, found);
    return found;
}

// Returns an index into `layers` that holds until the next update, which counts from 0 again.
// Clearing the items keeps their storage.
int CanvasSystem::AddLayer(int renderOrder, int sortingOrder, int order, const Camera* target) {
    // Layers are kept from frame to frame, so that an unchanged panel allocates nothing.
    if (layerCount == layers.size()) layers.emplace_back();
    Layer& layer = layers[layerCount];
    layer.renderOrder = renderOrder;
    layer.sortingOrder = sortingOrder;
    layer.order = order;
    layer.target = target;
    layer.items.clear();
    return static_cast<int>(layerCount++);
}

// Goes over the components twice: first to gather what they set for this object and its children,
// then to place the graphics. Layer, alpha and clip are passed by value, so what one branch sets
// never leaks to its siblings.
void CanvasSystem::Walk(SceneObject& object, int layer, float alpha, Rect clip, bool clipped, const Root& root) {
    if (!object.ActiveInHierarchy()) return;
    bool hideOwn = false;
    bool hasGraphic = false;
    Rect childClip = clip;
    bool childClipped = clipped;
    for (Component* component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        const std::uint8_t role = RolesOf(*component);
        hasGraphic = hasGraphic || (role & graphicRole);
        // The root canvas already got its layer in `Update`; a nested one gets its own only if it
        // overrides sorting. The new layer inherits the render order and target, so it stays on
        // the same surface as its root.
        if ((role & canvasRole) && component != &root.canvas && static_cast<Canvas*>(component)->OverrideSorting()) {
            layer = AddLayer(layers[layer].renderOrder, static_cast<Canvas*>(component)->SortingOrder(),
                             static_cast<int>(layerCount), layers[layer].target);
        } else if (role & sortingRole) {
            layer = AddLayer(layers[layer].renderOrder, static_cast<SortingGroup*>(component)->SortingOrder(),
                             static_cast<int>(layerCount), layers[layer].target);
        } else if (role & groupRole) {
            const auto* group = static_cast<CanvasGroup*>(component);
            // Two nested groups at 0.5 give 0.25; if the inner one ignores its parents, the result
            // is 0.5.
            alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
        } else if (role & rectMaskRole) {
            const Rect area = object.GetOrAddComponent<RectTransform>().ScreenRect();
            // Goes into `childClip`, not `clip`, because a mask cuts what is below it and not the
            // graphic on its own object.
            childClip = clipped ? Intersect(clip, area) : area;
            childClipped = true;
            if (role & maskRole) hideOwn = !static_cast<Mask*>(static_cast<RectMask*>(component))->ShowGraphic();
        }
    }
    // A fully faded branch ends here, so its graphics stay out of `drawn`, and fading back in
    // shows up as a changed list.
    if (alpha <= 0) return;
    if (!hideOwn && hasGraphic) {
        // A separate pass, because a group or mask may come after the graphic among the components
        // and must still apply to it.
        for (Component* component : object.Components()) {
            if (!(RolesOf(*component) & graphicRole) || !component->IsActiveAndEnabled()) continue;
            auto& graphic = static_cast<Graphic&>(*component);
            Place(graphic, layer, alpha, clip, clipped && graphic.Maskable(), root);
        }
    }
    for (SceneObject* child : object.Children()) Walk(*child, layer, alpha, childClip, childClipped, root);
}

// Transforms the mesh to screen space only when its version, pose, alpha, clip or view differs
// from the last placing, then queues its index ranges as items on the layer. An empty mesh leaves
// no trace in `drawn`.
void CanvasSystem::Place(Graphic& graphic, int layer, float alpha, const Rect& clip, bool clipped, const Root& root) {
    const UiMesh& mesh = graphic.Mesh();
    if (mesh.indices.empty()) return;
    const std::uint32_t pose = graphic.GetObject().PoseVersion();
    // An unclipped graphic records a default rectangle, so a moving mask above it does not cause
    // it to be placed again.
    const Rect shownClip = clipped ? clip : Rect{};
    if (graphic.placedMesh != graphic.meshVersion || graphic.placedPose != pose || graphic.placedAlpha != alpha ||
        graphic.placedClip != shownClip || graphic.placedView != root.view) {
        graphic.placedMesh = graphic.meshVersion;
        graphic.placedPose = pose;
        graphic.placedAlpha = alpha;
        graphic.placedClip = shownClip;
        graphic.placedView = root.view;
        const Matrix4& world = graphic.GetObject().LocalToWorld();
        graphic.placed.resize(mesh.vertices.size());
        // Starts from the opposite extremes, so that the first vertex sets both corners.
        Vector2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const UiVertex& vertex = mesh.vertices[i];
            const Vector3 point = TransformPoint(world, Vector3(vertex.position, 0));
            // Without a camera, world x and y are used directly as screen coordinates.
            const Vector2 screen = root.camera ? ToScreen(root, point) : Vector2(point);
            graphic.placed[i] = {screen, vertex.uv, Faded(vertex.colour, alpha)};
            min = glm::min(min, screen);
            max = glm::max(max, screen);
        }
        graphic.placedBounds = Rect::FromCorners(min, max);
        placedAny = true;
    }
    Rect bounds = graphic.placedBounds;
    // A graphic wholly outside the clip is dropped, though its placed vertices stay for later.
    // Otherwise the bounds are trimmed, so that cut-off parts do not count as overlaps in `Build`.
    if (clipped) {
        if (!bounds.Overlaps(clip)) return;
        bounds = Intersect(bounds, clip);
    }
    drawn.push_back(&graphic);
    const auto addItem = [&](const Texture* texture, std::uint32_t first, std::uint32_t count) {
        if (count > 0) layers[layer].items.push_back({&graphic, texture, first, count, shownClip, bounds});
    };
    if (mesh.sections.empty()) {
        addItem(graphic.MainTexture(), 0, static_cast<std::uint32_t>(mesh.indices.size()));
        return;
    }
    for (std::size_t s = 0; s < mesh.sections.size(); ++s) {
        // A section runs to the start of the next one, and the last to the end of the mesh: starts
        // at 0 and 6 with 18 indices give counts of 6 and 12.
        const std::uint32_t end = s + 1 < mesh.sections.size() ? mesh.sections[s + 1].firstIndex
                                                               : static_cast<std::uint32_t>(mesh.indices.size());
        addItem(mesh.sections[s].texture, mesh.sections[s].firstIndex, end - mesh.sections[s].firstIndex);
    }
}

void CanvasSystem::Build() {
    ++stats.drawListBuilds;
    // Raised before the graphics are stamped with it, so a graphic whose `depthBuild` equals
    // `BuildId` is in the present list, and one left out keeps an older number.
    ++buildId;
    Renderer& renderer = App().Service<Renderer>();
    renderer.Ui().Clear();
    renderer.ForgetTargetUi();
    sortedLayers.clear();
    // The pointers hold because no layer is added while building.
    for (std::size_t i = 0; i < layerCount; ++i) sortedLayers.push_back(&layers[i]);
    // Sorted in full, ties by the order of the walk, since a stable sort would allocate a buffer each time.
    std::sort(sortedLayers.begin(), sortedLayers.end(), [](const Layer* a, const Layer* b) {
        if (a->renderOrder != b->renderOrder) return a->renderOrder < b->renderOrder;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->order < b->order;
    });

    // Outline and softness count only for distance fields with a material; elsewhere they are
    // zero, so that differing materials do not split a batch.
    const auto keyOf = [](const Item& item) {
        const UiMaterial* material = item.graphic->GetMaterial();
        const UiShading shading = item.graphic->Shading();
        const bool field = shading == UiShading::DistanceField && material;
        return Key{item.texture,
                   shading,
                   field ? material->outlineWidth : 0,
                   field ? material->outlineColour.Packed() : 0,
                   field ? material->softness : 0,
                   item.clip};
    };

    int depthCounter = 0;
    for (Layer* layer : sortedLayers) {
        UiDrawList& list = layer->target ? renderer.TargetUi(*layer->target) : renderer.Ui();
        auto& items = layer->items;
        keys.clear();
        for (Item& item : items) {
            const Key key = keyOf(item);
            auto found = std::find(keys.begin(), keys.end(), key);
            // For a new key, `found` is the end, so the distance is the very index the key gets
            // when pushed. It has to be taken before the push, which may move the storage.
            item.key = static_cast<int>(found - keys.begin());
            if (found == keys.end()) keys.push_back(key);
        }
        // An item must come after every earlier one it overlaps, and after it in a later batch unless they share one.
        for (std::size_t i = 0; i < items.size(); ++i) {
            int depth = 0;
            for (std::size_t j = 0; j < i; ++j) {
                if (!items[i].bounds.Overlaps(items[j].bounds)) continue;
                // Say A and C share a key and B, with another, overlaps only A. The depths are A
                // 0, B 1 and C 0, so the order becomes A, C, B, and A and C join one batch. The
                // work grows with the square of the items in a layer.
                depth = std::max(depth, items[j].depth + (items[j].key == items[i].key ? 0 : 1));
            }
            items[i].depth = depth;
        }
        order.resize(items.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (items[a].depth != items[b].depth) return items[a].depth < items[b].depth;
            if (items[a].key != items[b].key) return items[a].key < items[b].key;
            // Items of equal depth and key keep the order of the walk.
            return a < b;
        });
        // Key numbers mean something only within their layer, so the first item of a layer always
        // opens a new batch.
        int lastKey = -1;
        for (std::size_t index : order) {
            Item& item = items[index];
            Graphic& graphic = *item.graphic;
            // Counts on across layers, so higher means drawn later. A graphic with several
            // sections ends up with the depth of its last drawn item.
            graphic.depth = depthCounter++;
            graphic.depthBuild = buildId;
            graphic.drawnSortingOrder = layer->sortingOrder;
            const auto base = static_cast<std::uint32_t>(list.vertices.size());
            const UiMesh& mesh = graphic.mesh;
            // Only the vertices this range uses are copied; for most graphics that is all of them.
            std::uint32_t low = std::numeric_limits<std::uint32_t>::max(), high = 0;
            // Items have at least one index, as `Place` queues no empty range, so `low` and `high`
            // are always set here.
            for (std::uint32_t i = 0; i < item.indexCount; ++i) {
                low = std::min(low, mesh.indices[item.firstIndex + i]);
                high = std::max(high, mesh.indices[item.firstIndex + i]);
            }
            list.vertices.insert(list.vertices.end(), graphic.placed.begin() + low, graphic.placed.begin() + high + 1);
            if (item.key != lastKey || list.batches.empty()) {
                const Key& key = keys[item.key];
                UiBatch batch;
                batch.texture = key.texture;
                batch.shading = key.shading;
                batch.clip = key.clip;
                batch.outlineWidth = key.outlineWidth;
                batch.outlineColour = key.outlineColour;
                batch.softness = key.softness;
                batch.firstIndex = static_cast<std::uint32_t>(list.indices.size());
                list.batches.push_back(batch);
                lastKey = item.key;
            }
            for (std::uint32_t i = 0; i < item.indexCount; ++i) {
                // Shifts the index from the mesh to the shared list: with 100 vertices there
                // before and `low` at 4, index 6 becomes 102.
                list.indices.push_back(base + mesh.indices[item.firstIndex + i] - low);
            }
            // The indices were appended right behind those of the open batch, so raising its count
            // is enough to take them in.
            list.batches.back().indexCount += item.indexCount;
        }
    }
}

}  // namespace Engine
