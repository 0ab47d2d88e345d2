/*
 * Gathers the enabled cameras, lights, meshes, shadows, particles, trails and glyphs, and turns
 * them into input for `DrawPasses`. A draw first runs `Settle`, which splits the mesh renderers
 * into merged static geometry and a `moving` list, and then `DrawCamera` for each camera due,
 * which culls that list and builds the camera's sprites and glyphs. The lists hold bare pointers,
 * so whatever is added must be removed before it is destroyed. Drawing needs `passes`, which
 * exists only between `Attach` and `Detach`; enrolling works without it.
 */
#include "engine/render/renderer.h"

#include "engine/animation/animation_system.h"
#include "engine/core/errors.h"
#include "engine/platform/headless_context.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_file.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"

namespace Engine {

namespace {

/// A renderer that has not moved for this many drawn frames joins the static geometry again.
constexpr std::int64_t settleFrames = 60;

/// Metres a blob shadow is drawn nearer the eye than its ground: at the game's pitch of about 40 degrees, floors up to
/// 13 cm above the ground still show it.
constexpr float blobDepthBias = 0.2f;

// Adding an item that is already listed changes nothing, so it is neither drawn twice nor moved to
// the end of the order.
template <class T>
void Enrol(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

/// Keeps the order: cameras and lights of equal rank go in the order they were enabled.
template <class T>
void Withdraw(std::vector<T*>& list, T& item) {
    const auto found = std::find(list.begin(), list.end(), &item);
    if (found != list.end()) list.erase(found);
}

// Vertex 0 is the centre; each side then adds an inner vertex and a rim vertex, 33 in all for 16
// sides. The radius is 1, so a blob's scale is its radius in metres.
MeshGeometry BlobGeometry() {
    // A disc that is dark over its inner half and fades to clear at its rim, so that the spot reads as a shadow and
    // still has a soft edge.
    constexpr int sides = 16;
    constexpr float inner = 0.5f, innerAlpha = 0.8f;
    MeshGeometry disc;
    disc.vertices.push_back({{0, 0, 0}, Axis::up, Colour::Black().Packed()});
    for (int i = 0; i < sides; ++i) {
        // The negative step makes the cross product of each triangle's edges point up, along the
        // normals; a positive one would turn the disc over.
        const float angle = -2 * pi * static_cast<float>(i) / sides;
        const Vector3 rim(std::cos(angle), 0, std::sin(angle));
        disc.vertices.push_back({rim * inner, Axis::up, Colour::Black().WithAlpha(innerAlpha).Packed()});
        disc.vertices.push_back({rim, Axis::up, Colour::Clear().Packed()});
    }
    for (std::uint32_t i = 0; i < sides; ++i) {
        // Inner vertices have odd indices and the rim vertex follows each one. Side 0 joins 1 to
        // 3; the last side joins 31 back to 1 through the remainder.
        const std::uint32_t ring = 1 + 2 * i, next = 1 + 2 * ((i + 1) % sides);
        // The first triangle fills the dark middle; the other two fill the fading band between the
        // inner ring and the rim.
        disc.indices.insert(disc.indices.end(), {0, ring, next, ring, ring + 1, next + 1, ring, next + 1, next});
    }
    return disc;
}

}  // namespace

Renderer::Renderer() {
    // The rig places the brains in the cameras phase; the lenses follow before layout reads the cameras.
    lensing = App().During(Phase::Layout, [this] {
        for (Camera* camera : cameras) camera->TakeLensFromBrain();
    });
    // Lines last for one frame: they are cleared here even when nothing was drawn, so they cannot
    // pile up while there are no passes.
    drawing = App().During(Phase::Draw, [this] {
        if (drawEveryFrame && passes) DrawNow();
        pendingLines.clear();
    });
    App().Service<AnimationSystem>().SetInView([this](const SceneObject& figure) { return SeesFigure(figure); });
}

// Answers the animation system's question whether a figure may be in view, judged by a box around
// it and by each camera's layer mask.
bool Renderer::SeesFigure(const SceneObject& figure) {
    // The cameras are looked at once a frame, as they were left by the last one; the box is generous enough for
    // that, and for a figure's reach.
    const std::int64_t frame = App().Time().FrameCount();
    // The frusta are built on the first question of a frame and shared by all the figures asked
    // about after it.
    if (frame != viewsFrame) {
        viewsFrame = frame;
        views.clear();
        for (const Camera* camera : cameras) views.push_back({Frustum(camera->ViewProjection()), camera->cullingMask});
    }
    // Without a camera there is nothing to judge by, so everything counts as seen.
    if (views.empty()) return true;
    constexpr float reach = 6;
    const Bounds box{figure.Position() + Vector3(0, 1, 0), Vector3(reach)};
    const int layer = figure.Layer();
    // A figure on layer 3 needs bit 3 of the mask, which the shift brings down to bit 0. The mask
    // and the frustum must match in the same view.
    return std::any_of(views.begin(), views.end(),
                       [&](const View& view) { return ((view.mask >> layer) & 1u) && view.frustum.Overlaps(box); });
}

// The callback given to the animation system captures `this`, so it is withdrawn before the
// renderer goes. The lookup allows for the system being gone already.
Renderer::~Renderer() {
    if (AnimationSystem* animation = App().FindService<AnimationSystem>()) animation->SetInView(nullptr);
    if (passes) Detach();
}

// Old passes are detached first, which frees their buffers and resets the versions of the uploaded
// meshes.
void Renderer::Attach(std::uint32_t newFramebuffer, int newWidth, int newHeight) {
    if (passes) Detach();
    SetScreenSize(newWidth, newHeight);
    passes = std::make_unique<DrawPasses>(antiAliasing);
    passes->Upload(blobMesh, BlobGeometry());
    framebuffer = newFramebuffer;
    // New passes hold no static geometry, yet renderers may still be marked as merged from before;
    // without this `Settle` would see no change and never hand the pieces over.
    staticDirty = true;
}

// Detaching has to come before the new context is made: `Detach` also resets `context`, so if it
// were left to `Attach` it would destroy the one just created.
void Renderer::AttachSurfaceless(int newWidth, int newHeight) {
    if (passes) Detach();
    context = std::make_unique<HeadlessContext>(Vector2(newWidth, newHeight));
    Attach(context->ScreenFramebuffer(), newWidth, newHeight);
}

void Renderer::Detach() {
    if (!passes) return;
    // Each mesh's `gpuVersion` goes back to 0 along with its buffers, so that `Upload` does not
    // take the freed copy for a current one.
    for (Mesh* mesh : uploaded) {
        passes->Release(mesh->gpu);
        mesh->gpuVersion = 0;
    }
    uploaded.clear();
    passes->Release(blobMesh);
    passes.reset();
    // The context goes last: the passes free their buffers in it.
    context.reset();
}

// A bad size throws before any member changes. With a headless context the framebuffer is read
// again after resizing, since the stored one belongs to the earlier size.
void Renderer::SetScreenSize(int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0) {
        throw ArgumentError(fmt::format("A screen of {}x{} pixels cannot be drawn", newWidth, newHeight));
    }
    width = newWidth;
    height = newHeight;
    if (context) {
        context->Resize(ScreenSize());
        framebuffer = context->ScreenFramebuffer();
    }
}

int Renderer::ShadowRedraws() const {
    return passes ? passes->ShadowRedraws() : 0;
}

int Renderer::ChunkMerges() const {
    return passes ? passes->ChunkMerges() : 0;
}

// Every two entries make one line, so the ends must be pushed together.
void Renderer::DrawLine(Vector3 from, Vector3 to, Colour colour) {
    const std::uint32_t packed = colour.Packed();
    pendingLines.push_back({from, packed, {}});
    pendingLines.push_back({to, packed, {}});
}

// A camera tagged `MainCamera` wins at once, whatever its depth or target. Otherwise it is the
// lowest depth among cameras that draw to the screen, and the strict comparison lets the one
// enabled first win a tie: depths 0, -1, -1 give the second. Null when there is none.
Camera* Renderer::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* camera : cameras) {
        if (camera->GetObject().Tag() == "MainCamera") return camera;
        if (!camera->targetTexture && (!best || camera->depth < best->depth)) best = camera;
    }
    return best;
}

