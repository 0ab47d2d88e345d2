#pragma once

#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_passes.h"
#include "engine/render/frustum.h"
#include "engine/render/world_glyphs.h"

namespace Engine {

class BlobShadow;
class Camera;
class HeadlessContext;
class Light;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Texture;
class Trail;

/// Draws the world through every enabled camera, lowest depth first, and then the interface's draw list over all,
/// in the frame's draw phase: `App().Service<Renderer>()`. A camera with a target texture gets the interface seen
/// through it drawn into that texture instead. Until it is attached to a context it draws nothing, yet still knows
/// the cameras and answers what they see. Everything it does with the GPU happens on the thread whose context it
/// was given.
class Renderer {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    ~Renderer();

    /// Draws with the OpenGL ES 3.0 context that is current on this thread, into that framebuffer (0 is a window's),
    /// which is that size in pixels. Throws `NotSupportedError` without OpenGL ES 3.0.
    void Attach(std::uint32_t framebuffer, int width, int height);
    /// Makes a context of its own, without a window, and draws into its framebuffer of that size.
    void AttachSurfaceless(int width, int height);
    /// Frees what it holds on the GPU; its context must still be current.
    void Detach();
    bool IsAttached() const { return passes != nullptr; }

    /// In pixels; the window's, or what it was attached with. 540x960 before that.
    Vector2 ScreenSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    /// After the window has changed size.
    void SetScreenSize(int newWidth, int newHeight);

    /// Takes effect when attached.
    AntiAliasing antiAliasing = AntiAliasing::Filter;
    /// Whether the draw phase of every frame draws. The playtest tool clears it and calls `DrawNow` for pictures.
    bool drawEveryFrame = true;
    /// Draws the cameras and the interface at once; the picture is then ready for `ReadPixels`.
    void DrawNow();
    /// Draws one camera into its target texture at once, whether or not it is enabled, its interface included, and
    /// copies the picture into the texture's pixels, so that it outlives whatever was drawn. Nothing without a
    /// context or a target.
    void DrawCameraNow(Camera& camera);
    /// The last picture, RGBA with rows from the bottom up. Throws `InvalidOperationError` when not attached.
    std::vector<std::uint32_t> ReadPixels() const;
    void WriteScreenshot(const std::filesystem::path& path) const;
    /// Of the last frame drawn.
    const RenderStats& Stats() const { return stats; }
    /// How often static geometry has been merged again, and the shadow map drawn.
    int StaticRebuilds() const { return staticRebuilds; }
    int ShadowRedraws() const;
    /// How many chunks of the static geometry have been merged, first or again: only those whose pieces changed.
    int ChunkMerges() const;

    /// What the interface draws over the world; whoever fills it clears it first.
    UiDrawList& Ui() { return ui; }
    /// What the interface draws over the world of a camera with a target texture, into that texture; made on first
    /// use. `ForgetTargetUi` drops them all, for whoever fills them again.
    UiDrawList& TargetUi(const Camera& camera) { return targetUi[&camera]; }
    void ForgetTargetUi() { targetUi.clear(); }
    /// Raised as `DrawCameraNow` begins, so that the interface can bring what it draws into the target up to date.
    Event<Camera&> WillDrawCameraNow;
    /// A line in the world, drawn in the next frame only.
    void DrawLine(Vector3 from, Vector3 to, Colour colour);

    Camera* MainCamera() const;
    /// Whether an enabled camera that draws that layer sees any of the box.
    bool IsVisible(const Bounds& box, int layer) const;
    /// Whether a camera may see a figure at that object, so that its animator poses it; every figure counts as seen
    /// while no camera is enabled. The renderer answers the animation system with it.
    bool SeesFigure(const SceneObject& figure);
    /// From the first enabled sun and sky, or the defaults.
    Lighting CurrentLighting() const;

    /// The components enrol themselves while enabled.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(BlobShadow& blob);
    void Remove(BlobShadow& blob);
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Add(Trail& trail);
    void Remove(Trail& trail);
    /// Kept by their owners, who change them in place and remove them before they go.
    void Add(const WorldGlyphs& glyphs);
    void Remove(const WorldGlyphs& glyphs);
    /// Free a mesh's or texture's copy on the GPU.
    void Release(Mesh& mesh);
    void Release(Texture& texture);

private:
    struct Moving {
        MeshRenderer* renderer;
        Bounds bounds;
    };

    void Upload(Mesh& mesh);
    /// Sorts the renderers into merged and moving ones, and merges again when that changed.
    void Settle();
    void DrawCamera(Camera& camera, const Lighting& lighting);
    void AddSprites(const Camera& camera);

    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<DrawPasses> passes;
    std::uint32_t framebuffer = 0;
    int width = 540, height = 960;
    UiDrawList ui;
    std::unordered_map<const Camera*, UiDrawList> targetUi;
    RenderStats stats;
    int staticRebuilds = 0;
    std::int64_t settleFrame = 0;
    bool staticDirty = false;

    std::vector<Camera*> cameras, cameraOrder;
    std::vector<MeshRenderer*> renderers;
    std::vector<Light*> lights;
    std::vector<BlobShadow*> blobs;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<Trail*> trails;
    std::vector<const WorldGlyphs*> glyphSets;
    std::vector<SpriteVertex> glyphTriangles;
    std::vector<std::pair<const Texture*, std::uint32_t>> glyphRuns;
    std::unordered_set<Mesh*> uploaded;
    GpuMesh blobMesh;

    struct View {
        Frustum frustum;
        std::uint32_t mask;
    };
    std::vector<View> views;
    std::int64_t viewsFrame = -1;

    std::vector<Moving> moving;
    std::vector<DrawItem> items;
    std::vector<SpriteVertex> sprites, lines, pendingLines;
    Connection lensing, drawing;
};

}  // namespace Engine
