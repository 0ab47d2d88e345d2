#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// The scene's light: a sun that shines along its object's forward axis and throws the shadows, and a sky that
/// lights from above in `colour` and from below in `groundColour`. The first enabled one of each kind counts; without
/// any the renderer uses a warm afternoon sun and a cool sky.
class Light final : public Component {
public:
    enum class Kind { Sun, Sky };
    BOOST_DESCRIBE_NESTED_ENUM(Kind, Sun, Sky)

    static void Describe(TypeBuilder<Light>& type);

    void OnEnabled() override;
    void OnDisabled() override;

    Kind kind = Kind::Sun;
    Colour colour{1.0f, 0.9f, 0.74f};
    Colour groundColour{0.36f, 0.34f, 0.32f};
    float intensity = 0.78f;
    /// For the sun: how dark its shadows are, from 0 to 1.
    float shadowStrength = 0.8f;
};

}  // namespace Engine