// Asks the cameras as they stand now, unlike `SeesFigure`, which works from views kept for the
// frame. Without cameras the answer is false.
bool Renderer::IsVisible(const Bounds& box, int layer) const {
    return std::any_of(cameras.begin(), cameras.end(),
                       [&](const Camera* camera) { return camera->Draws(layer) && camera->Sees(box); });
}

// The first enabled light of each kind counts and further ones are ignored. A kind that is absent
// leaves the defaults of `Lighting` in place.
Lighting Renderer::CurrentLighting() const {
    Lighting lighting;
    bool sun = false, sky = false;
    for (const Light* light : lights) {
        if (light->kind == Light::Kind::Sun && !sun) {
            sun = true;
            // A sun shines along its object's forward axis, so the direction towards it is the
            // opposite.
            lighting.towardsSun = -light->GetObject().Forward();
            lighting.sun = light->colour * light->intensity;
            lighting.shadowStrength = Clamp01(light->shadowStrength);
        } else if (light->kind == Light::Kind::Sky && !sky) {
            sky = true;
            lighting.sky = light->colour * light->intensity;
            lighting.ground = light->groundColour * light->intensity;
        }
    }
    return lighting;
}

void Renderer::Add(Camera& camera) {
    Enrol(cameras, camera);
}
void Renderer::Remove(Camera& camera) {
    Withdraw(cameras, camera);
}
// The order of this list decides which sun and which sky `CurrentLighting` uses.
void Renderer::Add(Light& light) {
    Enrol(lights, light);
}
void Renderer::Remove(Light& light) {
    Withdraw(lights, light);
}
void Renderer::Add(BlobShadow& blob) {
    Enrol(blobs, blob);
}
void Renderer::Remove(BlobShadow& blob) {
    Withdraw(blobs, blob);
}
void Renderer::Add(ParticleSystem& system) {
    Enrol(particleSystems, system);
}
void Renderer::Remove(ParticleSystem& system) {
    Withdraw(particleSystems, system);
}
void Renderer::Add(Trail& trail) {
    Enrol(trails, trail);
}
void Renderer::Remove(Trail& trail) {
    Withdraw(trails, trail);
}

