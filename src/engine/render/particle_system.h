#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace Engine {

/// Soft round particles: puffs, sparks, smoke, confetti. They are emitted at `rate` a second, or by `Emit`, from a
/// sphere of `radius` round the object, in a cone of `spread` degrees about its up axis, and then live in the world,
/// falling by `gravity`, growing from `startSize` to `endSize` and fading from `startColour` to `endColour`.
class ParticleSystem final : public Component {
public:
    struct Particle {
        Vector3 position, velocity;
        float age = 0, lifetime = 1;
    };

    static void Describe(TypeBuilder<ParticleSystem>& type);

    void Emit(int count);
    /// Removes every particle.
    void Clear() { particles.clear(); }
    const std::vector<Particle>& Particles() const { return particles; }
    /// Size and colour at that share of a particle's life.
    float SizeAt(float life) const { return Lerp(startSize, endSize, life); }
    Colour ColourAt(float life) const { return Lerp(startColour, endColour, life); }

    void EngineFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

    float rate = 10;
    float lifetime = 1;
    float lifetimeSpread = 0.3f;  ///< A share of `lifetime` that each particle may differ by.
    float speed = 2;
    float spread = 25;
    float radius = 0.1f;
    Vector3 gravity{0, -3, 0};
    float drag = 0.5f;  ///< A share of the speed lost each second.
    float startSize = 0.3f, endSize = 0.1f;
    Colour startColour = Colour::White(), endColour = Colour::White().WithAlpha(0);
    int maxParticles = 300;
    bool playing = true;

private:
    std::vector<Particle> particles;
    float owed = 0;
};

}  // namespace Engine
