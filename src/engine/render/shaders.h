#pragma once

// The renderer's GLSL ES 3.00 programs. Colours are sRGB throughout: the look is painted, not physically lit.

namespace Engine::Shaders {

/// Attribute slots shared by the vertex shaders.
enum Slot { position = 0, normal = 1, colour = 2, modelRow0 = 3, modelRow1 = 4, modelRow2 = 5, tint = 6, uv = 7 };

/// Lit, flat-shaded geometry with the sun's shadow map; instanced or not. `uUnlit` draws vertex colour times tint.
inline constexpr const char* litVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec4 vColour;
out vec3 vShadow;
void main() {
    mat4 model = transpose(mat4(aRow0, aRow1, aRow2, vec4(0.0, 0.0, 0.0, 1.0)));
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = mat3(model) * aNormal;
    vColour = aColour * aTint;
    // Moving the look-up a little along the normal keeps surfaces from shadowing themselves.
    vShadow = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.06, 1.0)).xyz;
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
uniform int uUnlit;
in vec3 vNormal;
in vec4 vColour;
in vec3 vShadow;
out vec4 fragColour;
float Shadow() {
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    // Four filtered taps, each itself comparing four texels, give a soft edge.
    float d = uShadowTexel * 0.9;
    float sum = texture(uShadowMap, vShadow + vec3(-d, -d, 0.0)) + texture(uShadowMap, vShadow + vec3(d, -d, 0.0))
              + texture(uShadowMap, vShadow + vec3(-d, d, 0.0)) + texture(uShadowMap, vShadow + vec3(d, d, 0.0));
    return sum * 0.25;
}
void main() {
    if (uUnlit != 0) {
        fragColour = vColour;
        return;
    }
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, uSunDirection), 0.0);
    float lit = facing > 0.0 ? mix(1.0, Shadow(), uShadowStrength) : 1.0;
    vec3 ambient = mix(uGroundColour, uSkyColour, n.y * 0.5 + 0.5);
    vec3 light = ambient + uSunColour * facing * lit;
    fragColour = vec4(vColour.rgb * light, vColour.a);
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

inline constexpr const char* uiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform int uShading;
uniform float uOutlineWidth;
uniform vec4 uOutlineColour;
uniform float uSoftness;
in vec4 vColour;
in vec2 vUv;
out vec4 fragColour;
void main() {
    vec4 texel = texture(uTexture, vUv);
    if (uShading == 1) {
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
    } else if (uShading == 2) {
        float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
        fragColour = vec4(vColour.rgb * grey, vColour.a * texel.a);
    } else {
        fragColour = texel * vColour;
    }
}
)";

}  // namespace Engine::Shaders