// Only the address is kept; the triangles, bounds and layer are read at each draw, so the owner
// may change them in between.
void Renderer::Add(const WorldGlyphs& glyphs) {
    if (std::find(glyphSets.begin(), glyphSets.end(), &glyphs) == glyphSets.end()) glyphSets.push_back(&glyphs);
}
void Renderer::Remove(const WorldGlyphs& glyphs) {
    std::erase(glyphSets, &glyphs);
}

// Clearing `settling` makes the renderer count as new, so it can merge at the next `Settle`.
// Unlike `Enrol` this does not search for duplicates: a renderer must not be added again while it
// is listed.
void Renderer::Add(MeshRenderer& renderer) {
    renderer.settling = {};
    renderers.push_back(&renderer);
}

// The last entry takes the place of the removed one: A, B, C, D without B becomes A, D, C. A
// merged renderer is still part of the static geometry, so its leaving forces a rebuild.
void Renderer::Remove(MeshRenderer& renderer) {
    const auto found = std::find(renderers.begin(), renderers.end(), &renderer);
    if (found == renderers.end()) return;
    // Order does not matter among renderers, and there are thousands.
    *found = renderers.back();
    renderers.pop_back();
    if (renderer.settling.merged) staticDirty = true;
    renderer.settling.merged = false;
}

// A mesh that is not in `uploaded` has no buffers here and is left alone. `uploaded` holds bare
// pointers, so an uploaded mesh has to pass through here before it is destroyed.
void Renderer::Release(Mesh& mesh) {
    if (!uploaded.erase(&mesh)) return;
    if (passes) passes->Release(mesh.gpu);
    mesh.gpuVersion = 0;
}

void Renderer::Release(Texture& texture) {
    if (passes) passes->Release(texture);
}

// Sends the geometry only when its version differs from the one last sent. `passes` must exist;
// both callers of `Settle` check that first.
void Renderer::Upload(Mesh& mesh) {
    if (mesh.gpuVersion == mesh.Version()) return;
    passes->Upload(mesh.gpu, mesh.Geometry());
    mesh.gpuVersion = mesh.Version();
    uploaded.insert(&mesh);
}

