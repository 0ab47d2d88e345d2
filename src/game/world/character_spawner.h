#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Game {

class BuildingsController;
class Character;
class Queue;
class WorldExitController;

/// Puts out the bus's passengers, a wave through every door.
class CharacterSpawner final : public Component {
public:
    static void Describe(TypeBuilder<CharacterSpawner>& type);
    void Spawn();
    static Character& Spawn(const SceneObject& prefab, Vector3 position, Quaternion rotation,
                            BuildingsController* controller, WorldExitController* worldExit, Queue* queue);
    bool Spawning() const { return spawning; }

    bool random = true;
    int numberToSpawn = 16;
    float initialSpawnDelay = 1;
    float spawnDelay = 2;
    std::vector<Ref<SceneObject>> spawnTransforms;
    std::vector<Ref<SceneObject>> characterPrefabs;
    /// A followed trainee that leaves the first bus first; used once.
    Ref<SceneObject> vipCharacter;

private:
    Routine SpawnRoutine();
    bool spawning = false;
};

}  // namespace Game
