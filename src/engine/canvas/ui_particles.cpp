/*
 * Throws small square sprites from the centre of a rectangle and draws them until they age out.
 * Enabling emits the burst; EngineFrame then emits what the rate owes, moves and ages the
 * particles, and drops those past their lifetime. PopulateMesh derives size and colour from age,
 * so a particle stores just its position, velocity and age.
 */
#include "engine/canvas/ui_particles.h"

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"

namespace Engine {

void UiParticles::Describe(TypeBuilder<UiParticles>& type) {
    type.Base<Graphic>()
        .Field("sprite", &UiParticles::sprite)
        .Field("rate", &UiParticles::rate)
        .Field("burst", &UiParticles::burst)
        .Field("lifetime", &UiParticles::lifetime)
        .Field("minimumSpeed", &UiParticles::minimumSpeed)
        .Field("maximumSpeed", &UiParticles::maximumSpeed)
        .Field("angle", &UiParticles::angle)
        .Field("spread", &UiParticles::spread)
        .Field("gravity", &UiParticles::gravity)
        .Field("startSize", &UiParticles::startSize)
        .Field("endSize", &UiParticles::endSize)
        .Field("endColour", &UiParticles::endColour);
}

const Texture* UiParticles::MainTexture() const {
    return sprite ? sprite->GetTexture() : nullptr;
}

void UiParticles::Emit(int count) {
    Random& random = App().GetRandom();
    const Vector2 centre = GetRectTransform().LocalRect().Centre();
    for (int i = 0; i < count; ++i) {
        // The spread is the full width of the fan: angle 90 with spread 60 gives 60 to 120
        // degrees.
        const float direction = (angle + random.Range(-spread / 2, spread / 2)) * degreesToRadians;
        const float speed = random.Range(minimumSpeed, maximumSpeed);
        particles.push_back({centre, Vector2(std::cos(direction), std::sin(direction)) * speed, 0});
    }
    if (count > 0) SetVerticesDirty();
}

void UiParticles::OnEnabled() {
    Graphic::OnEnabled();
    Emit(burst);
}

void UiParticles::OnDisabled() {
    particles.clear();
    owed = 0;
    Graphic::OnDisabled();
}

void UiParticles::EngineFrame() {
    const float dt = Time().DeltaTime();
    if (rate > 0) {
        // The fraction carries over between frames: a rate of 30 with frames of 0.02 seconds owes
        // 0.6, then 1.2, which emits one and keeps 0.2.
        owed += rate * dt;
        const int due = static_cast<int>(owed);
        owed -= static_cast<float>(due);
        Emit(due);
    }
    if (particles.empty()) return;
    for (Particle& particle : particles) {
        particle.velocity += gravity * dt;
        particle.position += particle.velocity * dt;
        particle.age += dt;
    }
    std::erase_if(particles, [this](const Particle& particle) { return particle.age >= lifetime; });
    // Also reached on the frame that drops the last particle, so its quad leaves the mesh.
    SetVerticesDirty();
}

void UiParticles::PopulateMesh(UiMesh& mesh) {
    const Vector4 uv = sprite ? sprite->OuterUv() : Vector4(0, 0, 1, 1);
    const Colour start = DrawnColour();
    for (const Particle& particle : particles) {
        // A lifetime of zero would divide by zero, so it counts as fully aged.
        const float t = lifetime > 0 ? Clamp01(particle.age / lifetime) : 1;
        const float half = std::lerp(startSize, endSize, t) / 2;
        // The end alpha is scaled by the graphic's own: 0.8 at half opacity ends at 0.4.
        const Colour colour = Lerp(start, endColour * Colour(1, 1, 1, start.a), t);
        mesh.AddQuad(particle.position - Vector2(half), particle.position + Vector2(half), Vector2(uv.x, uv.y),
                     Vector2(uv.z, uv.w), colour.Packed());
    }
}

}  // namespace Engine