// Decides for each renderer whether it belongs to the static geometry or to `moving`, then
// rebuilds the static geometry if its membership changed. `moving` is valid until the next call,
// and `DrawCamera` relies on it.
void Renderer::Settle() {
    // Counts calls, not frames: a `DrawCameraNow` between two frames also brings renderers nearer
    // to settling.
    ++settleFrame;
    moving.clear();
    for (MeshRenderer* renderer : renderers) {
        MeshRenderer::Settling& s = renderer->settling;
        Mesh* mesh = renderer->mesh.get();
        if (!mesh || mesh->Geometry().indices.empty()) {
            // The exchange clears the mark and tells whether it was set, so a rebuild is asked for
            // only by a renderer that really was merged.
            if (std::exchange(s.merged, false)) staticDirty = true;
            continue;
        }
        const Material* material = renderer->material.get();
        const std::uint32_t pose = renderer->GetObject().PoseVersion();
        const std::uint32_t materialVersion = material ? material->Version() : 0;
        // Pointers are compared as well as versions, because another mesh or material may happen
        // to carry the same version number.
        const bool changed = pose != s.poseVersion || mesh != s.mesh || mesh->Version() != s.meshVersion ||
                             material != s.material || materialVersion != s.materialVersion;
        // At `settleFrame` 100 a new renderer gets 40, and since 100 - 40 reaches 60 it may merge
        // in this very call. One seen before gets 100 and waits until 160. While it keeps moving
        // it is already unmerged, so it costs one rebuild on leaving and one on returning.
        if (changed) {
            // What is new counts as settled at once, so that a scene's first picture already has its shadows.
            s.stillSince = s.seen ? settleFrame : settleFrame - settleFrames;
            s.seen = true;
            s.poseVersion = pose;
            s.mesh = mesh;
            s.meshVersion = mesh->Version();
            s.material = material;
            s.materialVersion = materialVersion;
            if (std::exchange(s.merged, false)) staticDirty = true;
        }
        // The merged geometry has no textures; a texture given since it merged takes the renderer out again.
        const bool plain = !material || (material->blend == Blend::Opaque && !material->unlit && !material->texture);
        if (!plain && std::exchange(s.merged, false)) staticDirty = true;
        const bool mergeable = plain && settleFrame - s.stillSince >= settleFrames;
        if (mergeable && !s.merged) {
            s.merged = true;
            staticDirty = true;
        }
        // Only unmerged renderers need buffers of their own. Their world boxes are worked out once
        // here and shared by every camera drawn afterwards.
        if (!s.merged) {
            Upload(*mesh);
            moving.push_back({renderer, renderer->WorldBounds()});
        }
    }
    if (!staticDirty) return;
    staticDirty = false;
    ++staticRebuilds;
    std::vector<StaticPiece> pieces;
    for (MeshRenderer* renderer : renderers) {
        if (!renderer->settling.merged) continue;
        const Material* material = renderer->material.get();
        // The mesh cannot be null here: the loop above clears `merged` for renderers without a
        // mesh or without triangles.
        const Mesh& mesh = *renderer->mesh;
        const Matrix4& world = renderer->GetObject().LocalToWorld();
        pieces.push_back({&mesh.Geometry(), mesh.Version(), mesh.GetBounds().Transformed(world), world,
                          material ? material->Tint() : Vector4(1), renderer->castShadows,
                          renderer->GetObject().Layer()});
    }
    passes->SetStatic(pieces);
}

