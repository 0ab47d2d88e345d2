/*
 * Turns a frame's items, sprites, glyphs and interface triangles into OpenGL ES 3 calls. SetStatic
 * merges what stands still into chunks and into one mesh of shadow casters, which is drawn into
 * the shadow map again when the casters or the sun change. BeginFrame binds the world's
 * framebuffer, Clear and DrawWorld fill it view by view, or a texture between BeginTarget and
 * EndTarget, and FinishWorld copies the world to the output, where DrawUi can then draw. State
 * holds the GL objects, so the context must stay current from the constructor to the destructor.
 */
#include "engine/render/draw_passes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/errors.h"
#include "engine/render/draw_list.h"
#include "engine/render/frustum.h"
#include "engine/render/gl.h"
#include "engine/render/glyph_shaders.h"
#include "engine/render/shaders.h"
#include "engine/render/texture.h"

namespace Engine {

namespace {

// Side of the square shadow map in texels. DrawWorld passes 1 / shadowSize to the shaders, so the
// size can be changed here alone.
constexpr int shadowSize = 2048;
/// Static geometry is merged per square of this many metres, so that what is out of view can still be culled.
constexpr float chunkSize = 16;
// Three rows of four and a tint of four. PushInstance writes this layout and PointInstances reads
// it, so the three change together.
constexpr int floatsPerInstance = 16;

// Returns a shader that the caller must delete. On failure the shader is deleted before the throw,
// with the driver's log in the message, cut to what fits the buffer.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw NotSupportedError(std::string("A shader does not compile: ") + log);
    }
    return shader;
}

// Owns one linked program. State builds its programs in place, since a copy would hold the same id
// and delete it a second time.
struct Program {
    GLuint id = 0;

    Program(const char* vertex, const char* fragment) {
        const GLuint v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        // Shaders still attached are only marked here; GL frees them together with the program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            throw NotSupportedError(std::string("A shader does not link: ") + log);
        }
    }
    ~Program() { glDeleteProgram(id); }
    // Gives -1 for a name that the program lacks or does not use, and glUniform calls ignore -1.
    // That lets DrawWorld set one list of uniforms on all its variants, whichever of them each
    // really reads.
    GLint operator[](const char* name) const { return glGetUniformLocation(id, name); }
};

// Sends three components; the alpha is dropped.
void SetColour(GLint location, Colour colour) {
    glUniform3f(location, colour.r, colour.g, colour.b);
}

// glm stores matrices by column, as GL expects, hence no transpose.
void SetMatrix(GLint location, const Matrix4& matrix) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(matrix));
}

/// Three rows of the affine part and then the tint, as the vertex shaders read an instance.
void PushInstance(std::vector<float>& out, const Matrix4& m, Vector4 tint) {
    // glm indexes by column first, so m[3][row] is the translation. The bottom row of an affine
    // matrix is 0 0 0 1 and is not sent. A move by (5, 0, 2) with a white tint gives 1 0 0 5, 0 1
    // 0 0, 0 0 1 2, 1 1 1 1.
    for (int row = 0; row < 3; ++row) {
        out.insert(out.end(), {m[0][row], m[1][row], m[2][row], m[3][row]});
    }
    out.insert(out.end(), {tint.x, tint.y, tint.z, tint.w});
}

