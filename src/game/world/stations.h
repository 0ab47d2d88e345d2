#pragma once

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/trail.h"
#include "game/world/activity.h"
#include "game/world/animation_trigger_activity.h"
#include "game/world/character.h"

// The stations that do more than play one trigger: shooting with a weapon in hand, riding an animated installation,
// and walking about an area; and the weapons they hand out.

namespace Game {

/// Something a trainee holds at a station and uses.
class Weapon : public Component {
public:
    static void Describe(TypeBuilder<Weapon>& type);
    virtual void Fire() = 0;
};

/// Flashes at the muzzle with every shot.
class Rifle final : public Weapon {
public:
    static void Describe(TypeBuilder<Rifle>& type);
    void Fire() override;
    /// Where the other hand holds it; the rifle's own pose without a grip.
    Vector3 HandPosition() const;
    Quaternion HandRotation() const;

    Ref<SceneObject> handIK;
    /// Its particle systems, and those below, burst at each shot; may be absent.
    Ref<SceneObject> flash;
};

/// Held in the hand, kinematic, until thrown: then a copy flies off on its own and bursts two or three seconds later.
class Grenade final : public Weapon {
public:
    static void Describe(TypeBuilder<Grenade>& type);
    void OnWake() override;
    void EngineFrame() override;
    /// Throws a copy forward and up from the trainee holding this one, and hides this one.
    void Fire() override;
    float FlightTime() const { return time; }

    float velocityMultiplier = 1;
    Ref<Trail> trail;
    /// Its particle systems burst where the grenade ends; the explosion goes when they have faded.
    Ref<SceneObject> explosion;

private:
    RigidBody* rBody = nullptr;
    float time = 0;
};

/// Bursts every particle system at and below the object: each emits as many as it can hold.
void PlayBurst(SceneObject& object);
/// The longest a particle at or below the object can live.
float BurstLifetime(const SceneObject& object);

class ShootingActivity;

/// Put on a trainee by a shooting station, for the clip events that raise, fire and lower its weapon.
class ShootingActivityEventListener final : public Component {
public:
    static void Describe(TypeBuilder<ShootingActivityEventListener>& type);
    void OnFire();
    void OnWeaponUp();
    void OnWeaponDown();

    Ref<ShootingActivity> activity;
};

/// A station where the trainee raises a weapon and fires at a pace set by the run's speed, then by its own animator.
class ShootingActivity final : public AnimationTriggerActivity {
public:
    static void Describe(TypeBuilder<ShootingActivity>& type);
    void StartActivity() override;
    void UpdateActivity() override;
    void EndActivity() override;
    void BecameAvailable() override;
    /// A copy of the weapon in the first trainee's right hand, in the holder named `weaponTransformName`.
    void CreateWeapon();
    void DestroyWeapon();
    void Fire();
    Weapon* GetWeapon() const { return weapon.Get(); }

    std::string fireTrigger;
    std::string weaponTransformName;
    Ref<SceneObject> weaponPrefab;

private:
    Ref<Weapon> weapon;
    Ref<Character> listenedTo;  ///< Who wears this station's listener.
    float fireTime = 0;         ///< Both kept from run to run.
    float targetShootTime = 0;
};

class AnimatorActivity;

/// On an installation's animator object: its clip events show, hold, release and send off the riders.
class AnimatorActivityEventListener final : public Component {
public:
    static void Describe(TypeBuilder<AnimatorActivityEventListener>& type);
    void OnEnableTracking();
    void OnDisableTracking();
    void OnDisableNextTracking();
    void OnGotoExit();
    void OnSpawn();
    void OnSetTrigger(const std::string& trigger);
    void OnPauseAgent();
    void OnEnableAgent();

    Ref<AnimatorActivity> activity;
    /// What `OnSetTrigger` drives; authored, since a listener added at run time has none.
    Ref<Animator> characterController;
};

/// An animated installation that carries its hidden riders on anchors, while its animator's events decide when they
/// are shown and let off. The animator's first parameter is the trigger that starts the show.
class AnimatorActivity final : public Activity {
public:
    static void Describe(TypeBuilder<AnimatorActivity>& type);
    void StartActivity() override;
    void UpdateActivity() override;
    void EndActivity() override;

    void SetTracking(bool track);
    /// Shows the first rider still held and, a frame later, lets it walk to its place beside the exit.
    void DisableNextTracking();
    void GotoExit();
    void Spawn();
    void SetAgentsPaused(bool paused);
    bool Tracking(std::size_t index) const { return index < tracking.size() && tracking[index]; }

    Ref<Animator> animator;
    /// Where the riders are held: child i holds rider i; without children, all are held here.
    Ref<SceneObject> characterPosition;

private:
    Routine LetOff(Ref<Character> rider, std::size_t index);

    std::vector<bool> tracking;
};

/// Kit fitted to a walking station's trainees for a run.
struct Equipment {
    static void Describe(TypeBuilder<Equipment>& type);

    Ref<SceneObject> itemPrefab;
    HumanBone parentTransform = HumanBone::RightHand;
    /// A holder below the bone to put it in; the bone itself when empty.
    std::string childTransformName;
};

class NavMeshActivity;

/// Put on each trainee of a walking station, to take the clip events that a shooting station would use.
class NavMeshActivityEventListener final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshActivityEventListener>& type);
    void OnFire() {}
    void OnWeaponUp() {}
    void OnWeaponDown() {}

    Ref<NavMeshActivity> activity;
};

/// A station where trainees walk about a box, carrying kit, and at each pause turn to a target in front of them, play
/// a stop trigger and fire whatever they hold.
class NavMeshActivity final : public Activity {
public:
    static void Describe(TypeBuilder<NavMeshActivity>& type);

    /// One trainee's pause: how long since it arrived, how long it stays, and whom it turns to.
    struct NavMeshActivityData {
        NavMeshActivityData() = default;
        NavMeshActivityData(float minimumPause, float maximumPause);
        float time = 0;
        float pauseTime = 0;
        Ref<SceneObject> currentTarget;
        Quaternion startRotation{1, 0, 0, 0}, targetRotation{1, 0, 0, 0};
        bool fired = false;
    };

    void StartActivity() override;
    void UpdateActivity() override;
    void EndActivity() override;
    void BecameAvailable() override;

    void AddKit(Character& character);
    SceneObject* AcquireTarget(Character& character, NavMeshActivityData& data);
    void UpdatePause(Character& character, NavMeshActivityData& data);
    void FireTrigger(Character& character, NavMeshActivityData& data);
    const std::vector<NavMeshActivityData>& ActivityData() const { return activityData; }

    std::string animatorState;
    std::string stopTrigger;
    float minStopDelay = 1;
    float stopDelay = 2;
    float walkSpeedMultiplier = 1;
    Ref<BoxCollider> movementArea;
    std::vector<Ref<SceneObject>> targets;
    std::vector<Equipment> equipment;

private:
    std::vector<Ref<SceneObject>> addedKit;
    std::vector<float> agentSpeeds;
    std::vector<NavMeshActivityData> activityData;
};

}  // namespace Game