// Rebuilds the sprites for one camera, since particles and trails are turned towards its eye and
// cannot be shared between cameras.
void Renderer::AddSprites(const Camera& camera) {
    sprites.clear();
    const SceneObject& eye = camera.GetObject();
    const Vector3 right = eye.Right(), up = eye.Up(), forward = eye.Forward();
    const Frustum frustum(camera.ViewProjection());
    for (const ParticleSystem* system : particleSystems) {
        if (!camera.Draws(system->GetObject().Layer())) continue;
        for (const ParticleSystem::Particle& particle : system->Particles()) {
            // `size` is half the width. With sizes from 0.3 to 0.1, a particle halfway through its
            // life is 0.2 across and `size` is 0.1.
            const float life = particle.age / particle.lifetime, size = system->SizeAt(life) / 2;
            const Vector3 centre = particle.position;
            if (!frustum.Overlaps({centre, Vector3(size * 2)})) continue;
            const std::uint32_t colour = system->ColourAt(life).Packed();
            // The corners go round the square, so a-b-c and a-c-d share the diagonal. The last
            // pair gives each corner's place relative to the centre.
            const SpriteVertex a{centre - right * size - up * size, colour, {-1, -1}};
            const SpriteVertex b{centre - right * size + up * size, colour, {-1, 1}};
            const SpriteVertex c{centre + right * size + up * size, colour, {1, 1}};
            const SpriteVertex d{centre + right * size - up * size, colour, {1, -1}};
            sprites.insert(sprites.end(), {a, b, c, a, c, d});
        }
    }
    for (const Trail* trail : trails) {
        const auto& points = trail->Points();
        // A band needs two points; this test also protects the call to `back` below from an empty
        // list.
        if (points.size() < 2 || !camera.Draws(trail->GetObject().Layer())) continue;
        const double newest = points.back().time;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector3 from = points[i].position, to = points[i + 1].position;
            // Runs from 0 at the newest point to 1 at `seconds` older, measured against that point
            // and not the clock. With `seconds` 2, a point 0.5 s older gives 0.25: a quarter of
            // the way to `endColour` and three quarters of the width. When `seconds` is not
            // positive the result is 1, which avoids the division and leaves the band no width.
            const auto fade = [&](std::size_t index) {
                return trail->seconds > 0 ? Clamp01(static_cast<float>((newest - points[index].time) / trail->seconds))
                                          : 1.f;
            };
            const float fadeFrom = fade(i), fadeTo = fade(i + 1);
            // The band's width lies across the path and across the line of sight.
            const Vector3 side = Normalised(glm::cross(to - from, forward)) * (trail->width / 2);
            const std::uint32_t colourFrom = Lerp(trail->startColour, trail->endColour, fadeFrom).Packed();
            const std::uint32_t colourTo = Lerp(trail->startColour, trail->endColour, fadeTo).Packed();
            const SpriteVertex a{from - side * (1 - fadeFrom), colourFrom, {}},
                b{from + side * (1 - fadeFrom), colourFrom, {}};
            const SpriteVertex c{to + side * (1 - fadeTo), colourTo, {}}, d{to - side * (1 - fadeTo), colourTo, {}};
            sprites.insert(sprites.end(), {a, b, c, a, c, d});
        }
    }
}

// Draws one camera into its target texture or the current screen frame. `Settle` must have run
// first, as `moving` and the static geometry come from it.
void Renderer::DrawCamera(Camera& camera, const Lighting& lighting) {
    Texture* target = camera.targetTexture.get();
    if (target) passes->BeginTarget(*target);
    ViewSetup view;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.viewport = camera.PixelRect();
    view.clearColour = camera.clear == Camera::Clear::Colour;
    // Depth is cleared even when colour is kept, so such a camera draws over the picture so far
    // without being hidden by it. `Nothing` keeps both.
    view.clearDepth = camera.clear != Camera::Clear::Nothing;
    view.background = camera.background;
    passes->Clear(view);
    // A camera with an empty mask draws no world, but it still clears and still gets its target's
    // UI.
    if (camera.cullingMask != 0) {
        const Frustum frustum(view.projection * view.view);
        items.clear();
        for (const Moving& entry : moving) {
            const MeshRenderer& renderer = *entry.renderer;
            if (!camera.Draws(renderer.GetObject().Layer()) || !frustum.Overlaps(entry.bounds)) continue;
            const Material* material = renderer.material.get();
            items.push_back({&renderer.mesh->gpu, renderer.GetObject().LocalToWorld(),
                             material ? material->Tint() : Vector4(1), material ? material->blend : Blend::Opaque,
                             material && material->unlit, material ? material->texture.get() : nullptr});
        }
        const Vector3 eye = camera.GetObject().Position(), forward = camera.GetObject().Forward();
        const bool orthographic = camera.projection == Camera::Projection::Orthographic;
        for (const BlobShadow* blob : blobs) {
            const SceneObject& object = blob->GetObject();
            if (!camera.Draws(object.Layer())) continue;
            // With the ground at 0 and a radius of 1, an object at height 0 has the full spot, at
            // 2 a radius of 0.75 and half the opacity, and from 4 upwards no opacity at all. Below
            // the ground the clamp keeps the full spot.
            const Vector3 at = object.Position();
            // Higher up, the spot is smaller and fainter.
            const float lift = Clamp01(1 - (at.y - blob->groundHeight) / 4), radius = blob->radius * (0.5f + lift / 2);
            const Vector3 ground(at.x, blob->groundHeight + 0.02f, at.z);
            if (!frustum.Overlaps({ground, Vector3(radius * 2, 0.1f, radius * 2)})) continue;
            // Drawn nearer the eye along the line of sight, the spot stays where it was on screen and shows on the
            // paths, mats and floors that stand a little above its ground.
            const Vector3 towardsEye = orthographic ? -forward : Normalised(eye - ground);
            items.push_back({&blobMesh,
                             Compose(ground + towardsEye * blobDepthBias, {}, {radius, 1, radius}),
                             {1, 1, 1, blob->opacity * lift},
                             Blend::Alpha,
                             true});
        }
        AddSprites(camera);
        // `items` holds only what passed this camera's mask and frustum. The merged pieces were
        // not filtered here, so the mask goes along with the call; their layers went to
        // `SetStatic`.
        passes->DrawWorld(view, camera.cullingMask, lighting, items, sprites, lines);
        glyphTriangles.clear();
        glyphRuns.clear();
        for (const WorldGlyphs* glyphs : glyphSets) {
            if (!camera.Draws(glyphs->layer) || !frustum.Overlaps(glyphs->bounds)) continue;
            // Runs carry a count but no start, so triangles and runs must be appended in the same
            // order: runs of 6 and 12 vertices cover 0 to 5 and 6 to 17.
            glyphTriangles.insert(glyphTriangles.end(), glyphs->triangles.begin(), glyphs->triangles.end());
            for (const WorldGlyphs::Run& run : glyphs->runs) glyphRuns.emplace_back(run.page, run.vertexCount);
        }
        passes->DrawGlyphs(view, glyphTriangles, glyphRuns);
    }
    // A screen camera ends here, as the screen's UI waits until all cameras are done. A target's
    // UI has to be drawn before `EndTarget`.
    if (!target) return;
    if (const auto found = targetUi.find(&camera); found != targetUi.end()) {
        passes->DrawUi(found->second, target->Width(), target->Height());
    }
    passes->EndTarget();
}