// Sets depth writing along with blending: Opaque turns it on and the other two turn it off. A pass
// that ends in a blended state must therefore go back to Opaque, or the next clear of the depth
// buffer has no effect.
void SetBlend(Blend blend) {
    if (blend == Blend::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (blend == Blend::Additive) {
        // Adds light to the colour and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha has factors of its own so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75. With the colour's factors it would stay at 0.5, and a render target
        // would turn out too transparent.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

/// A corner as the GPU holds it, and what makes two corners one: the same place, colour and texture coordinate. The
/// shaders find each face's normal themselves, so none is kept.
struct Corner {
    // PrepareArrays reads the position at offset 0, so it must stay first; the other two are found
    // by offsetof.
    Vector3 position;
    std::uint32_t colour;
    Vector2 uv;
    bool operator==(const Corner&) const = default;
};

/// The packed colour multiplied by the tint.
std::uint32_t Tinted(std::uint32_t packed, Vector4 tint) {
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        // Each byte is scaled, held to 0..255 and rounded: 200 with a tint of 0.5 gives 100, and
        // with a tint of 2 gives 255 instead of spilling into the next channel.
        const float value = static_cast<float>((packed >> (8 * channel)) & 0xFF) * tint[channel];
        result |= static_cast<std::uint32_t>(Clamp(value, 0, 255) + 0.5f) << (8 * channel);
    }
    return result;
}

/// Whether the front face of the triangle, wound clockwise, looks straight up.
bool LooksUp(Vector3 a, Vector3 b, Vector3 c) {
    // For a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0) the cross product is (0, 1, 0), which is up.
    // The bound lets the face lean by about a quarter of a degree, enough for rounding. A triangle
    // without area has no normal and counts as not looking up.
    const Vector3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    return length > 0 && normal.y >= length * 0.99999f;
}

// Multiplying before each addition makes the order of the words count, so that swapped coordinates
// do not fall together; the final shift brings high bits down into the low ones.
std::size_t HashBits(std::size_t hash, std::span<const std::uint32_t> bits) {
    for (std::uint32_t part : bits) hash = hash * 0x9E3779B97F4A7C15ull + part;
    return hash ^ (hash >> 29);
}

// The colour seeds the hash; the three floats of the place and the two of the texture coordinate
// follow as raw bits.
struct CornerHash {
    std::size_t operator()(const Corner& corner) const {
        std::uint32_t bits[5];
        std::memcpy(bits, &corner.position, sizeof(float) * 3);
        std::memcpy(bits + 3, &corner.uv, sizeof(float) * 2);
        return HashBits(corner.colour, bits);
    }
};

struct PositionHash {
    std::size_t operator()(const Vector3& position) const {
        std::uint32_t bits[3];
        std::memcpy(bits, &position, sizeof bits);
        return HashBits(0, bits);
    }
};

/// Corners that triangles share, gathered as the triangles come: a merge never holds a corner per triangle, which
/// flat shading would give it. The table of slots holds only numbers of corners, at most half of them taken; a full
/// academy's first merge looks up every corner of the world, and a node per corner would cost several times as
/// much memory and an allocation each.
template <class Vertex, class Hash>
class SharedCorners {
public:
    std::vector<Vertex> corners;

    // Returns the number of the equal corner, adding the vertex if it is new. It walks from the
    // hash's slot until it meets that corner or an empty slot; since half the slots or more are
    // empty, the walk ends.
    std::uint32_t operator()(const Vertex& vertex) {
        // Checked before the walk, so there is room if the vertex is new. 64 slots take 32
        // corners; with those held, the next call doubles the table, even when its vertex is
        // already known.
        if (2 * (corners.size() + 1) > slots.size()) Grow();
        // The mask wraps the walk round to slot 0, which works because the number of slots is a
        // power of two.
        for (std::size_t slot = SlotOf(vertex);; slot = (slot + 1) & (slots.size() - 1)) {
            const std::uint32_t taken = slots[slot];
            if (taken == empty) {
                slots[slot] = static_cast<std::uint32_t>(corners.size());
                corners.push_back(vertex);
                return slots[slot];
            }
            if (corners[taken] == vertex) return taken;
        }
    }

private:
    // Marks a free slot, so no corner may ever have this number.
    static constexpr std::uint32_t empty = ~0u;

    // A shift of 64 - n leaves the top n bits: with 64 slots the shift is 58 and the slot runs
    // from 0 to 63.
    std::size_t SlotOf(const Vertex& vertex) const {
        // The hash's high bits, which its every input stirs, pick the slot.
        return (Hash()(vertex) * 0x9E3779B97F4A7C15ull) >> shift;
    }

    // Starts with 64 slots and doubles from there: 65 - shift is one bit more than the table had,
    // so a shift of 58 gives 7 bits and 128 slots. The corners keep their numbers, which indices
    // already handed out rely on; just their slots are found anew, with no comparison, as no two
    // of them are equal.
    void Grow() {
        const int bits = slots.empty() ? 6 : 65 - shift;
        shift = 64 - bits;
        slots.assign(std::size_t(1) << bits, empty);
        for (std::uint32_t index = 0; index < corners.size(); ++index) {
            std::size_t slot = SlotOf(corners[index]);
            while (slots[slot] != empty) slot = (slot + 1) & (slots.size() - 1);
            slots[slot] = index;
        }
    }

    std::vector<std::uint32_t> slots;
    // This first value never reaches SlotOf, where a shift by 64 would be undefined: an empty
    // table makes the first call go through Grow.
    int shift = 64;
};

// The function given reads a place out of a vertex, so that full corners and bare positions share
// this code. No corners give a default Bounds.
template <class Vertex>
Bounds BoundsOf(std::span<const Vertex> corners, Vector3 (*position)(const Vertex&)) {
    if (corners.empty()) return {};
    Vector3 low = position(corners.front()), high = low;
    for (const Vertex& corner : corners) {
        low = glm::min(low, position(corner));
        high = glm::max(high, position(corner));
    }
    return Bounds::FromCorners(low, high);
}

/// Makes the mesh's arrays on first use, with the instance attributes read from `instances`; a mesh of positions
/// alone is drawn only into the shadow map.
void PrepareArrays(GpuMesh& mesh, GLuint instances, bool positionsOnly) {
    // A mesh that is already set up keeps its arrays, so filling it again replaces the data alone.
    // For the same reason positionsOnly counts on the first call only.
    if (mesh.vertexArray) return;
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    // The vertex array records this binding, which is why it must be bound first; drawing later
    // needs nothing but the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glEnableVertexAttribArray(Shaders::position);
    if (positionsOnly) {
        glVertexAttribPointer(Shaders::position, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    } else {
        glVertexAttribPointer(Shaders::position, 3, GL_FLOAT, GL_FALSE, sizeof(Corner), nullptr);
        glEnableVertexAttribArray(Shaders::colour);
        // Normalised: each byte from 0 to 255 reaches the shader as 0 to 1.
        glVertexAttribPointer(Shaders::colour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Corner),
                              reinterpret_cast<void*>(offsetof(Corner, colour)));
        glEnableVertexAttribArray(Shaders::uv);
        glVertexAttribPointer(Shaders::uv, 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                              reinterpret_cast<void*>(offsetof(Corner, uv)));
    }
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // A divisor of 1 moves these attributes on once per instance instead of once per vertex. Where
    // they start is left open here, so PointInstances must run before the mesh is drawn.
    for (int row = 0; row < 4; ++row) {
        glEnableVertexAttribArray(Shaders::modelRow0 + row);
        glVertexAttribDivisor(Shaders::modelRow0 + row, 1);
    }
}

template <class Vertex>
void Fill(GpuMesh& mesh, std::span<const Vertex> corners, std::span<const std::uint32_t> indices) {
    // Binding the vertex array brings the mesh's index buffer along, so only the vertex buffer is
    // bound by hand. Unbinding it at the end keeps a later bind of some other index buffer from
    // landing in this mesh.
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size_bytes()), corners.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(indices.size());
}

/// The program with those names defined after its version line.
std::string WithDefines(const char* source, std::initializer_list<const char*> names) {
    // GLSL wants the version line before all else, so the defines go in after the first newline.
    // An empty list of names leaves the source as it is.
    std::string text = source, lines;
    for (const char* name : names) lines += std::string("#define ") + name + "\n";
    return text.insert(text.find('\n') + 1, lines);
}

// A framebuffer with its renderbuffers. The multisampled world makes all three through Resize; for
// a render target BeginTarget fills the fields itself and leaves colour at 0, because the texture
// is the colour buffer.
struct RenderBuffers {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;

    void Resize(int newWidth, int newHeight, int samples, bool withDepth) {
        // Cheap to call in every frame. Only the size is compared: a new sample count or withDepth
        // alone would go unnoticed, but BeginFrame passes the same ones each time.
        if (newWidth == width && newHeight == height && framebuffer) return;
        Free();
        width = newWidth;
        height = newHeight;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw NotSupportedError("The renderer's framebuffer is incomplete");
        }
    }
    void Free() {
        // GL ignores the name 0 when deleting, so this may run on buffers never made or already
        // freed. Width and height keep their values, which is why the size checks elsewhere also
        // ask whether there is a framebuffer.
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
        framebuffer = colour = depth = 0;
    }
};

}  // namespace

/// Where a static piece is merged: its layer, whether it lies flat, and its square.
struct DrawPasses::ChunkKey {
    int layer = 0;
    bool flat = false;
    int x = 0, z = 0;
    auto operator<=>(const ChunkKey&) const = default;
};

// Static pieces merged into one mesh. Places and tints are baked into the corners, so a chunk is
// drawn with the identity and a white tint.
struct DrawPasses::Chunk {
    /// What it was merged from, to tell whether it must be merged again.
    struct Piece {
        // Merge reads through this pointer in the same SetStatic call that stored it; after that
        // it is only compared, never followed.
        const MeshGeometry* geometry;
        // Catches geometry that was edited in place, where the pointer stays the same.
        std::uint32_t version;
        Matrix4 world;
        Vector4 tint;
    };
    GpuMesh mesh;
    std::vector<Piece> pieces;
    /// Its indices hold first the faces that do not look straight up, then this many of those that do.
    int upwardIndices = 0;
    int layer = 0;
    bool flat = false;
};

