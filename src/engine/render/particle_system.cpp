/*
 * Simulates particles in world space: each frame ages and moves the living, removes the expired
 * and then emits what `rate` has made due. New particles take the object's pose once, at birth, so
 * moving the object later leaves them alone. The `Renderer` reads the list when it draws.
 */
#include "engine/render/particle_system.h"

#include "engine/render/renderer.h"

namespace Engine {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Base<Component>()
        .Field("rate", &ParticleSystem::rate)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("lifetimeSpread", &ParticleSystem::lifetimeSpread)
        .Field("speed", &ParticleSystem::speed)
        .Field("spread", &ParticleSystem::spread)
        .Field("radius", &ParticleSystem::radius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColour", &ParticleSystem::startColour)
        .Field("endColour", &ParticleSystem::endColour)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playing", &ParticleSystem::playing)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("Clear", &ParticleSystem::Clear);
}

// Emission stops at `maxParticles`; what does not fit is dropped, not queued. A count of zero or
// less does nothing.
void ParticleSystem::Emit(int count) {
    Random& random = App().GetRandom();
    const SceneObject& object = GetObject();
    const Quaternion rotation = object.Rotation();
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        // A direction in the cone: tilted off up by up to `spread`, turned any way about it.
        const float tilt = random.Range(0.f, spread) * degreesToRadians, around = random.Range(0.f, 2 * pi);
        const Vector3 local(std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around));
        Particle& particle = particles.emplace_back();
        particle.position = object.Position() + random.InsideUnitSphere() * radius;
        particle.velocity = rotation * local * (speed * random.Range(0.7f, 1.f));
        // With a lifetime of 1 and a spread of 0.3, lives run from 0.7 to 1.3 seconds. The floor
        // of 0.01 keeps the renderer's `age / lifetime` from dividing by zero.
        particle.lifetime = std::max(lifetime * (1 + random.Range(-lifetimeSpread, lifetimeSpread)), 0.01f);
    }
}

void ParticleSystem::EngineFrame() {
    const float delta = Time().DeltaTime();
    // The floor at 0 keeps a long frame from reversing the velocity: a drag of 0.5 over 3 seconds
    // would otherwise give -0.5.
    const float keep = std::max(1 - drag * delta, 0.f);
    for (Particle& particle : particles) {
        particle.age += delta;
        particle.velocity = (particle.velocity + gravity * delta) * keep;
        particle.position += particle.velocity * delta;
    }
    // Erasing comes before emitting, so the expired make room under `maxParticles` in the same
    // frame.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!playing || rate <= 0) return;
    // At a rate of 10 and frames of 0.25 s, 2.5 are owed: 2 are emitted, 0.5 is carried over, and
    // the next frame has 3.
    owed += rate * delta;
    const int due = static_cast<int>(owed);
    owed -= static_cast<float>(due);
    Emit(due);
}

void ParticleSystem::OnEnabled() {
    App().Service<Renderer>().Add(*this);
}

void ParticleSystem::OnDisabled() {
    if (Renderer* renderer = App().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace Engine