void Renderer::DrawNow() {
    if (!passes) throw InvalidOperationError("The renderer has no context to draw with");
    const Lighting lighting = CurrentLighting();
    passes->SetSunDirection(lighting.towardsSun);
    Settle();
    // Copied, not moved, so that a second draw in the same frame shows the lines again.
    lines = pendingLines;
    passes->BeginFrame(framebuffer, width, height);
    // By depth, those of equal depth in the order they were enabled; an insertion sort of a handful allocates nothing.
    cameraOrder = cameras;
    // The sort works on a copy, because `cameras` must keep the enabling order that settles ties
    // in `MainCamera`.
    for (std::size_t i = 1; i < cameraOrder.size(); ++i) {
        for (std::size_t j = i; j > 0 && cameraOrder[j]->depth < cameraOrder[j - 1]->depth; --j) {
            std::swap(cameraOrder[j], cameraOrder[j - 1]);
        }
    }
    for (Camera* camera : cameraOrder) {
        if (camera->TakeTurn()) DrawCamera(*camera, lighting);
    }
    passes->FinishWorld();
    // The UI follows the world of every camera, so it lies on top whatever their depths.
    passes->DrawUi(ui);
    passes->EndFrame();
    stats = passes->Stats();
}

// Draws one camera into its texture outside the normal frame, without asking `TakeTurn`. Without
// passes or a target it returns quietly, where `DrawNow` would throw.
void Renderer::DrawCameraNow(Camera& camera) {
    Texture* target = camera.targetTexture.get();
    if (!passes || !target) return;
    WillDrawCameraNow(camera);
    const Lighting lighting = CurrentLighting();
    passes->SetSunDirection(lighting.towardsSun);
    Settle();
    DrawCamera(camera, lighting);
    passes->ReadTarget(*target);
}

std::vector<std::uint32_t> Renderer::ReadPixels() const {
    if (!passes) throw InvalidOperationError("The renderer has no context, so there is no picture to read");
    return passes->ReadPixels();
}

// Without passes `ReadPixels` throws before `WritePng` starts, so no file is opened.
void Renderer::WriteScreenshot(const std::filesystem::path& path) const {
    WritePng(path, passes ? passes->Width() : width, passes ? passes->Height() : height, ReadPixels());
}

}  // namespace Engine