// The programs compile while this is being constructed, so it may be made only once the context's
// version has been checked.
struct DrawPasses::State {
    // The strings from WithDefines are temporaries that live until the initialiser ends; by then
    // the constructor has passed them to the compiler.
    Program lit{Shaders::litVertex, WithDefines(Shaders::litFragment, {}).c_str()};
    Program litUpward{Shaders::litVertex, WithDefines(Shaders::litFragment, {"UPWARD"}).c_str()};
    Program litTextured{WithDefines(Shaders::litVertex, {"TEXTURED"}).c_str(),
                        WithDefines(Shaders::litFragment, {"TEXTURED"}).c_str()};
    Program unlit{Shaders::litVertex, WithDefines(Shaders::litFragment, {"UNLIT"}).c_str()};
    Program unlitTextured{WithDefines(Shaders::litVertex, {"TEXTURED"}).c_str(),
                          WithDefines(Shaders::litFragment, {"TEXTURED", "UNLIT"}).c_str()};
    Program depth{Shaders::depthVertex, Shaders::depthFragment};
    Program sprite{Shaders::spriteVertex, Shaders::spriteFragment};
    /// By `UiShading`.
    Program ui[3] = {{Shaders::uiVertex, Shaders::uiFragment},
                     {Shaders::uiVertex, WithDefines(Shaders::uiFragment, {"DISTANCE_FIELD"}).c_str()},
                     {Shaders::uiVertex, WithDefines(Shaders::uiFragment, {"GREYSCALE"}).c_str()}};
    // Shares the sprites' vertex shader, and so their vertex layout and array.
    Program glyph{Shaders::spriteVertex, Shaders::glyphFragment};
    Program filter{Shaders::filterVertex, Shaders::filterFragment};
    // Lowered by the constructor when the driver offers fewer.
    int samples = 4;
    RenderBuffers multisampled;
    /// For the filter: the world drawn into a texture, with a depth buffer.
    GLuint sceneFramebuffer = 0, sceneTexture = 0, sceneDepth = 0, emptyArray = 0;
    int sceneWidth = 0, sceneHeight = 0;

    GLuint shadowTexture = 0, shadowFramebuffer = 0;
    // Both are written by DrawShadowMap along with the map itself, so the matrix that the shaders
    // use fits the map in the texture, even if staticBounds has changed since.
    Matrix4 shadowViewProjection, shadowMatrix;
    bool shadowDirty = false;
    // Starts at the default of Lighting, so setting that same direction asks for no redraw.
    Vector3 towardsSun = Lighting().towardsSun;
    std::map<ChunkKey, Chunk> chunks;
    GpuMesh casters;
    // The hash of the casters now in the mesh. SetStatic starts its hash from a number other than
    // 0, so even a first call without casters goes on to mark the map for drawing.
    std::size_t castersSignature = 0;

    GLuint instanceBuffer = 0;
    std::vector<float> instances;
    // The float is the sort key that DrawWorld works out for the item, and what it measures
    // depends on how the item is blended.
    std::vector<std::pair<float, const DrawItem*>> order;
    std::vector<std::pair<float, const Chunk*>> chunkOrder;
    GLuint spriteArray = 0, spriteBuffer = 0;
    GLuint uiArray = 0, uiBuffer = 0, uiIndices = 0, whiteTexture = 0;
    // The version last uploaded for each texture name. A new entry starts at 0, so a texture whose
    // version is 0 would pass for uploaded.
    std::unordered_map<GLuint, std::uint32_t> uploadedVersions;
    std::unordered_map<GLuint, RenderBuffers> targetDepths;
    GLuint targetFramebuffer = 0;
    GLint outputFramebuffer = 0;
};

