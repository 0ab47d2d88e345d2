/*
 * Runs an activity whose trainees walk from point to point and pause at each one. StartActivity
 * hands out the kit, sets the animator state and fills two arrays that run parallel to
 * currentCharacters: the agent speeds to give back later and the state of each trainee's pause.
 * UpdateActivity leaves a walking trainee alone; once it has arrived, UpdatePause turns it to a
 * target and fires once, and when the pause has run out it is sent to a new point. EndActivity
 * takes back kit, animator state and speed, while the event listeners stay until BecameAvailable.
 */
#include "engine/scene/application.h"
#include "game/world/activity.h"
#include "game/world/character.h"
#include "game/world/stations.h"

namespace Game {

void Equipment::Describe(TypeBuilder<Equipment>& type) {
    type.Field("itemPrefab", &Equipment::itemPrefab)
        .Field("parentTransform", &Equipment::parentTransform)
        .Field("childTransformName", &Equipment::childTransformName);
}

void NavMeshActivityEventListener::Describe(TypeBuilder<NavMeshActivityEventListener>& type) {
    type.Base<Component>()
        .Method("OnFire", &NavMeshActivityEventListener::OnFire)
        .Method("OnWeaponUp", &NavMeshActivityEventListener::OnWeaponUp)
        .Method("OnWeaponDown", &NavMeshActivityEventListener::OnWeaponDown);
}

// Each stop gets a new object, so that its pause has its own random length and the other fields
// start from their defaults.
NavMeshActivity::NavMeshActivityData::NavMeshActivityData(float minimumPause, float maximumPause)
    : pauseTime(App().GetRandom().Range(minimumPause, maximumPause)) {}

void NavMeshActivity::Describe(TypeBuilder<NavMeshActivity>& type) {
    type.Base<Activity>()
        .Field("animatorState", &NavMeshActivity::animatorState)
        .Field("stopTrigger", &NavMeshActivity::stopTrigger)
        .Field("minStopDelay", &NavMeshActivity::minStopDelay)
        .Field("stopDelay", &NavMeshActivity::stopDelay)
        .Field("walkSpeedMultiplier", &NavMeshActivity::walkSpeedMultiplier)
        .Field("movementArea", &NavMeshActivity::movementArea)
        .Field("targets", &NavMeshActivity::targets)
        .Field("equipment", &NavMeshActivity::equipment);
}

void NavMeshActivity::StartActivity() {
    Activity::StartActivity();
    // Index i here belongs to currentCharacters[i]. The loops in UpdateActivity and EndActivity
    // stop at the shorter size, so that a list that has grown since is not read past the end of
    // these arrays.
    agentSpeeds.assign(currentCharacters.size(), 0);
    activityData.assign(currentCharacters.size(), {});
    for (Character* trainee : currentCharacters) {
        AddKit(*trainee);
        if (!animatorState.empty()) trainee->SetBool(animatorState, true);
        // The pointer back to this activity is what BecameAvailable later tells its own listeners
        // by.
        trainee->GetObject().AddComponent<NavMeshActivityEventListener>().activity = this;
    }
    for (std::size_t index = 0; index < currentCharacters.size(); ++index) {
        Character& trainee = *currentCharacters[index];
        activityData[index] = NavMeshActivityData(minStopDelay, stopDelay);
        // The speed is saved before it is scaled, for EndActivity to put back. A speed of 2 with
        // multipliers 0.5 and 1.5 becomes 1.5 here and is 2 again afterwards.
        agentSpeeds[index] = trainee.AgentSpeed();
        trainee.SetAgentSpeed(agentSpeeds[index] * walkSpeedMultiplier * SpeedMultiplier());
        trainee.SetVisible(true);
        trainee.SetAgentActive(true);
    }
}

void NavMeshActivity::AddKit(Character& character) {
    const auto* body = character.GetComponent<Animator>();
    for (const Equipment& kit : equipment) {
        // Without an animator, the bone or the named child under it, parent ends up null and this
        // piece is skipped with a warning; the other pieces are still handed out.
        SceneObject* parent = body ? body->GetBoneTransform(kit.parentTransform) : nullptr;
        if (parent && !kit.childTransformName.empty()) parent = parent->Find(kit.childTransformName);
        if (!parent || !kit.itemPrefab) {
            Log::Warning(fmt::format("{}: {} has no {} to carry its kit", GetObject().Path(), character.Name(),
                                     EnumName(kit.parentTransform)));
            continue;
        }
        SceneObject& item = Instantiate(*kit.itemPrefab, parent, Keep::LocalPose);
        // The prefab's own local pose is overridden, so the item sits exactly on the bone or child
        // that carries it.
        item.SetLocalPosition(Vector3(0));
        item.SetLocalRotation(Quaternion(1, 0, 0, 0));
        item.SetLocalScale(Vector3(1));
        addedKit.emplace_back(&item);
    }
}

void NavMeshActivity::UpdateActivity() {
    Activity::UpdateActivity();
    const std::size_t count = std::min(currentCharacters.size(), activityData.size());
    for (std::size_t index = 0; index < count; ++index) {
        Character& trainee = *currentCharacters[index];
        // The pause does not count while the trainee walks; its time only grows from arrival on.
        if (!trainee.GetHasReachedTheDestination()) continue;
        NavMeshActivityData& data = activityData[index];
        UpdatePause(trainee, data);
        if (data.time < data.pauseTime) continue;
        // Without a movement area the next point is the station's own position.
        Vector3 next = GetObject().Position();
        if (movementArea) {
            const Bounds area = movementArea->WorldBounds();
            Random& random = App().GetRandom();
            next = {random.Range(area.Min().x, area.Max().x), 0, random.Range(area.Min().z, area.Max().z)};
        }
        // The facing on arrival is the direction from the station's position to the point: for a
        // station at x 2 and a point at x 5 with the same z, the trainee ends up facing +x. A
        // point on the station itself gives no direction, so the station's rotation is used
        // instead.
        Vector3 look = next - GetObject().Position();
        look.y = 0;
        trainee.SetDestination(next, glm::length(look) > 1e-4f ? LookRotation(look, Axis::up) : GetObject().Rotation());
        // This also clears the time and the fired flag; otherwise the next stop would end at once.
        data = NavMeshActivityData(minStopDelay, stopDelay);
    }
}

// Until the trigger has fired, the target is looked up again each frame, which also refreshes the
// start rotation. With no target in front the trigger fires on the first frame of the pause, and
// no weapon is fired.
void NavMeshActivity::UpdatePause(Character& character, NavMeshActivityData& data) {
    if (!data.fired) {
        if (targets.empty() || !(data.currentTarget = AcquireTarget(character, data))) {
            FireTrigger(character, data);
        } else if (data.time < 0.5f * minStopDelay) {
            // The trainee turns to the target it stands in front of, easing in as its own rotation follows.
            const float share = minStopDelay > 0 ? data.time / minStopDelay * 0.5f : 1;
            // With minStopDelay 2 the turn lasts while time is below 1: at 0.5 the share is 0.125,
            // and it nears 0.25 before the shot. With minStopDelay 0 this step is skipped and the
            // shot comes at once.
            character.GetObject().SetRotation(Slerp(data.startRotation, data.targetRotation, share));
        } else {
            FireTrigger(character, data);
            if (Weapon* weapon = character.GetComponentInChildren<Weapon>()) weapon->Fire();
        }
    }
    // Time goes on after the shot too, so the trainee stands out the rest of its pause.
    data.time += Time().DeltaTime();
}

// Takes the first fitting target in list order, not the nearest.
SceneObject* NavMeshActivity::AcquireTarget(Character& character, NavMeshActivityData& data) {
    const Vector3 at = character.GetObject().Position();
    for (const Ref<SceneObject>& target : targets) {
        if (!target) continue;
        const Vector3 there = target->Position();
        // Both points get the same height, so the turn stays level. The vector is not normalised:
        // with the target's forward on +z, the test below asks for more than 0.5 units along z,
        // however far the trainee stands to the side.
        const Vector3 v = Vector3(at.x, 1.2f, at.z) - Vector3(there.x, 1.2f, there.z);
        // Only a target that the trainee stands in front of.
        if (glm::dot(target->Forward(), v) <= 0.5f) continue;
        data.currentTarget = target;
        data.startRotation = character.GetObject().Rotation();
        data.targetRotation = LookRotation(-Normalised(v), Axis::up);
        return target.Get();
    }
    return nullptr;
}

void NavMeshActivity::FireTrigger(Character& character, NavMeshActivityData& data) {
    if (!stopTrigger.empty()) {
        character.ResetTrigger(stopTrigger);
        character.SetTrigger(stopTrigger);
    }
    // Set even without a trigger name, since this flag is what keeps UpdatePause from firing twice
    // in one stop.
    data.fired = true;
}

void NavMeshActivity::EndActivity() {
    Activity::EndActivity();
    for (const Ref<SceneObject>& item : addedKit) {
        // An item may already be gone by now, so each reference is tested first.
        if (item) Destroy(*item);
    }
    addedKit.clear();
    const std::size_t count = std::min(currentCharacters.size(), agentSpeeds.size());
    for (std::size_t index = 0; index < count; ++index) {
        Character& trainee = *currentCharacters[index];
        if (!animatorState.empty()) trainee.SetBool(animatorState, false);
        trainee.SetAgentSpeed(agentSpeeds[index]);
    }
}

void NavMeshActivity::BecameAvailable() {
    // Trainees that are gone are no longer listed; those at another walking station keep that one's listener.
    for (Character* trainee : currentCharacters) {
        for (NavMeshActivityEventListener* listener :
             trainee->GetObject().GetComponents<NavMeshActivityEventListener>()) {
            if (listener->activity == this) Destroy(*listener);
        }
    }
}

}  // namespace Game
