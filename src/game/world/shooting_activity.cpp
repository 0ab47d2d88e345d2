/*
 * A shooting station runs on two paths that meet in its animator. UpdateActivity sets the fire
 * trigger on the first trainee, and the clip events come back through a listener component, which
 * raises, fires and lowers the weapon. StartActivity puts that listener on the trainee and
 * remembers the wearer in listenedTo. It outlasts EndActivity, so late clip events still arrive,
 * and BecameAvailable removes it together with any weapon left.
 */
#include "engine/scene/application.h"
#include "game/world/animation_trigger_activity.h"
#include "game/world/character.h"
#include "game/world/stations.h"

namespace Game {

void ShootingActivityEventListener::Describe(TypeBuilder<ShootingActivityEventListener>& type) {
    type.Base<Component>()
        .Method("OnFire", &ShootingActivityEventListener::OnFire)
        .Method("OnWeaponUp", &ShootingActivityEventListener::OnWeaponUp)
        .Method("OnWeaponDown", &ShootingActivityEventListener::OnWeaponDown);
}

void ShootingActivityEventListener::OnFire() {
    if (activity) activity->Fire();
}

void ShootingActivityEventListener::OnWeaponUp() {
    if (activity) activity->CreateWeapon();
}

void ShootingActivityEventListener::OnWeaponDown() {
    if (activity) activity->DestroyWeapon();
}

void ShootingActivity::Describe(TypeBuilder<ShootingActivity>& type) {
    type.Base<AnimationTriggerActivity>()
        .Field("fireTrigger", &ShootingActivity::fireTrigger)
        .Field("weaponTransformName", &ShootingActivity::weaponTransformName)
        .Field("weaponPrefab", &ShootingActivity::weaponPrefab);
}

void ShootingActivity::StartActivity() {
    AnimationTriggerActivity::StartActivity();
    // Each run's first shot comes about when the last run's pace would have it.
    const float previous = App().GetRandom().Range(0.8f * fireTime, 1.2f * fireTime);
    // Starting at 0.8 of the target leaves a fifth of it to wait. If fireTime was 0, both values
    // become 0 and the first update in which time passes sets the trigger.
    fireTime = 0.8f * previous;
    targetShootTime = previous;
    Character* first = FirstCharacter();
    if (!first) return;
    first->GetObject().AddComponent<ShootingActivityEventListener>().activity = this;
    listenedTo = first;
}

void ShootingActivity::UpdateActivity() {
    AnimationTriggerActivity::UpdateActivity();
    fireTime += Time().DeltaTime();
    if (fireTime * SpeedMultiplier() <= targetShootTime) return;
    fireTime = 0;
    // With a target of zero, each later update of the run in which time passes sets the trigger
    // again, so the animator's own transitions space the following shots.
    targetShootTime = 0;
    if (Character* first = FirstCharacter()) first->SetTrigger(fireTrigger);
}

void ShootingActivity::EndActivity() {
    AnimationTriggerActivity::EndActivity();
    // The trigger may have been set again after the last shot; left standing, it could start
    // another one after the run.
    if (Character* first = FirstCharacter()) first->ResetTrigger(fireTrigger);
}

void ShootingActivity::BecameAvailable() {
    // The trainee left three seconds ago, and may be at another shooting station by now: only this one's goes.
    if (Character* wearer = listenedTo.Get()) {
        for (ShootingActivityEventListener* listener :
             wearer->GetObject().GetComponents<ShootingActivityEventListener>()) {
            if (listener->activity == this) Destroy(*listener);
        }
    }
    listenedTo = nullptr;
    DestroyWeapon();
}

void ShootingActivity::CreateWeapon() {
    Character* first = FirstCharacter();
    if (!first || !weaponPrefab) return;
    const auto* body = first->GetComponent<Animator>();
    SceneObject* hand = body ? body->GetBoneTransform(HumanBone::RightHand) : nullptr;
    // An empty name means the hand itself. A name that is not found gives null and ends in the
    // warning below, with any weapon already held left as it was.
    SceneObject* holder = hand && !weaponTransformName.empty() ? hand->Find(weaponTransformName) : hand;
    if (!holder) {
        Log::Warning(fmt::format("{}: {} has no right hand to hold {}", GetObject().Path(), first->Name(),
                                 weaponPrefab->Name()));
        return;
    }
    // One weapon in hand at a time.
    DestroyWeapon();
    SceneObject& copy = Instantiate(*weaponPrefab, holder, Keep::LocalPose);
    // The holder alone decides the grip, so the prefab's own offset and rotation are dropped.
    copy.SetLocalPosition(Vector3(0));
    copy.SetLocalRotation(Quaternion(1, 0, 0, 0));
    weapon = copy.GetComponent<Weapon>();
    if (!weapon) {
        Destroy(copy);
        throw InvalidOperationError(fmt::format("{}: the weapon {} has no Weapon", GetObject().Path(), copy.Name()));
    }
}

// May be called with nothing in hand, as CreateWeapon and BecameAvailable both do without
// checking.
void ShootingActivity::DestroyWeapon() {
    if (Weapon* held = weapon.Get()) Destroy(held->GetObject());
    weapon = nullptr;
}

void ShootingActivity::Fire() {
    if (Weapon* held = weapon.Get()) held->Fire();
}

}  // namespace Game
