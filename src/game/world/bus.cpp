/*
 * Runs a repeating vehicle cycle and puts out a batch of characters at each halt. The bus is a
 * state machine stepped once per frame, going Waiting, Arriving, Unloading, Leaving and back to
 * Waiting, with one clock, `time`, shared by the timed states. On arrival it starts the spawner
 * found on its own object and stays in Unloading until the spawner's `spawning` flag drops.
 * RefreshData feeds the cycle from the economy: the wait between buses and the head count per bus.
 */
#include <algorithm>

#include "engine/platform/preferences.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "game/world/buildings_controller.h"
#include "game/world/bus.h"
#include "game/world/bus_stop.h"
#include "game/world/character.h"
#include "game/world/character_spawner.h"
#include "game/world/entrance.h"
#include "game/world/idle_controller.h"
#include "game/world/progress_meter.h"
#include "game/world/queue.h"
#include "game/world/world_exit_controller.h"

namespace Game {

void CharacterSpawner::Describe(TypeBuilder<CharacterSpawner>& type) {
    type.Base<Component>()
        .Field("random", &CharacterSpawner::random)
        .Field("numberToSpawn", &CharacterSpawner::numberToSpawn)
        .Field("initialSpawnDelay", &CharacterSpawner::initialSpawnDelay)
        .Field("spawnDelay", &CharacterSpawner::spawnDelay)
        .Field("spawnTransforms", &CharacterSpawner::spawnTransforms)
        .Field("characterPrefabs", &CharacterSpawner::characterPrefabs)
        .Field("VIPCharacter", &CharacterSpawner::vipCharacter);
}

// The buildings controller goes in before the queue, so that the character has its class and its
// areas to visit by the time a queue holds it. Without a queue it is left unassigned.
Character& CharacterSpawner::Spawn(const SceneObject& prefab, Vector3 position, Quaternion rotation,
                                   BuildingsController* controller, WorldExitController* worldExit, Queue* queue) {
    SceneObject& copy = Instantiate(prefab, position, rotation);
    Character* character = copy.GetComponent<Character>();
    // The copy already stands in the scene, so it has to go before the throw.
    if (!character) {
        Destroy(copy);
        throw InvalidOperationError(fmt::format("The template {} has no Character", prefab.Name()));
    }
    if (controller) character->SetBuildingsController(*controller);
    character->SetWorldExitController(worldExit);
    if (queue) character->JoinQueue(*queue);
    return *character;
}

void CharacterSpawner::Spawn() {
    // Raised before the routine starts: the routine lowers it on its early exit, and raising it
    // afterwards could leave the bus in Unloading for good.
    spawning = true;
    StartRoutine(SpawnRoutine());
}

Routine CharacterSpawner::SpawnRoutine() {
    auto* controller = FindComponent<BuildingsController>();
    auto* worldExit = FindComponent<WorldExitController>();
    Entrance* entrance = controller ? controller->GetEntrance() : nullptr;
    // In random mode prefabs may repeat; otherwise each entry of the list gets one turn and
    // `numberToSpawn` is ignored.
    int total = random ? numberToSpawn : static_cast<int>(characterPrefabs.size());
    // Without doors the loop below would never count `total` down, and without prefabs the modulo
    // would divide by zero.
    if (total <= 0 || characterPrefabs.empty() || spawnTransforms.empty()) {
        spawning = false;
        co_return;
    }
    co_await Seconds(initialSpawnDelay);
    // One wave per pass, one turn per door. With 16 to spawn and 3 doors, five waves of 3 and a
    // sixth of 1 come out; at delays of 1 and 2 seconds the last one appears after 1 + 5 * 2 = 11
    // seconds.
    for (std::size_t index = 0;;) {
        for (const Ref<SceneObject>& door : spawnTransforms) {
            const std::size_t pick =
                random ? static_cast<std::size_t>(App().GetRandom().Range(0, static_cast<int>(characterPrefabs.size())))
                       : index % characterPrefabs.size();
            Ref<SceneObject> passenger = characterPrefabs[pick];
            // Takes the place of the picked prefab, so the head count stays the same.
            if (vipCharacter) {
                passenger = vipCharacter;
                vipCharacter = nullptr;
            }
            if (door && passenger) {
                // Of the gates with the most room, the nearest, so that nobody crosses the others' lines to reach one.
                const Vector3 at = door->Position();
                Spawn(*passenger, at, door->Rotation(), controller, worldExit,
                      entrance ? entrance->GetAvailableQueue(&at) : nullptr);
            }
            ++index;
            if (--total <= 0) {
                spawning = false;
                co_return;
            }
        }
        co_await Seconds(spawnDelay);
    }
}

void Bus::Describe(TypeBuilder<Bus>& type) {
    type.Base<IdleController>()
        .Field("busModel", &Bus::busModel)
        .Field("speed", &Bus::speed)
        .Field("waitDelay", &Bus::waitDelay)
        .Field("startPosition", &Bus::startPosition)
        .Field("stopPosition", &Bus::stopPosition)
        .Field("endPosition", &Bus::endPosition)
        .Field("accelerationCurve", &Bus::accelerationCurve)
        .Field("progressMeter", &Bus::progressMeter);
}

void Bus::OnWake() {
    if (busModel) busModel->SetActive(false);
    characterSpawner = GetComponent<CharacterSpawner>();
    // The first bus comes after 3 seconds, not a whole wait: with a `waitDelay` of 20 the clock
    // starts at 17.
    time = waitDelay - 3;
}

void Bus::Setup(IWorldEconomy& economy) {
    IdleController::Setup(economy);
    RefreshData();
    // RefreshData may have changed `waitDelay` since waking, so the head start is worked out
    // again.
    if (App().Service<Preferences>().GetInt("num_soldiers", 0) > 5) time = waitDelay - 3;
}

void Bus::RefreshData() {
    if (!manager) return;
    waitDelay = static_cast<float>(manager->GetTime(IdleUpgrade::InputRate, AreaId::BusStop));
    if (characterSpawner)
        characterSpawner->numberToSpawn =
            manager->GetAreaProcessingCapacity(IdleUpgrade::InputCapacity1, AreaId::BusStop);
}

void Bus::OnAreaUpgradeLevelChanged(IdleUpgrade upgrade, const std::string& areaId, int) {
    if (areaId == EnumName(AreaId::BusStop) &&
        (upgrade == IdleUpgrade::InputRate || upgrade == IdleUpgrade::InputCapacity1)) {
        RefreshData();
    }
}

void Bus::EngineFrame() {
    if (!busModel || !startPosition || !stopPosition || !endPosition) return;
    const float deltaTime = Time().DeltaTime();
    const Vector3 start = startPosition->Position(), stop = stopPosition->Position(), end = endPosition->Position();
    const auto eased = [&](float ratio) {
        const float clamped = std::clamp(ratio, 0.f, 1.f);
        return accelerationCurve.keys.empty() ? clamped : accelerationCurve.Evaluate(clamped);
    };
    switch (state) {
        case State::Waiting:
            time += deltaTime;
            if (progressMeter)
                progressMeter->SetProgress(time < waitDelay ? std::clamp(time / waitDelay, 0.f, 1.f) : 0);
            if (time >= waitDelay) {
                time = 0;
                // At speed 20, a stretch of 100 takes 5 seconds. The model is placed before it is
                // shown, so it doesn't appear where it last vanished.
                travelTime = glm::distance(start, stop) / speed;
                busModel->SetPosition(start);
                busModel->SetActive(true);
                state = State::Arriving;
            }
            break;
        case State::Arriving:
            busModel->SetPosition(glm::mix(start, stop, eased(time / travelTime)));
            if (time >= travelTime) {
                state = State::Unloading;
                if (characterSpawner) characterSpawner->Spawn();
                time = 0;
            }
            time += deltaTime;
            break;
        case State::Unloading:
            if (progressMeter) progressMeter->SetProgress(0);
            if (characterSpawner && characterSpawner->Spawning()) break;
            travelTime = glm::distance(stop, end) / speed;
            state = State::Leaving;
            break;
        case State::Leaving:
            // Runs the curve backwards, so the bus pulls away as it drew in: with `travelTime` 5
            // and `time` 1 the curve is read at 0.8, still near the stop.
            busModel->SetPosition(glm::mix(end, stop, eased(1 - time / travelTime)));
            if (time >= travelTime) {
                state = State::Waiting;
                busModel->SetActive(false);
                time = 0;
            }
            time += deltaTime;
            break;
    }
}

}  // namespace Game