DrawPasses::DrawPasses(AntiAliasing antiAliasing) : antiAliasing(antiAliasing) {
    // Null when no context is current, which the check below treats like a wrong version.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::string_view(version).find("OpenGL ES 3") == std::string_view::npos) {
        throw NotSupportedError("OpenGL ES 3.0 is not available");
    }
    state = std::make_unique<State>();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    state->samples = std::min(4, static_cast<int>(maxSamples));
    // Fewer than two samples smooth nothing, so the filter takes over. The parameter hides the
    // member of the same name, hence this->.
    if (antiAliasing == AntiAliasing::Multisample && state->samples < 2) this->antiAliasing = AntiAliasing::Filter;
    // For the filter's triangle, which reads no attributes but is still drawn with a vertex array
    // bound.
    glGenVertexArrays(1, &state->emptyArray);

    glGenTextures(1, &state->shadowTexture);
    glBindTexture(GL_TEXTURE_2D, state->shadowTexture);
    // Sixteen bits resolve the light's depth to about a centimetre across the whole academy, finer than the offsets
    // that keep surfaces from shadowing themselves, and take half the memory of more.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Together with the compare mode below, linear filtering blends the results of neighbouring
    // depth tests, not the depths, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &state->shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, state->shadowFramebuffer);
    // The framebuffer has depth alone, as the shadow pass writes no colour.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, state->shadowTexture, 0);
    // Until there is static geometry the map is cleared, and nothing is in shadow.
    glClear(GL_DEPTH_BUFFER_BIT);

    glGenBuffers(1, &state->instanceBuffer);

    glGenVertexArrays(1, &state->spriteArray);
    glGenBuffers(1, &state->spriteBuffer);
    // The layout of SpriteVertex, used by both DrawWorld and DrawGlyphs; each of them replaces the
    // buffer's contents before it draws.
    glBindVertexArray(state->spriteArray);
    glBindBuffer(GL_ARRAY_BUFFER, state->spriteBuffer);
    glEnableVertexAttribArray(Shaders::position);
    glVertexAttribPointer(Shaders::position, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
    glEnableVertexAttribArray(Shaders::colour);
    glVertexAttribPointer(Shaders::colour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, colour)));
    glEnableVertexAttribArray(Shaders::uv);
    glVertexAttribPointer(Shaders::uv, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));

    glGenVertexArrays(1, &state->uiArray);
    glGenBuffers(1, &state->uiBuffer);
    glGenBuffers(1, &state->uiIndices);
    glBindVertexArray(state->uiArray);
    glBindBuffer(GL_ARRAY_BUFFER, state->uiBuffer);
    // Recorded in uiArray, so that DrawUi can fill the index buffer once the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->uiIndices);
    glEnableVertexAttribArray(Shaders::position);
    glVertexAttribPointer(Shaders::position, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(Shaders::colour);
    glVertexAttribPointer(Shaders::colour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(Shaders::uv);
    glVertexAttribPointer(Shaders::uv, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glBindVertexArray(0);

    // A single white pixel: a batch without a texture multiplies by 1 and shows its own colours
    // through the same shader.
    const std::uint32_t white = 0xFFFFFFFF;
    glGenTextures(1, &state->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, state->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The programs go afterwards, when state itself is destroyed, so the context must still be current
// then. Textures made by Bind are not deleted here, because their names are held by the Texture
// objects; Release deletes those one by one.
DrawPasses::~DrawPasses() {
    for (auto& [key, chunk] : state->chunks) Release(chunk.mesh);
    Release(state->casters);
    state->multisampled.Free();
    glDeleteFramebuffers(1, &state->sceneFramebuffer);
    glDeleteTextures(1, &state->sceneTexture);
    glDeleteRenderbuffers(1, &state->sceneDepth);
    glDeleteVertexArrays(1, &state->emptyArray);
    for (auto& [texture, buffers] : state->targetDepths) buffers.Free();
    glDeleteTextures(1, &state->shadowTexture);
    glDeleteTextures(1, &state->whiteTexture);
    glDeleteFramebuffers(1, &state->shadowFramebuffer);
    const GLuint buffers[] = {state->instanceBuffer, state->spriteBuffer, state->uiBuffer, state->uiIndices};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {state->spriteArray, state->uiArray};
    glDeleteVertexArrays(2, arrays);
}

// May be called again for a mesh that changed, as its arrays are kept and refilled. The indices
// keep their number and order, so the triangles stay the same; a cube's 36 indices need just 8
// corners when colour and texture coordinate agree wherever its faces meet.
void DrawPasses::Upload(GpuMesh& mesh, const MeshGeometry& geometry) {
    PrepareArrays(mesh, state->instanceBuffer, false);
    // Faces that meet share their corners on the GPU; the shader finds each face's normal itself.
    SharedCorners<Corner, CornerHash> shared;
    std::vector<std::uint32_t> indices;
    indices.reserve(geometry.indices.size());
    for (std::uint32_t index : geometry.indices) {
        const MeshVertex& vertex = geometry.vertices[index];
        indices.push_back(shared({vertex.position, vertex.colour, vertex.uv}));
    }
    Fill<Corner>(mesh, shared.corners, indices);
    mesh.bounds = geometry.ComputeBounds();
}

void DrawPasses::Release(GpuMesh& mesh) {
    if (!mesh.vertexArray) return;
    glDeleteVertexArrays(1, &mesh.vertexArray);
    const GLuint buffers[] = {mesh.vertexBuffer, mesh.indexBuffer};
    glDeleteBuffers(2, buffers);
    // Zeroes the names, so that a second Release does nothing and a later Upload makes new arrays.
    mesh = {};
}

void DrawPasses::Release(Texture& texture) {
    if (!texture.gpuHandle) return;
    // GL may give the same name to a later texture. A version left behind could then match that
    // texture's, and Bind would skip its upload. This comes before the handle is zeroed because
    // both tables are keyed by it.
    state->uploadedVersions.erase(texture.gpuHandle);
    if (const auto found = state->targetDepths.find(texture.gpuHandle); found != state->targetDepths.end()) {
        found->second.Free();
        state->targetDepths.erase(found);
    }
    glDeleteTextures(1, &texture.gpuHandle);
    texture.gpuHandle = 0;
}

// Takes the whole static set at every call, not a change to it: a piece left out is gone from the
// chunks and from the shadow map afterwards.
void DrawPasses::SetStatic(std::span<const StaticPiece> pieces) {
    // What throws shadows is told apart by its geometry and place: when only the rest changed, the map stands.
    std::size_t signature = 0x9E3779B9;
    for (const StaticPiece& piece : pieces) {
        if (!piece.castsShadow) continue;
        signature = signature * 31 + std::hash<const void*>()(piece.geometry);
        signature = signature * 31 + piece.version;
        for (int column = 0; column < 4; ++column) {
            // Three rows are enough, since the fourth is the same for every affine place. The
            // order of the pieces counts as well; the same casters in another order cause a redraw
            // that changes nothing but the time taken.
            for (int row = 0; row < 3; ++row) signature = signature * 31 + std::hash<float>()(piece.world[column][row]);
        }
    }
    std::map<ChunkKey, std::vector<const StaticPiece*>> cells;
    // Starts from a real piece, so that the box does not also take in whatever a default Bounds
    // covers.
    staticBounds = pieces.empty() ? Bounds{} : pieces.front().bounds;
    for (const StaticPiece& piece : pieces) {
        // Flat means no higher than a tenth of the shorter side: ground of 20 by 0.5 by 30 has a
        // limit of 2 and is flat, while a wall of 10 by 3 by 0.3 has a limit of 0.03 and is not.
        const Bounds& box = piece.bounds;
        staticBounds.Encapsulate(box);
        // What lies flat, the ground above all, is kept apart and drawn after what stands on it, so that only the
        // part of it that shows is shaded.
        const bool flat = box.size.y <= 0.1f * std::min(box.size.x, box.size.z);
        // The centre alone picks the square, however far the piece reaches: a centre at x = 20, z
        // = -3 falls in square (1, -1). Culling still sees all of it, because a chunk's bounds
        // come from its merged corners and not from its square.
        cells[{piece.layer, flat, FloorToInt(box.centre.x / chunkSize), FloorToInt(box.centre.z / chunkSize)}]
            .push_back(&piece);
    }
    // A chunk whose pieces are the ones it was merged from keeps its mesh; only the chunks that changed merge again.
    std::map<ChunkKey, Chunk> kept;
    for (const auto& [key, members] : cells) {
        Chunk chunk;
        // Takes the old chunk out of the table with its mesh. What is left there after the loop
        // belongs to squares that no longer hold a piece.
        if (const auto old = state->chunks.find(key); old != state->chunks.end()) {
            chunk = std::move(old->second);
            state->chunks.erase(old);
        }
        // Given both ends, std::equal also tells lists of different length apart. A new chunk has
        // no pieces yet and each cell has at least one, so a new chunk always merges. A mere
        // change of order merges again too.
        const bool same = std::equal(members.begin(), members.end(), chunk.pieces.begin(), chunk.pieces.end(),
                                     [](const StaticPiece* piece, const Chunk::Piece& was) {
                                         return piece->geometry == was.geometry && piece->version == was.version &&
                                                piece->world == was.world && piece->tint == was.tint;
                                     });
        if (!same) {
            chunk.pieces.clear();
            for (const StaticPiece* piece : members) {
                chunk.pieces.push_back({piece->geometry, piece->version, piece->world, piece->tint});
            }
            Merge(chunk);
            ++chunkMerges;
        }
        chunk.layer = key.layer;
        chunk.flat = key.flat;
        kept.emplace(key, std::move(chunk));
    }
    // Only chunks that nobody claimed remain; their GL objects must be freed before the table is
    // replaced.
    for (auto& [key, chunk] : state->chunks) Release(chunk.mesh);
    state->chunks = std::move(kept);
    // The chunks are up to date by here. Leaving early keeps the old caster mesh and the old map,
    // so a change of tint costs no shadow redraw.
    if (signature == state->castersSignature) return;
    state->castersSignature = signature;
    // The shadow map needs places alone, which many more faces share than share their colours too.
    SharedCorners<Vector3, PositionHash> shared;
    std::vector<std::uint32_t> indices;
    std::vector<Vector3> placed;
    for (const StaticPiece& piece : pieces) {
        if (!piece.castsShadow) continue;
        placed.clear();
        for (const MeshVertex& vertex : piece.geometry->vertices) {
            // Each vertex is transformed once here and then looked up by index, however many
            // triangles share it.
            placed.push_back(TransformPoint(piece.world, vertex.position));
        }
        for (std::uint32_t index : piece.geometry->indices) indices.push_back(shared(placed[index]));
    }
    PrepareArrays(state->casters, state->instanceBuffer, true);
    Fill<Vector3>(state->casters, shared.corners, indices);
    state->casters.bounds = BoundsOf<Vector3>(shared.corners, [](const Vector3& at) { return at; });
    // The redraw waits for the next BeginFrame, so several changes between frames cost one.
    state->shadowDirty = true;
}

// Rebuilds the chunk's mesh from its list of pieces, which SetStatic must have filled with live
// geometry. A mesh that exists already keeps its arrays and gets new contents.
void DrawPasses::Merge(Chunk& chunk) {
    // Each piece goes through its place with its tint baked into its colours, straight into corners shared across
    // the chunk; the faces that look straight up are gathered apart and go last, keeping their order.
    SharedCorners<Corner, CornerHash> shared;
    std::vector<std::uint32_t> indices, upward;
    std::vector<Corner> placed;
    for (const Chunk::Piece& piece : chunk.pieces) {
        const MeshGeometry& geometry = *piece.geometry;
        // A white tint would change nothing, so the work per channel is skipped for it.
        const bool tinted = piece.tint != Vector4(1);
        placed.clear();
        for (const MeshVertex& vertex : geometry.vertices) {
            placed.push_back({TransformPoint(piece.world, vertex.position),
                              tinted ? Tinted(vertex.colour, piece.tint) : vertex.colour, vertex.uv});
        }
        // A mirroring place turns the faces over; swapping two corners turns them back.
        const bool mirrored = glm::determinant(glm::mat3(piece.world)) < 0;
        // The bound drops one or two spare indices at the end instead of reading past it.
        for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
            const Corner& a = placed[geometry.indices[i]];
            // For a mirrored piece the indices 0, 1, 2 are read as 0, 2, 1. This has to come
            // before LooksUp, which judges by the winding: an unswapped floor would seem to look
            // down.
            const Corner& b = placed[geometry.indices[mirrored ? i + 2 : i + 1]];
            const Corner& c = placed[geometry.indices[mirrored ? i + 1 : i + 2]];
            std::vector<std::uint32_t>& into = LooksUp(a.position, b.position, c.position) ? upward : indices;
            into.insert(into.end(), {shared(a), shared(b), shared(c)});
        }
    }
    // With 240 other indices and 60 upward ones this is 60; DrawWorld then draws indices 0 to 239
    // with the general program and 240 to 299 with the upward one.
    chunk.upwardIndices = static_cast<int>(upward.size());
    indices.insert(indices.end(), upward.begin(), upward.end());
    PrepareArrays(chunk.mesh, state->instanceBuffer, false);
    Fill<Corner>(chunk.mesh, shared.corners, indices);
    chunk.mesh.bounds = BoundsOf<Corner>(shared.corners, [](const Corner& corner) { return corner.position; });
}

// Turns the shadows alone, from the next BeginFrame on. The shading takes its direction from the
// Lighting given to DrawWorld, so the caller has to keep the two the same.
void DrawPasses::SetSunDirection(Vector3 towardsSun) {
    if (towardsSun == state->towardsSun) return;
    state->towardsSun = towardsSun;
    state->shadowDirty = true;
}

void DrawPasses::DrawShadowMap() {
    state->shadowDirty = false;
    ++shadowRedraws;
    // The light looks along the sun over a square that holds every static piece.
    const Vector3 centre = staticBounds.centre;
    // At least 1, so that an empty or tiny world still gives a projection with some width and
    // depth.
    const float radius = std::max(glm::length(staticBounds.Extents()), 1.f);
    const Vector3 towardsSun = state->towardsSun;
    // With a radius of 50 and a sun direction of length 1 the eye stands 100 from the centre, and
    // the planes below lie at 25 and 175, with everything static between 50 and 150. The direction
    // must not run along Axis::up, for then lookAt cannot tell which way is sideways.
    const Matrix4 view = glm::lookAt(centre + towardsSun * radius * 2.f, centre, Axis::up);
    const Matrix4 projection = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    state->shadowViewProjection = projection * view;
    // Shadow coordinates are sampled from 0 to 1 but projected from -1 to 1: halving and then
    // adding 0.5 sends -1 to 0, 0 to 0.5 and 1 to 1.
    const Matrix4 bias = glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
    state->shadowMatrix = bias * state->shadowViewProjection;

    glBindFramebuffer(GL_FRAMEBUFFER, state->shadowFramebuffer);
    glViewport(0, 0, shadowSize, shadowSize);
    // A blended pass may have left depth writing off, and then neither the clear nor the draw
    // would reach the map.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, more on steep faces, so that a lit
    // surface does not fall into its own shadow.
    glPolygonOffset(1.5f, 2.f);
    // Both sides: thin walls and open shapes must still throw a shadow.
    glDisable(GL_CULL_FACE);
    glUseProgram(state->depth.id);
    SetMatrix(state->depth["uViewProjection"], state->shadowViewProjection);
    // The casters are already placed in the world, so one identity instance serves. It overwrites
    // the shared instance buffer, which DrawWorld fills afresh before it draws.
    std::vector<float> identity;
    PushInstance(identity, Matrix4(1), Vector4(1));
    glBindBuffer(GL_ARRAY_BUFFER, state->instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(identity.size() * sizeof(float)), identity.data(),
                 GL_STREAM_DRAW);
    PointInstances(state->casters, 0);
    DrawInstanced(state->casters, 1);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// ES 3.0 cannot start an instanced draw at a chosen instance, so the attribute pointers are moved
// instead. Instance 3 starts at float 48, which is byte 192, and its second row at byte 208.
void DrawPasses::PointInstances(const GpuMesh& mesh, std::size_t instance) {
    if (!mesh.vertexArray) return;
    glBindVertexArray(mesh.vertexArray);
    // glVertexAttribPointer records the buffer bound at that moment, so this bind has to come
    // before it.
    glBindBuffer(GL_ARRAY_BUFFER, state->instanceBuffer);
    for (int row = 0; row < 4; ++row) {
        glVertexAttribPointer(Shaders::modelRow0 + row, 4, GL_FLOAT, GL_FALSE, floatsPerInstance * sizeof(float),
                              reinterpret_cast<void*>((instance * floatsPerInstance + row * 4) * sizeof(float)));
    }
}

// Both first and count are in indices, not triangles. A plain draw reads the per-instance
// attributes of one instance, the one that PointInstances pointed at.
void DrawPasses::DrawRange(const GpuMesh& mesh, int first, int count) {
    if (count <= 0) return;
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += count / 3;
}

void DrawPasses::DrawInstanced(const GpuMesh& mesh, int count) {
    // Also passes over a mesh that was never filled, which has no vertex array to bind.
    if (!mesh.indexCount || count <= 0) return;
    glBindVertexArray(mesh.vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    stats.triangles += static_cast<long long>(mesh.indexCount / 3) * count;
}

void DrawPasses::BeginFrame(std::uint32_t output, int newWidth, int newHeight) {
    // A minimised window may report 0, which buffers cannot be sized to and which FinishWorld
    // could not divide by.
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    // Reset before the shadow map is drawn, so a frame that redraws it counts that call too.
    stats = {};
    state->outputFramebuffer = static_cast<GLint>(output);
    if (antiAliasing == AntiAliasing::Multisample) state->multisampled.Resize(width, height, state->samples, true);
    if (antiAliasing != AntiAliasing::Multisample && (state->sceneWidth != width || state->sceneHeight != height)) {
        // Without multisampling the world still needs a depth buffer of its own; the screen's may have none.
        state->sceneWidth = width;
        state->sceneHeight = height;
        if (!state->sceneFramebuffer) {
            glGenFramebuffers(1, &state->sceneFramebuffer);
            glGenTextures(1, &state->sceneTexture);
            glGenRenderbuffers(1, &state->sceneDepth);
        }
        glBindTexture(GL_TEXTURE_2D, state->sceneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, state->sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, state->sceneFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, state->sceneTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, state->sceneDepth);
    }
    if (state->shadowDirty) DrawShadowMap();
    // Resizing and the shadow pass leave their own framebuffers bound, so the world's is bound
    // after both and before the clear.
    BindWorld();
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Sends what follows into the texture until EndTarget. Clear and DrawWorld draw into whatever is
// bound and take their rectangle from the view, so they need no word of the change.
void DrawPasses::BeginTarget(Texture& texture) {
    // Must come first: it gives a new texture its name, which is the key below, and storage of the
    // right size to attach.
    Bind(texture);
    RenderBuffers& buffers = state->targetDepths[texture.gpuHandle];
    // True for a texture seen for the first time and for one that was resized, whose depth buffer
    // would no longer fit.
    if (buffers.width != texture.Width() || buffers.height != texture.Height() || !buffers.framebuffer) {
        buffers.Free();
        buffers.width = texture.Width();
        buffers.height = texture.Height();
        glGenFramebuffers(1, &buffers.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.gpuHandle, 0);
        glGenRenderbuffers(1, &buffers.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, buffers.width, buffers.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers.depth);
    }
    state->targetFramebuffer = buffers.framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer);
}

void DrawPasses::EndTarget() {
    state->targetFramebuffer = 0;
    BindWorld();
}

// Copies what the GPU drew back into the texture's own pixels, which must have room for its full
// size; rows come bottom first. A texture that BeginTarget has not seen is left alone. As the
// world is bound at the end, this belongs after EndTarget, not before it.
void DrawPasses::ReadTarget(Texture& texture) {
    const auto found = state->targetDepths.find(texture.gpuHandle);
    if (found == state->targetDepths.end()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, found->second.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, texture.Pixels().data());
    BindWorld();
}

void DrawPasses::BindWorld() {
    glBindFramebuffer(GL_FRAMEBUFFER, antiAliasing == AntiAliasing::Multisample ? state->multisampled.framebuffer
                                                                                : state->sceneFramebuffer);
}

// glClear ignores the viewport but obeys the scissor, which is what confines it to this view's
// rectangle and spares the views drawn earlier. A view that clears neither colour nor depth leaves
// the mask at 0.
void DrawPasses::Clear(const ViewSetup& view) {
    const Rect& r = view.viewport;
    glViewport(RoundToInt(r.x), RoundToInt(r.y), RoundToInt(r.width), RoundToInt(r.height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(RoundToInt(r.x), RoundToInt(r.y), RoundToInt(r.width), RoundToInt(r.height));
    GLbitfield mask = 0;
    if (view.clearColour) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) {
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask) glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

// Draws one view into the bound framebuffer. The mask and the frustum are applied here to the
// static chunks only; items, sprites and lines are drawn as they are given.
void DrawPasses::DrawWorld(const ViewSetup& view, std::uint32_t cullingMask, const Lighting& lighting,
                           std::span<const DrawItem> items, std::span<const SpriteVertex> spriteTriangles,
                           std::span<const SpriteVertex> lines) {
    const Matrix4 viewProjection = view.projection * view.view;
    const Frustum frustum(viewProjection);
    const Rect& r = view.viewport;
    glViewport(RoundToInt(r.x), RoundToInt(r.y), RoundToInt(r.width), RoundToInt(r.height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's front faces wind clockwise, the opposite of GL's default.
    glFrontFace(GL_CW);

    // Undoing the view gives back the camera's own place: the fourth column is the eye, and the
    // third is the axis it looks along.
    const Matrix4 eyeToWorld = glm::inverse(view.view);
    const Vector3 eye(eyeToWorld[3]), viewForward = Normalised(Vector3(eyeToWorld[2]));
    const bool anyTextured =
        std::any_of(items.begin(), items.end(), [](const DrawItem& item) { return item.texture != nullptr; });
    const bool anyUnlit = std::any_of(items.begin(), items.end(), [](const DrawItem& item) { return item.unlit; });
    for (const Program* program :
         {&state->lit, &state->litUpward, &state->litTextured, &state->unlit, &state->unlitTextured}) {
        const bool textured = program == &state->litTextured || program == &state->unlitTextured;
        const bool unlit = program == &state->unlit || program == &state->unlitTextured;
        // Setting up a program that no item needs would be wasted work. The lit and upward
        // programs are always set, as the static chunks use them.
        if ((textured && !anyTextured) || (unlit && !anyUnlit)) continue;
        const Program& lit = *program;
        glUseProgram(lit.id);
        SetMatrix(lit["uViewProjection"], viewProjection);
        SetMatrix(lit["uShadowMatrix"], state->shadowMatrix);
        glUniform3fv(lit["uSunDirection"], 1, glm::value_ptr(lighting.towardsSun));
        SetColour(lit["uSunColour"], lighting.sun);
        SetColour(lit["uSkyColour"], lighting.sky);
        SetColour(lit["uGroundColour"], lighting.ground);
        glUniform1f(lit["uShadowTexel"], 1.f / shadowSize);
        glUniform1f(lit["uShadowStrength"], lighting.shadowStrength);
        // Unit 0 keeps the shadow map for the whole pass, and unit 1 takes the texture of each
        // run.
        glUniform1i(lit["uShadowMap"], 0);
        glUniform1i(lit["uTexture"], 1);
        glUniform3fv(lit["uEye"], 1, glm::value_ptr(eye));
        glUniform3fv(lit["uViewForward"], 1, glm::value_ptr(viewForward));
        // An orthographic projection leaves w alone.
        glUniform1i(lit["uPerspective"], view.projection[2][3] != 0 ? 1 : 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state->shadowTexture);

    // The software rasteriser shades only what passes the depth test, so the opaque world goes from near to far:
    // first what moves, sorted by mesh into one instanced call each, nearest first within a call; then the static
    // chunks that stand up, nearest first; then those that lie flat, the ground among them, which most of the rest
    // covers. Blended items follow: unlit ones (blob shadows, decals) lie on the ground and go first, grouped by
    // mesh; the others far to near, where runs of one mesh are again drawn together.
    // Kept from frame to frame, as are the instance data, so that a frame allocates nothing once warm.
    std::vector<std::pair<float, const DrawItem*>>& order = state->order;
    order.clear();
    for (const DrawItem& item : items) {
        const Vector3 at(item.world[3]);
        // The smallest key goes first. Opaque items use their depth, so one 5 ahead comes before
        // one 12 ahead; blended lit items use the negated distance, -12 before -5, so that the far
        // one is drawn first. Blended unlit items keep 0, which leaves them to be sorted by mesh
        // and texture.
        float key = 0;
        if (item.blend == Blend::Opaque) {
            key = glm::dot(at - eye, viewForward);
        } else if (!item.unlit) {
            key = -glm::length(at - eye);
        }
        order.emplace_back(key, &item);
    }
    const auto rank = [](const DrawItem& item) { return item.blend == Blend::Opaque ? 0 : item.unlit ? 1 : 2; };
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        const int ra = rank(*a.second), rb = rank(*b.second);
        if (ra != rb) return ra < rb;
        // Only for this rank does distance come before mesh, because blending is right only from
        // far to near. The others put mesh and texture first, which brings equal items together
        // into runs.
        if (ra == 2 && a.first != b.first) return a.first < b.first;
        // std::less gives a full order even for pointers to unrelated objects, which a plain <
        // does not promise.
        if (a.second->mesh != b.second->mesh) return std::less<const GpuMesh*>()(a.second->mesh, b.second->mesh);
        if (a.second->texture != b.second->texture) {
            return std::less<const Texture*>()(a.second->texture, b.second->texture);
        }
        if (a.first != b.first) return a.first < b.first;
        // Items lie in the order collected, which keeps the picture the same from run to run.
        return a.second < b.second;
    });

    // Instance data for everything this view draws goes up in one buffer; each run points into it.
    std::vector<float>& data = state->instances;
    data.clear();
    // Instance 0 is the identity with a white tint, for the chunks; the sorted items follow from
    // instance 1.
    PushInstance(data, Matrix4(1), Vector4(1));
    for (const auto& [key, item] : order) PushInstance(data, item->world, item->tint);
    glBindBuffer(GL_ARRAY_BUFFER, state->instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);

    std::vector<std::pair<float, const Chunk*>>& chunkOrder = state->chunkOrder;
    chunkOrder.clear();
    for (const auto& [key, chunk] : state->chunks) {
        if (!((cullingMask >> chunk.layer) & 1u) || !frustum.Overlaps(chunk.mesh.bounds)) continue;
        // The pointers stay good while drawing, since only SetStatic changes the table of chunks.
        chunkOrder.emplace_back(glm::dot(chunk.mesh.bounds.centre - eye, viewForward), &chunk);
    }
    std::sort(chunkOrder.begin(), chunkOrder.end(), [](const auto& a, const auto& b) {
        // When the two differ, the standing chunk goes first: the result is true just when b is
        // the flat one.
        if (a.second->flat != b.second->flat) return b.second->flat;
        return a.first < b.first;
    });
    // Faces that look straight up, floors and roofs and most of the ground, are drawn by a program that knows their
    // normal, after the rest of every chunk.
    const auto drawChunks = [&] {
        // Set here because the call may come between two runs of items, whatever state the last
        // one left.
        SetBlend(Blend::Opaque);
        glUseProgram(state->lit.id);
        for (const auto& [depth, chunk] : chunkOrder) {
            PointInstances(chunk->mesh, 0);
            DrawRange(chunk->mesh, 0, chunk->mesh.indexCount - chunk->upwardIndices);
        }
        glUseProgram(state->litUpward.id);
        for (const auto& [depth, chunk] : chunkOrder) {
            PointInstances(chunk->mesh, 0);
            DrawRange(chunk->mesh, chunk->mesh.indexCount - chunk->upwardIndices, chunk->upwardIndices);
        }
    };
    bool chunksDrawn = false;
    for (std::size_t start = 0; start < order.size();) {
        const DrawItem& head = *order[start].second;
        // The first item that blends calls for the chunks, since it has to be drawn over a
        // finished opaque world. The exchange lets this happen once; if no item blends, the call
        // after the loop draws them.
        if (head.blend != Blend::Opaque && !std::exchange(chunksDrawn, true)) drawChunks();
        std::size_t end = start + 1;
        // Gathers neighbours that differ only in place and tint: 40 such items become one call
        // with 40 instances.
        while (end < order.size() && order[end].second->mesh == head.mesh && order[end].second->blend == head.blend &&
               order[end].second->unlit == head.unlit && order[end].second->texture == head.texture) {
            ++end;
        }
        SetBlend(head.blend);
        const Program& program = head.unlit ? (head.texture ? state->unlitTextured : state->unlit)
                                            : (head.texture ? state->litTextured : state->lit);
        glUseProgram(program.id);
        if (head.texture) {
            glActiveTexture(GL_TEXTURE1);
            Bind(*head.texture);
            glActiveTexture(GL_TEXTURE0);
        }
        if (head.blend != Blend::Opaque) {
            // Pulls blended faces slightly towards the eye, so that a decal lying exactly on the
            // ground wins the depth test instead of flickering.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1, -1);
        }
        // One more than the position in the order, to step over the identity at the front.
        PointInstances(*head.mesh, start + 1);
        DrawInstanced(*head.mesh, static_cast<int>(end - start));
        glDisable(GL_POLYGON_OFFSET_FILL);
        start = end;
    }
    if (!chunksDrawn) drawChunks();

    if (!spriteTriangles.empty() || !lines.empty()) {
        glUseProgram(state->sprite.id);
        SetMatrix(state->sprite["uViewProjection"], viewProjection);
        glBindVertexArray(state->spriteArray);
        glBindBuffer(GL_ARRAY_BUFFER, state->spriteBuffer);
        // Sprites and lines are seen from both sides.
        glDisable(GL_CULL_FACE);
        SetBlend(Blend::Alpha);
        const auto draw = [&](std::span<const SpriteVertex> vertices, GLenum mode, int perPrimitive) {
            if (vertices.empty()) return;
            // New contents for each draw; both lists go through one buffer, so the first must be
            // drawn before the second is uploaded.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
            ++stats.drawCalls;
            // Lines add a draw call to the count but no triangles.
            if (mode == GL_TRIANGLES) stats.triangles += static_cast<long long>(vertices.size()) / perPrimitive;
        };
        draw(spriteTriangles, GL_TRIANGLES, 3);
        draw(lines, GL_LINES, 2);
    }
    // Turns depth writing back on for whatever comes next.
    SetBlend(Blend::Opaque);
    glBindVertexArray(0);
}

// Binds the texture to the active unit, first giving it a name and contents if needed. The upload
// happens when the version differs from the one last sent, so a changed filter or mipmap setting
// takes hold only together with a new version or size.
void DrawPasses::Bind(Texture& texture) {
    if (!texture.gpuHandle) {
        glGenTextures(1, &texture.gpuHandle);
        glBindTexture(GL_TEXTURE_2D, texture.gpuHandle);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, texture.gpuHandle);
    // A render target is only ever sized here; the GPU writes its pixels.
    const std::uint32_t version = texture.isRenderTarget ? static_cast<std::uint32_t>(texture.Width()) << 16 ^
                                                               static_cast<std::uint32_t>(texture.Height())
                                                         : texture.Version();
    // A render target has its size for a version: 512 by 256 gives 512 * 65536 + 256 = 33554688,
    // so new storage is made when the size changes and not after each drawing.
    std::uint32_t& uploaded = state->uploadedVersions[texture.gpuHandle];
    if (uploaded == version) return;
    uploaded = version;
    // Mipmaps are made at upload, before the GPU has drawn anything into a render target, so a
    // target goes without.
    const bool mipmaps = texture.mipmaps && !texture.isRenderTarget;
    const GLint magnify = texture.filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
    // A minifying filter that reads mipmaps makes a texture without them incomplete, and it would
    // then sample as black.
    const GLint minify = !mipmaps                ? magnify
                         : magnify == GL_NEAREST ? GL_NEAREST_MIPMAP_NEAREST
                                                 : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Null reserves storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.isRenderTarget ? nullptr : texture.Pixels().data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

// Draws the batches in their order into the bound framebuffer, without depth. A size of 0 stands
// for the frame's own; for a texture the caller passes the texture's size, since positions are
// divided by it in pixels.
void DrawPasses::DrawUi(const UiDrawList& list, int viewWidth, int viewHeight) {
    if (list.batches.empty()) return;
    if (viewWidth <= 0 || viewHeight <= 0) {
        viewWidth = width;
        viewHeight = height;
    }
    glViewport(0, 0, viewWidth, viewHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(Blend::Alpha);
    // Uniforms belong to a program, so all three need the size before the batches switch between
    // them.
    for (const Program& program : state->ui) {
        glUseProgram(program.id);
        glUniform2f(program["uScreenSize"], static_cast<float>(viewWidth), static_cast<float>(viewHeight));
        glUniform1i(program["uTexture"], 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(state->uiArray);
    glBindBuffer(GL_ARRAY_BUFFER, state->uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : list.batches) {
        if (!batch.indexCount) continue;
        if (batch.texture) {
            // The list holds const textures, but Bind may have to write the new GL name into one.
            Bind(const_cast<Texture&>(*batch.texture));
        } else {
            glBindTexture(GL_TEXTURE_2D, state->whiteTexture);
        }
        const Program& ui = state->ui[static_cast<int>(batch.shading)];
        glUseProgram(ui.id);
        glUniform1f(ui["uOutlineWidth"], batch.outlineWidth);
        // The lowest byte is red and the highest alpha: 0xFF0000FF becomes (1, 0, 0, 1), opaque
        // red.
        const Colour outline = {static_cast<float>(batch.outlineColour & 0xFF) / 255,
                                static_cast<float>((batch.outlineColour >> 8) & 0xFF) / 255,
                                static_cast<float>((batch.outlineColour >> 16) & 0xFF) / 255,
                                static_cast<float>((batch.outlineColour >> 24) & 0xFF) / 255};
        glUniform4f(ui["uOutlineColour"], outline.r, outline.g, outline.b, outline.a);
        glUniform1f(ui["uSoftness"], batch.softness);
        // A clip with no width or no height means no clipping at all. Whoever fills the list must
        // therefore leave out a batch that is clipped away to nothing, or it would show in full.
        if (batch.clip.width > 0 && batch.clip.height > 0) {
            glEnable(GL_SCISSOR_TEST);
            // Scissors take whole pixels: the corner is rounded down and the size up, so x = 10.5
            // with a width of 20.2 becomes 10 and 21.
            glScissor(FloorToInt(batch.clip.x), FloorToInt(batch.clip.y), CeilToInt(batch.clip.width),
                      CeilToInt(batch.clip.height));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += batch.indexCount / 3;
    }
    // Left on, the scissor would also cut later clears and copies.
    glDisable(GL_SCISSOR_TEST);
    SetBlend(Blend::Opaque);
    glBindVertexArray(0);
}

// Draws text that stands in the world. It sets no viewport and no depth function, so it relies on
// DrawWorld having run for the same view. The runs name a page of glyphs and a number of vertices
// each, in the order of the triangles, and together must not exceed them.
void DrawPasses::DrawGlyphs(const ViewSetup& view, std::span<const SpriteVertex> triangles,
                            std::span<const std::pair<const Texture*, std::uint32_t>> runs) {
    if (triangles.empty()) return;
    const Program& glyph = state->glyph;
    glUseProgram(glyph.id);
    SetMatrix(glyph["uViewProjection"], view.projection * view.view);
    glUniform1i(glyph["uTexture"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(state->spriteArray);
    glBindBuffer(GL_ARRAY_BUFFER, state->spriteBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size_bytes()), triangles.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // A label is often painted on a surface; it wins against that surface.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A stronger pull towards the eye than blended items get in DrawWorld.
    glPolygonOffset(-1, -2);
    SetBlend(Blend::Alpha);
    std::uint32_t first = 0;
    for (const auto& [page, count] : runs) {
        Bind(const_cast<Texture&>(*page));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
        // Runs of 12 and 6 vertices draw vertices 0 to 11 and then 12 to 17.
        first += count;
        ++stats.drawCalls;
        stats.triangles += count / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    SetBlend(Blend::Opaque);
    glBindVertexArray(0);
}

// Ends the drawing of the world and leaves the output bound, so that the interface is drawn at
// full sharpness, untouched by the filter.
void DrawPasses::FinishWorld() {
    const auto output = static_cast<GLuint>(state->outputFramebuffer);
    // A copy costs the software rasteriser next to nothing; the filter then draws over the edges alone.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, antiAliasing == AntiAliasing::Multisample ? state->multisampled.framebuffer
                                                                                     : state->sceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
    // Copying from a multisampled buffer also merges its samples. For that GL wants both
    // rectangles alike, which is why the world has the same size as the output.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    if (antiAliasing != AntiAliasing::Filter) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(Blend::Opaque);
    const Program& program = state->filter;
    glUseProgram(program.id);
    glUniform1i(program["uScene"], 0);
    glUniform2f(program["uTexel"], 1.f / static_cast<float>(width), 1.f / static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    // The filter reads the scene from its texture and writes to the output; GL does not define
    // reading a texture that is being drawn into.
    glBindTexture(GL_TEXTURE_2D, state->sceneTexture);
    glBindVertexArray(state->emptyArray);
    // Three vertices without attributes: the vertex shader has to place them itself, and one
    // triangle can cover the whole screen without a seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    ++stats.triangles;
}

// Leaves the output bound, whatever was drawn last.
void DrawPasses::EndFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(state->outputFramebuffer));
}

// Reads the output, so it shows the world only after FinishWorld has copied it there. Rows come
// bottom first, each pixel as four bytes from red to alpha.
std::vector<std::uint32_t> DrawPasses::ReadPixels() const {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(state->outputFramebuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace Engine
