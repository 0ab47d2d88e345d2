/*
 * Weapons answer a station's Fire: the rifle bursts its flash, while the grenade throws a copy of
 * itself and hides the original. Held and thrown grenades run the same EngineFrame, and the
 * kinematic flag of the body tells them apart.
 */
#include "engine/render/particle_system.h"
#include "engine/scene/application.h"
#include "game/world/character.h"
#include "game/world/stations.h"

namespace Game {

void PlayBurst(SceneObject& object) {
    for (ParticleSystem* system : object.GetComponentsInChildren<ParticleSystem>()) system->Emit(system->maxParticles);
}

float BurstLifetime(const SceneObject& object) {
    float longest = 0;
    for (const ParticleSystem* system : object.GetComponentsInChildren<ParticleSystem>()) {
        // A lifetime of 2 with a spread of 0.25 counts as 2.5; without particle systems the result
        // stays 0.
        longest = std::max(longest, system->lifetime * (1 + system->lifetimeSpread));
    }
    return longest;
}

void Weapon::Describe(TypeBuilder<Weapon>& type) {
    type.Base<Component>();
}

void Rifle::Describe(TypeBuilder<Rifle>& type) {
    type.Base<Weapon>().Field("handIK", &Rifle::handIK).Field("flash", &Rifle::flash);
}

void Rifle::Fire() {
    if (flash) PlayBurst(*flash);
}

Vector3 Rifle::HandPosition() const {
    return handIK ? handIK->Position() : GetObject().Position();
}

Quaternion Rifle::HandRotation() const {
    return handIK ? handIK->Rotation() : GetObject().Rotation();
}

void Grenade::Describe(TypeBuilder<Grenade>& type) {
    type.Base<Weapon>()
        .Field("velocityMultiplier", &Grenade::velocityMultiplier)
        .Field("trail", &Grenade::trail)
        .Field("explosion", &Grenade::explosion);
}

void Grenade::OnWake() {
    rBody = GetComponent<RigidBody>();
}

void Grenade::Fire() {
    SceneObject& held = GetObject();
    SceneObject& copy = Instantiate(held, held.Position(), held.Rotation());
    copy.SetParent(&Character::CharactersRoot(), Keep::WorldPose);
    auto* thrown = copy.GetComponent<Grenade>();
    if (thrown && thrown->trail) {
        thrown->trail->Clear();
        thrown->trail->SetEnabled(true);
    }
    held.SetActive(false);
    if (!thrown || !thrown->rBody) return;
    // This also starts the fuse, since EngineFrame ignores a kinematic grenade. It comes before
    // the push because a kinematic body does not respond to forces.
    thrown->rBody->SetKinematic(false);
    // Forward and up from whoever throws it, a little to the left.
    const Character* thrower = GetComponentInParent<Character>(true);
    const SceneObject& from = thrower ? thrower->GetObject() : held;
    Random& random = App().GetRandom();
    const Quaternion lift = AngleAxis(random.Range(-45.f, -35.f), from.Right());
    const Quaternion aside = AngleAxis(-3, from.Up());
    const Vector3 direction = aside * (lift * from.Forward());
    // A multiplier of 10 gives a speed between 8 and 12, whatever the body's mass, as
    // VelocityChange leaves mass out.
    const float speed = random.Range(0.8f * velocityMultiplier, 1.2f * velocityMultiplier);
    thrown->rBody->AddForce(direction * speed, RigidBody::ForceMode::VelocityChange);
}

void Grenade::EngineFrame() {
    if (!rBody || rBody->IsKinematic()) return;
    time += Time().DeltaTime();
    // The limit is drawn anew each frame: never before 2 seconds, certainly by 3.1. At 2.1 seconds
    // a frame has about one chance in eleven of ending the flight.
    if (time < App().GetRandom().Range(2.f, 3.1f)) return;
    if (explosion) {
        // The explosion is moved out first so that it outlives the grenade destroyed below.
        explosion->SetParent(&Character::CharactersRoot(), Keep::WorldPose);
        explosion->SetActive(true);
        PlayBurst(*explosion);
        // The burst goes once it has faded, so that thrown grenades leave nothing behind.
        Destroy(*explosion, BurstLifetime(*explosion));
    }
    Destroy(GetObject());
}

}  // namespace Game
