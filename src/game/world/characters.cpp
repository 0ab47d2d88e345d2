/*
 * Carries a character through queues, activities and buildings until it joins the world exit or
 * walks away. Outside calls such as JoinQueue, FinishedWaiting and FinishedActivity change its
 * state, while EngineFrame polls for arrival and takes the steps that depend on it. The usual
 * round is a search, a queue, an activity and the way out of the building, then the next search,
 * with `areasToVisit` shrinking as queues are joined. Queues and activities are told to forget a
 * character when it is destroyed. A Civilian ends differently: it is replaced by a soldier or
 * removed at the walk-away point.
 */
#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "game/world/activity.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/character.h"
#include "game/world/civilian.h"
#include "game/world/entrance.h"
#include "game/world/progress_meter.h"
#include "game/world/queue.h"
#include "game/world/world_exit_controller.h"
#include "ui/model/ui_manager.h"

namespace Game {

namespace {

constexpr float arrived = 0.05f;
// How near a point on the way a character comes before it heads on, without slowing for it.
constexpr float wayPointReach = 1;

}  // namespace

void Character::Describe(TypeBuilder<Character>& type) {
    type.Base<Component>().Field("toHide", &Character::toHide);
}

SceneObject& Character::CharactersRoot() {
    if (SceneObject* found = App().GetScenes().FindObject("Characters")) return *found;
    return SceneObject::Create("Characters");
}

void Character::OnWake() {
    // Keeping the world pose leaves the character where it was spawned, whatever the root's own
    // transform.
    GetObject().SetParent(&CharactersRoot(), Keep::WorldPose);
    controller = GetComponentInChildren<Animator>();
    agent = GetComponent<NavAgent>();
    // Found while it is still below: its own waking moves it to the meters' root.
    progressMeter = GetComponentInChildren<ProgressMeter>(true);
    if (controller && controller->HasParameter("IdleBlend")) {
        controller->SetFloat("IdleBlend", static_cast<float>(App().GetRandom().Range(0, 6)));
    }
    state = State::Idle;
}

// The meter no longer sits below this object, so it isn't destroyed along with it and needs its
// own call.
void Character::OnDestroyed() {
    if (progressMeter && !progressMeter->IsDestroyed()) Destroy(progressMeter->GetObject());
    // Whoever still counts on this character lets go of it.
    if (targetQueue) targetQueue->Forget(*this);
    // Forgetting changes the list; any queue destroyed first has let go already.
    const std::vector<Ref<Queue>> holding = std::move(queuesHolding);
    for (const Ref<Queue>& queue : holding) {
        if (queue) queue->Forget(*this);
    }
    if (targetActivity) targetActivity->Forget(*this);
}

// A queue is listed once, however often it reports the character.
void Character::JoinedQueue(Queue& queue) {
    if (std::find(queuesHolding.begin(), queuesHolding.end(), &queue) == queuesHolding.end()) {
        queuesHolding.emplace_back(&queue);
    }
}

// Also sweeps out entries whose queue no longer exists.
void Character::LeftQueue(Queue& queue) {
    std::erase_if(queuesHolding, [&](const Ref<Queue>& held) { return held == &queue || !held; });
}

void Character::SetDestination(Vector3 destination, Quaternion rotation) {
    target = destination;
    heading = rotation;
    // A point left from an earlier order would keep the character from counting as arrived.
    via.reset();
    if (agent) agent->SetDestination(destination);
}

// The agent is first sent to `point`; EngineFrame sends it on to `target` once it is near. Without
// an agent that handover never runs, so the plain version is used and no point is kept.
void Character::SetDestination(Vector3 destination, Quaternion rotation, Vector3 point) {
    if (!agent) {
        SetDestination(destination, rotation);
        return;
    }
    target = destination;
    heading = rotation;
    via = point;
    agent->SetDestination(point);
}

void Character::StepToDestination(Vector3 destination, Quaternion rotation) {
    SetTrigger("Step");
    SetDestination(destination, rotation);
}

// Without an agent this is true at once, so that code waiting for arrival doesn't hang. While
// `via` is set, the agent's remaining distance is measured to that point and says nothing about
// `target`. A path that isn't complete doesn't count, even at its end.
bool Character::GetHasReachedTheDestination() const {
    if (!agent) return true;
    if (via) return false;
    return agent->PathStatus() == NavPathStatus::Complete && agent->RemainingDistance() < arrived;
}

bool Character::AgentActive() const {
    return agent && !agent->IsStopped();
}

// The three go together: a stopped agent that still wrote position or rotation would undo a pose
// set directly on the object.
void Character::SetAgentActive(bool value) {
    if (!agent) return;
    agent->SetStopped(!value);
    agent->SetUpdatePosition(value);
    agent->SetUpdateRotation(value);
}

// Brings the agent to the object, not the other way round, and drops the path that led from the
// old place.
void Character::ResetAgentPosition() {
    if (!agent) return;
    agent->ResetPath();
    agent->Warp(GetObject().Position());
}

float Character::AgentSpeed() const {
    return agent ? agent->Speed() : 0;
}

void Character::SetAgentSpeed(float value) {
    if (agent) agent->SetSpeed(value);
}

void Character::SetVisible(bool visible) {
    for (const Ref<Component>& renderer : toHide) {
        if (renderer) renderer->SetEnabled(visible);
    }
}

// The first entry stands for the whole list, since SetVisible switches all of them alike. An empty
// list counts as visible.
bool Character::IsVisible() const {
    return toHide.empty() || !toHide.front() || toHide.front()->Enabled();
}

// Here and in the setters below, a parameter the animator lacks is skipped, so characters with
// different animators can share the same calls.
void Character::SetTrigger(std::string_view name) {
    if (controller && controller->HasParameter(name)) controller->SetTrigger(name);
}

void Character::ResetTrigger(std::string_view name) {
    if (controller && controller->HasParameter(name)) controller->ResetTrigger(name);
}

void Character::SetBool(std::string_view name, bool value) {
    if (controller && controller->HasParameter(name)) controller->SetBool(name, value);
}

void Character::SetAnimationSpeedMultiplier(float value) {
    if (controller && controller->HasParameter("Speed Multiplier")) controller->SetFloat("Speed Multiplier", value);
}

void Character::UpdateActivityProgress(float progress) {
    if (progressMeter) progressMeter->SetProgress(progress);
}

void Character::SetProgressExtraOffset(float value) {
    if (progressMeter) progressMeter->SetExtraOffset(value);
}

// Draws the class and derives the areas from it, so a second call gives a new class and a new
// list.
void Character::SetBuildingsController(BuildingsController& owner) {
    buildingsController = &owner;
    classId = owner.GetRandomClassId();
    areasToVisit = owner.GetAreasToVisit(classId);
}

// True means that it is in line now. False means that the queue was full and the character is
// walking to its entry; EngineFrame tries again on arrival. `targetQueue` is set in both cases.
bool Character::JoinQueue(Queue& queue) {
    targetQueue = &queue;
    if (queue.Spaces() >= 1) {
        // Joining settles any search still pending.
        retry.Stop();
        queue.Enqueue(*this);
        state = State::Queueing;
        return true;
    }
    SetDestination(queue.GetEntryPosition(), queue.GetEntryRotation());
    state = State::ReachingQueue;
    return false;
}

void Character::SearchNextBuilding() {
    Building* building =
        buildingsController ? buildingsController->GetNextAvailableBuilding(areasVisited, areasToVisit) : nullptr;
    if (building) {
        // The area is struck off only once the character is in line. If it first has to walk to
        // the queue, EngineFrame strikes it off when it gets in.
        if (Queue* queue = building->GetAvailableQueue(); queue && JoinQueue(*queue)) {
            std::erase(areasToVisit, building->GetAreaId());
        }
        return;
    }
    // Only retries raise the count. A character that keeps finding nothing searches at 0, 5, 10
    // and 15 seconds with counts 0 to 3, and at 20 seconds, with count 4, heads for the world
    // exit.
    if (searchRetries > 3) {
        JoinWorldExit();
        return;
    }
    // Between searches it strolls to a random point instead of standing still.
    const Vector3 here = GetObject().Position();
    SetDestination(buildingsController ? buildingsController->GetRandomPointOnNavmesh(here) : here,
                   GetObject().Rotation());
    // One retry pending at a time: a later search replaces it.
    retry.Stop();
    retry = CallAfter(5, [this] { RetryBuildingSearch(); });
}

void Character::RetryBuildingSearch() {
    // The timer may fire after the character has found a place; searching then would pull it out
    // again.
    if (state == State::WaitingForOrders || state == State::Queueing || state == State::Training) return;
    ++searchRetries;
    SearchNextBuilding();
}

void Character::FinishedWaiting(Building* building) {
    targetQueue = nullptr;
    // A gate leads to no activity of its own: past it, the search for a building begins.
    if (building && !dynamic_cast<Entrance*>(building)) {
        EngageInActivity(building->GetNextAvailableActivity());
    } else {
        SearchNextBuilding();
    }
}

// A solo activity is walked to, and EngineFrame turns Engaging into Training on arrival. For other
// activities the character is put in place at once.
void Character::EngageInActivity(Activity* activity) {
    if (!activity) {
        SearchNextBuilding();
        return;
    }
    if (activity->IsSolo()) {
        SetDestination(activity->GetObject().Position(), activity->GetObject().Rotation());
        state = State::Engaging;
    } else {
        // The agent is switched off before the object is moved, then warped to the new place and
        // switched on; otherwise it could drag the character back to where it was.
        SetAgentActive(false);
        GetObject().SetPosition(activity->GetObject().Position());
        GetObject().SetRotation(activity->GetObject().Rotation());
        ResetAgentPosition();
        SetAgentActive(true);
        state = State::Training;
    }
    // Set before the activity hears of it, so that anything it calls back finds the character
    // already assigned.
    targetActivity = activity;
    activity->CharacterEngaged(*this);
}

// Outside a queue the target is left alone, so a late forecast can't replace the activity it is
// really engaged in.
void Character::OverrideActivity(Activity& activity) {
    if (state == State::Queueing) targetActivity = &activity;
}

void Character::StartActivity(Activity& activity) {
    state = State::Training;
    // The area counts as visited from the start of the activity, not from its end.
    if (activity.GetBuilding()) areasVisited.push_back(activity.GetBuilding()->GetAreaId());
}

void Character::FinishedActivity(Building& building, Activity&) {
    targetActivity = nullptr;
    SetTrigger("Idle");
    SetVisible(true);
    if (progressMeter) {
        progressMeter->SetProgress(0);
        progressMeter->GetObject().SetActive(false);
    }
    // The building pays by area and class, and the sum is added to the graduation money. A
    // building that isn't set up only shows a figure; nothing is added.
    if (building.Initialised()) {
        const double paid =
            building.Controller_()->GameManager()->ProcessProduct(building.GetAreaId(), classId, &GetObject());
        AddGraduationMoney(paid);
        if (progressMeter) progressMeter->CollectMoney("$" + Kelvane::Ui::UiManager::ShortValue(paid));
    } else if (progressMeter) {
        progressMeter->CollectMoney("$100");
    }
    StartRoutine(FinishedActivityRoutine(&building));
}

Routine Character::FinishedActivityRoutine(Building* building) {
    if (building->HasExit()) {
        state = State::ExitingBuilding;
        while (agent && agent->IsStopped()) co_await EndOfFrame{};
        const Vector3 exit = building->ExitPosition();
        Vector3 look = exit - GetObject().Position();
        // Flattened so that the character stays upright. When it already stands at the exit there
        // is no direction to look in, and it keeps its rotation.
        look.y = 0;
        SetDestination(exit, glm::length(look) > 0.001f ? LookRotation(look, Axis::up) : GetObject().Rotation());
        while (!GetHasReachedTheDestination()) co_await EndOfFrame{};
    }
    if (areasToVisit.empty()) {
        JoinWorldExit();
    } else {
        SearchNextBuilding();
    }
}

// Drops the pending retry and both targets, so that nothing from the earlier round moves it while
// it waits.
void Character::JoinWorldExit() {
    retry.Stop();
    state = State::WaitingForOrders;
    targetQueue = nullptr;
    targetActivity = nullptr;
    if (worldExit) worldExit->Add(*this);
}

// Pays the caller's `value` times the multiplier: 150 at a multiplier of 2 pays 300.
// `graduationMoney` is neither read nor reset here.
void Character::CollectGraduationMoney(double value) {
    if (!buildingsController || !buildingsController->GameManager()) return;
    IWorldEconomy& economy = *buildingsController->GameManager();
    const double paid = economy.GraduationEarnMultiplier() * value;
    if (progressMeter) progressMeter->CollectMoney(economy.CurrencyPrefix() + Kelvane::Ui::UiManager::ShortValue(paid));
    economy.AddCurrency(paid);
}

void Character::EngineFrame() {
    // Near the point on the way, or stopped short of it, it goes on to where it was sent.
    if (via && agent && (!agent->HasPath() || glm::distance(agent->Position(), *via) < wayPointReach)) {
        via.reset();
        agent->SetDestination(target);
    }
    if (agent && controller) {
        const float speed = glm::length(agent->Velocity());
        SetBool("Walk", speed > 0.05f);
        if (controller->HasParameter("Speed")) {
            // The share of top speed: moving at 1.5 with a top speed of 3 gives 0.5. A top speed
            // of 0 gives 0 instead of a division by zero.
            controller->SetFloat("Speed", agent->Speed() > 0 ? std::clamp(speed / agent->Speed(), 0.f, 1.f) : 0.f);
        }
    }
    // Turns a character that stands idle towards its ordered heading. Each frame closes a share of
    // the remaining angle, about 1.3% at 60 frames a second, so the turn slows as it nears the
    // end.
    if (!targetActivity && GetHasReachedTheDestination() && AgentActive()) {
        GetObject().SetRotation(Slerp(GetObject().Rotation(), heading, Time().DeltaTime() * 0.8f));
    }
    if (state == State::ReachingQueue && GetHasReachedTheDestination()) {
        // Taken out of the field first, because a failed try must not leave the old queue as
        // target, and a new search may set another. The queue may have filled or emptied during
        // the walk, hence the second look at its spaces. If it is full, a gate turns the character
        // away for good, while elsewhere it searches on.
        Queue* queue = targetQueue;
        targetQueue = nullptr;
        if (queue && queue->Spaces() >= 1) {
            queue->Enqueue(*this);
            if (Building* building = queue->GetBuilding()) std::erase(areasToVisit, building->GetAreaId());
            targetQueue = queue;
            state = State::Queueing;
        } else if (queue && dynamic_cast<Entrance*>(queue->GetBuilding())) {
            SceneObject& point = static_cast<Entrance*>(queue->GetBuilding())->GetWalkAwayPoint();
            SetDestination(point.Position(), point.Rotation());
            state = State::WalkingAway;
        } else {
            SearchNextBuilding();
        }
    }
    if (state == State::Engaging && targetActivity && GetHasReachedTheDestination()) state = State::Training;
}

void Civilian::Describe(TypeBuilder<Civilian>& type) {
    type.Base<Character>().Field("soldierPrefabs", &Civilian::soldierPrefabs);
}

void Civilian::EngineFrame() {
    Character::EngineFrame();
    // Out of sight means at the walk-away point: the points lie out of view.
    if (state == State::WalkingAway && GetHasReachedTheDestination()) Destroy(GetObject());
}

// Puts a soldier in the civilian's place and destroys the civilian, so the caller must go on with
// the returned character. The trainee gets the same controllers but draws its own class and areas;
// queue, activity and money are not handed over.
Character& Civilian::BecomeSoldier() {
    if (soldierPrefabs.empty()) throw InvalidOperationError(fmt::format("{} has no soldier to become", Name()));
    const auto pick = static_cast<std::size_t>(App().GetRandom().Range(0, static_cast<int>(soldierPrefabs.size())));
    SceneObject& copy = Instantiate(*soldierPrefabs[pick], GetObject().Position(), GetObject().Rotation());
    Character* trainee = copy.GetComponent<Character>();
    if (!trainee) throw InvalidOperationError(fmt::format("The soldier of {} has no Character", Name()));
    trainee->ResetAgentPosition();
    if (buildingsController) trainee->SetBuildingsController(*buildingsController);
    trainee->SetWorldExitController(worldExit);
    Destroy(GetObject());
    return *trainee;
}

}  // namespace Game
