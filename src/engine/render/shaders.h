#pragma once

// The renderer's GLSL ES 3.00 programs. Colours are sRGB throughout: the look is painted, not physically lit.

namespace Engine::Shaders {

/// Attribute slots shared by the vertex shaders.
enum Slot { position = 0, normal = 1, colour = 2, modelRow0 = 3, modelRow1 = 4, modelRow2 = 5, tint = 6, uv = 7 };

/// Lit, flat-shaded geometry with the sun's shadow map; instanced or not. With `UNLIT` defined it draws vertex colour
/// times tint. Each face's normal comes from the slope of its position across the screen, so that faces can share
/// corners: the software rasteriser pays for every corner it transforms. With `TEXTURED` defined, the colour is also
/// multiplied by `uTexture` at the vertices' texture coordinates; with `UPWARD`, the faces are known to look straight
/// up. The software rasteriser runs both sides of every branch, so what a mesh does not need is compiled out rather
/// than skipped.
inline constexpr const char* litVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uSunDirection;
out vec3 vWorld;
out vec4 vColour;
out vec3 vShadow;
#ifdef TEXTURED
layout(location = 7) in vec2 aUv;
out vec2 vUv;
#endif
void main() {
    mat4 model = transpose(mat4(aRow0, aRow1, aRow2, vec4(0.0, 0.0, 0.0, 1.0)));
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColour = aColour * aTint;
#ifdef TEXTURED
    vUv = aUv;
#endif
    // Looking the shadow up a little towards the sun keeps surfaces from shadowing themselves.
    vShadow = (uShadowMatrix * vec4(world.xyz + uSunDirection * 0.08, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* litFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSkyColour;
uniform vec3 uGroundColour;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform vec3 uEye;
uniform vec3 uViewForward;
uniform int uPerspective;
in vec3 vWorld;
in vec4 vColour;
in vec3 vShadow;
out vec4 fragColour;
#ifdef TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
float Shadow(vec3 at) {
    if (any(lessThan(at, vec3(0.0))) || any(greaterThan(at, vec3(1.0)))) return 1.0;
    // Two filtered taps across the diagonal, each itself comparing four texels, give a soft edge.
    float d = uShadowTexel * 0.9;
    float sum = texture(uShadowMap, at + vec3(-d, -d, 0.0)) + texture(uShadowMap, at + vec3(d, d, 0.0));
    return sum * 0.5;
}
void main() {
    vec4 colour = vColour;
#ifdef TEXTURED
    colour *= texture(uTexture, vUv);
#endif
#ifdef UNLIT
    fragColour = colour;
#else
#ifdef UPWARD
    vec3 n = vec3(0.0, 1.0, 0.0);
#else
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    // Only front faces are drawn, so the normal is the one that looks back at the eye.
    vec3 toEye = uPerspective != 0 ? uEye - vWorld : -uViewForward;
    if (dot(n, toEye) < 0.0) n = -n;
#endif
    float facing = max(dot(n, uSunDirection), 0.0);
    float lit = 1.0;
    if (facing > 0.0) lit = mix(1.0, Shadow(vShadow), uShadowStrength);
    vec3 ambient = mix(uGroundColour, uSkyColour, n.y * 0.5 + 0.5);
    vec3 light = ambient + uSunColour * facing * lit;
    fragColour = vec4(colour.rgb * light, colour.a);
#endif
}
)";

/// Depth only, for the shadow map.
inline constexpr const char* depthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
uniform mat4 uViewProjection;
void main() {
    mat4 model = transpose(mat4(aRow0, aRow1, aRow2, vec4(0.0, 0.0, 0.0, 1.0)));
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* depthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

/// Particles, trails and debug lines, in world space: a soft round spot where uv is set, else flat colour.
inline constexpr const char* spriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColour;
layout(location = 7) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColour;
out vec2 vUv;
void main() {
    vColour = aColour;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* spriteFragment = R"(#version 300 es
precision mediump float;
in vec4 vColour;
in vec2 vUv;
out vec4 fragColour;
void main() {
    float fade = 1.0 - smoothstep(0.55, 1.0, length(vUv));
    fragColour = vec4(vColour.rgb, vColour.a * fade);
}
)";

/// Smooths the finished picture, over a copy of it: where the brightness changes, it blurs along the edge rather
/// than across it. Elsewhere it draws nothing, which lets the software rasteriser skip blocks without an edge.
inline constexpr const char* filterVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    // One triangle that covers the screen.
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

inline constexpr const char* filterFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform vec2 uTexel;
in vec2 vUv;
out vec4 fragColour;
const vec3 weights = vec3(0.299, 0.587, 0.114);
// The neighbourhood is read texel by texel, without filtering: the software rasteriser pays four reads and a blend
// for every filtered one.
float Brightness(ivec2 at, ivec2 last) {
    return dot(texelFetch(uScene, clamp(at, ivec2(0), last), 0).rgb, weights);
}
void main() {
    ivec2 here = ivec2(gl_FragCoord.xy), last = textureSize(uScene, 0) - 1;
    float nw = Brightness(here + ivec2(-1, 1), last);
    float ne = Brightness(here + ivec2(1, 1), last);
    float sw = Brightness(here + ivec2(-1, -1), last);
    float se = Brightness(here + ivec2(1, -1), last);
    float middle = dot(texelFetch(uScene, here, 0).rgb, weights);
    float low = min(middle, min(min(nw, ne), min(sw, se)));
    float high = max(middle, max(max(nw, ne), max(sw, se)));
    // Not an edge: the copy beneath already holds the pixel.
    if (high - low < max(0.04, high * 0.1)) discard;
    // The edge runs across the steepest change; sample along it, between texels.
    vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + reduce);
    along = clamp(along * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 near = 0.5 * (texture(uScene, vUv - along / 6.0).rgb + texture(uScene, vUv + along / 6.0).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(uScene, vUv - along * 0.5).rgb + texture(uScene, vUv + along * 0.5).rgb);
    float farBrightness = dot(far, weights);
    fragColour = vec4(farBrightness < low || farBrightness > high ? near : far, 1.0);
}
)";

/// The 2D draw list, in pixels from the bottom left.
inline constexpr const char* uiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColour;
layout(location = 7) in vec2 aUv;
uniform vec2 uScreenSize;
out vec4 vColour;
out vec2 vUv;
void main() {
    vColour = aColour;
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// One program per shading, defined as `DISTANCE_FIELD` or `GREYSCALE` after the version line, or neither for plain:
/// the software rasteriser would pay for every branch on every pixel.
inline constexpr const char* uiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform float uOutlineWidth;
uniform vec4 uOutlineColour;
uniform float uSoftness;
in vec4 vColour;
in vec2 vUv;
out vec4 fragColour;
void main() {
    vec4 texel = texture(uTexture, vUv);
#if defined(DISTANCE_FIELD)
    // The distance is 0.5 on the edge, growing inwards; softness widens the ramp beyond a pixel.
    float distance = texel.a;
    float width = max(fwidth(distance) * 0.75, uSoftness);
    float fill = smoothstep(0.5 - width, 0.5 + width, distance);
    if (uOutlineWidth > 0.0) {
        float outer = smoothstep(0.5 - uOutlineWidth - width, 0.5 - uOutlineWidth + width, distance);
        vec4 outline = vec4(uOutlineColour.rgb, uOutlineColour.a * outer);
        fragColour = mix(outline, vec4(vColour.rgb, vColour.a), fill);
        fragColour.a = max(outline.a, vColour.a * fill);
    } else {
        fragColour = vec4(vColour.rgb, vColour.a * fill);
    }
#elif defined(GREYSCALE)
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    fragColour = vec4(vColour.rgb * grey, vColour.a * texel.a);
#else
    fragColour = texel * vColour;
#endif
}
)";

}  // namespace Engine::Shaders
