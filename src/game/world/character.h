#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_agent.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"
#include "game/world/world_economy.h"

namespace Game {

class Activity;
class Building;
class BuildingsController;
class ProgressMeter;
class Queue;
class WorldExitController;

/// A person of the academy: walks with its agent, queues, trains and reports to the regiments.
class Character : public Component {
public:
    static void Describe(TypeBuilder<Character>& type);
    enum class State {
        Idle,
        ReachingQueue,
        Queueing,
        Engaging,
        Training,
        ExitingBuilding,
        WaitingForOrders,
        WalkingAway
    };

    void OnWake() override;
    void EngineFrame() override;
    void OnDestroyed() override;

    void SetDestination(Vector3 target, Quaternion heading);
    /// The same, by way of a point first: it counts as arrived only at `target`.
    void SetDestination(Vector3 target, Quaternion heading, Vector3 via);
    void StepToDestination(Vector3 target, Quaternion heading);
    bool GetHasReachedTheDestination() const;
    bool AgentActive() const;
    void SetAgentActive(bool value);
    void ResetAgentPosition();
    /// The agent's top speed; 0 without an agent.
    float AgentSpeed() const;
    void SetAgentSpeed(float value);
    void SetVisible(bool visible);
    bool IsVisible() const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetAnimationSpeedMultiplier(float value);
    /// Shows the share done on the meter above; none without a meter.
    void UpdateActivityProgress(float progress);
    void SetProgressExtraOffset(float value);
    ProgressMeter* GetProgressMeter() const { return progressMeter; }

    void SetBuildingsController(BuildingsController& controller);
    BuildingsController* GetBuildingsController() const { return buildingsController; }
    void SetWorldExitController(WorldExitController* value) { worldExit = value; }
    bool JoinQueue(Queue& queue);
    void SearchNextBuilding();
    void RetryBuildingSearch();
    void FinishedWaiting(Building* building);
    void EngageInActivity(Activity* activity);
    /// While queueing, the station it is likely to get.
    void OverrideActivity(Activity& activity);
    virtual void StartActivity(Activity& activity);
    virtual void FinishedActivity(Building& building, Activity& activity);
    void JoinWorldExit();
    void AddGraduationMoney(double value) { graduationMoney += value; }
    double GetGraduationMoney() const { return graduationMoney; }
    void CollectGraduationMoney(double value);

    State CurrentState() const { return state; }
    void SetState(State value) { state = value; }
    const std::string& ClassId() const { return classId; }
    Queue* TargetQueue() const { return targetQueue; }
    Activity* TargetActivity() const { return targetActivity; }
    void SetTargetActivity(Activity* value) { targetActivity = value; }
    NavAgent* Agent() const { return agent; }
    /// For its queues: it has joined that one's line, or is on its way to it.
    void JoinedQueue(Queue& queue);
    /// For its queues: it is no longer in that one's line, nor on its way to it.
    void LeftQueue(Queue& queue);
    int SearchRetries() const { return searchRetries; }
    const std::vector<AreaId>& AreasVisited() const { return areasVisited; }
    static SceneObject& CharactersRoot();

    std::vector<Ref<Component>> toHide;

protected:
    Routine FinishedActivityRoutine(Building* building);

    State state = State::Idle;
    std::string classId;
    WorldExitController* worldExit = nullptr;
    BuildingsController* buildingsController = nullptr;
    Animator* controller = nullptr;
    NavAgent* agent = nullptr;
    ProgressMeter* progressMeter = nullptr;
    Queue* targetQueue = nullptr;
    /// The queues that hold it, so that it can leave them when it goes without searching the scene for them.
    std::vector<Ref<Queue>> queuesHolding;
    Activity* targetActivity = nullptr;
    double graduationMoney = 0;
    int searchRetries = 0;
    std::vector<AreaId> areasToVisit;
    std::vector<AreaId> areasVisited;
    Vector3 target{0};
    Quaternion heading{1, 0, 0, 0};
    std::optional<Vector3> via;  ///< A point to pass first on the way to `target`.
    /// The one retry of the building search that may be pending.
    RoutineHandle retry;
};

}  // namespace Game
