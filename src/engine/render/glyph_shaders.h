#pragma once

namespace Engine::Shaders {

/// Distance-field glyphs in the world, drawn through the sprites' vertex shader: the interface's edge, in the world's
/// depth.
inline constexpr const char* glyphFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec4 vColour;
in vec2 vUv;
out vec4 fragColour;
void main() {
    float distance = texture(uTexture, vUv).a;
    float width = fwidth(distance) * 0.75;
    float fill = smoothstep(0.5 - width, 0.5 + width, distance);
    if (fill <= 0.0) discard;
    fragColour = vec4(vColour.rgb, vColour.a * fill);
}
)";

}  // namespace Engine::Shaders
