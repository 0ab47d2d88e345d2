#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/enumeration.h"
#include "engine/core/geometry.h"
#include "engine/render/mesh_builder.h"

namespace Engine {

struct UiDrawList;
class Texture;

/// Geometry as the GPU holds it. Made and updated by `DrawPasses::Upload`; freed by `DrawPasses::Release`.
struct GpuMesh {
    std::uint32_t vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0;
    Bounds bounds;
};

/// How a surface mixes with what is behind it.
enum class Blend : std::uint8_t { Opaque, Alpha, Additive };
BOOST_DESCRIBE_ENUM(Blend, Opaque, Alpha, Additive)

/// One mesh drawn once, placed in the world. The tint, and the texture where there is one, multiply its vertex
/// colours.
struct DrawItem {
    const GpuMesh* mesh = nullptr;
    Matrix4 world;
    Vector4 tint{1};
    Blend blend = Blend::Opaque;
    bool unlit = false;
    Texture* texture = nullptr;
};

/// A mesh that does not move: merged with its neighbours into a few large meshes, and drawn into the shadow map.
struct StaticPiece {
    const MeshGeometry* geometry = nullptr;
    std::uint32_t version = 0;  ///< Of the geometry, which changes whenever it is rewritten.
    Bounds bounds;              ///< In the world.
    Matrix4 world;
    Vector4 tint{1};
    bool castsShadow = true;
    int layer = 0;  ///< Of its object, for cameras' culling masks.
};

/// A corner of a particle, trail or line, in the world. Where uv is not zero it fades out towards a length of 1.
struct SpriteVertex {
    Vector3 position;
    std::uint32_t colour = 0xFFFFFFFF;
    Vector2 uv;
};

struct Lighting {
    Vector3 towardsSun = Normalised(Vector3(-0.8f, 1.1f, 0.25f));
    Colour sun{0.78f, 0.7f, 0.58f};
    Colour sky{0.44f, 0.48f, 0.58f};
    Colour ground{0.36f, 0.34f, 0.32f};
    float shadowStrength = 0.8f;
};

struct ViewSetup {
    Matrix4 view, projection;
    Rect viewport;  ///< Pixels of the target.
    bool clearColour = true, clearDepth = true;
    Colour background{0.55f, 0.8f, 0.37f};
};

/// Draw calls and triangles since `BeginFrame`.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
};

/// How the world's edges are smoothed. The software rasteriser pays for multisampling on every triangle, and for
/// the filter, which blurs along the edges it finds in the finished picture, once per pixel.
enum class AntiAliasing : std::uint8_t { None, Multisample, Filter };
BOOST_DESCRIBE_ENUM(AntiAliasing, None, Multisample, Filter)

/// The OpenGL ES work of the renderer, on plain data: it knows no scene or component. All calls need the context the
/// passes were made in to be current. The output is the screen's framebuffer (0 in a window); the world is drawn
/// into a buffer of the passes' own, smoothed into the output, and the interface is drawn over it there.
class DrawPasses {
public:
    /// Throws `NotSupportedError` without OpenGL ES 3.0.
    explicit DrawPasses(AntiAliasing antiAliasing = AntiAliasing::Filter);
    DrawPasses(const DrawPasses&) = delete;
    ~DrawPasses();

    void Upload(GpuMesh& mesh, const MeshGeometry& geometry);
    void Release(GpuMesh& mesh);
    /// Frees a texture's copy, and its framebuffer if it was a target.
    void Release(Texture& texture);

    /// Replaces the static geometry and redraws the shadow map once, before the next frame, if what throws shadows
    /// changed. Only the chunks whose pieces changed are merged again.
    void SetStatic(std::span<const StaticPiece> pieces);
    Bounds StaticBounds() const { return staticBounds; }
    /// How many chunks of static geometry have been merged, first or again.
    int ChunkMerges() const { return chunkMerges; }
    int ShadowRedraws() const { return shadowRedraws; }
    /// The shadow map follows the sun, and is redrawn when it moves.
    void SetSunDirection(Vector3 towardsSun);

    /// The size may change from frame to frame.
    void BeginFrame(std::uint32_t output, int width, int height);
    /// Draws into a texture in place of the output until `EndTarget`.
    void BeginTarget(Texture& texture);
    void EndTarget();
    /// Copies what a target holds on the GPU into its pixels in memory.
    void ReadTarget(Texture& texture);
    AntiAliasing GetAntiAliasing() const { return antiAliasing; }

    void Clear(const ViewSetup& view);
    /// Static chunks inside the view, then the opaque items (instanced where they share a mesh), then the blended
    /// ones from far to near, then sprites. Items have been culled by the caller.
    void DrawWorld(const ViewSetup& view, std::uint32_t cullingMask, const Lighting& lighting,
                   std::span<const DrawItem> items, std::span<const SpriteVertex> spriteTriangles,
                   std::span<const SpriteVertex> lines);
    /// World glyphs after `DrawWorld`, tested against its depth without writing it: runs of triangles of one page.
    void DrawGlyphs(const ViewSetup& view, std::span<const SpriteVertex> triangles,
                    std::span<const std::pair<const Texture*, std::uint32_t>> runs);
    /// Over the frame, or over a target of that size in pixels that is bound.
    void DrawUi(const UiDrawList& list, int viewWidth = 0, int viewHeight = 0);
    /// Smooths the world into the output, where the interface is then drawn.
    void FinishWorld();
    void EndFrame();

    /// The output as RGBA, rows from the bottom up, after `EndFrame`.
    std::vector<std::uint32_t> ReadPixels() const;
    int Width() const { return width; }
    int Height() const { return height; }
    const RenderStats& Stats() const { return stats; }

private:
    struct State;
    struct ChunkKey;
    struct Chunk;
    /// Merges the chunk's pieces into its mesh.
    void Merge(Chunk& chunk);
    void DrawShadowMap();
    void Bind(Texture& texture);
    /// Points the mesh's instance attributes at that instance of the instance buffer.
    void PointInstances(const GpuMesh& mesh, std::size_t instance);
    void DrawInstanced(const GpuMesh& mesh, int count);
    /// Once, of the indices from `first` on; its instance attributes must have been pointed.
    void DrawRange(const GpuMesh& mesh, int first, int count);

    void BindWorld();

    std::unique_ptr<State> state;
    AntiAliasing antiAliasing;
    Bounds staticBounds;
    int width = 0, height = 0;
    int shadowRedraws = 0, chunkMerges = 0;
    RenderStats stats;
};

}  // namespace Engine
