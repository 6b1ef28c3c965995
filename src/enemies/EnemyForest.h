// The nest in the forest, the one place zombies come from. The wave button starts a wave;
// the nest spawns its groups one after another at random spawn points, counts the zombies
// of the wave, and when the last has died declares the wave cleared and offers the button
// again. The index of the next wave is saved as soon as the last group is out.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "enemies/EnemyWave.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "game/SharedTypes.h"

class EnemyController;
class Level;

class EnemyForest : public engine::Component {
    LW_COMPONENT(EnemyForest)
public:
    // --- settings ------------------------------------------------------------------------
    float distortionRadius = 1.f;
    engine::Ref<engine::Transform> nestRoot;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::vector<engine::Ref<EnemyController>> enemyTemplates;  // the first of a type is used

    // --- run-time ------------------------------------------------------------------------
    std::vector<engine::Ref<EnemyController>> spawnedEnemies;
    int currWaveIndex = 0;
    int currNukeWaveIndex = 0;
    int currWaveEnemyIndex = 0;
    int currNukeWaveEnemyIndex = 0;
    int totalWaveEnemyCount = 0;  // zombies of the wave still to die, spawned or not
    bool isStartButtonListening = false;
    engine::Ref<Level> currLevel;
    EnemyWave currLevelWave;
    engine::RoutineHandle spawnRoutine;
    engine::RoutineHandle nukeWaveSpawnRoutine;
    std::vector<engine::Ref<engine::Transform>> spawnedPoints;

    // Zombies alive, or zombies of the wave still to come.
    bool IsInBattle() const { return !spawnedEnemies.empty() || totalWaveEnemyCount > 0; }

    // Starts the spawn routine of the next wave (the wave button's OnWaveStarted).
    void Spawn();
    // A zombie starting to die: counts it off; may clear the wave.
    void RemoveEnemy(EnemyController* enemy);
    // Stops the spawn routine; the wave counts as over and is played again next time.
    void CancelCurrentWaveSpawn();
    // The nest moves to a fallen wall.
    void MoveNest(const glm::vec3& position);
    void IncreaseAllAliveEnemiesSpeedIncreaseable();
    // A wall in front of the last base fell during this wave: its end shows the loss.
    void BaseLost();
    static constexpr const char* kBaseLostText = "battle.base_lost";  // a text key
    static constexpr float kBaseLostSeconds = 2.5f;
    // Starts the nuke-wave routine with that table (only its first wave is used).
    void SpawnNukeWave(const EnemyWave& table);

    // The table this nest plays. The loaded level's table is looked up at start unless one
    // was given here first (builders and tests).
    void SetLevelWave(EnemyWave table);
    // A horde wave is skipped once the player has fallen back far enough.
    static bool IsHordeSkipped(const Wave& wave, BaseType playerBase);
    bool hasLevelWave() const { return hasLevelWave_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnLevelComplete();

private:
    engine::Routine SpawnRoutine();
    engine::Routine NukeWaveRoutine(EnemyWave table);
    void SpawnWave(const WaveData& group);
    void SpawnNukeWaveGroup(const WaveData& group);
    EnemyController* SpawnEnemy(EnemyType type, const glm::vec3& point);
    EnemyController* SpawnNukeEnemy(EnemyType type, const glm::vec3& point);
    EnemyController* MakeEnemy(EnemyType type, const glm::vec3& point);
    void ShowWaveNumber();
    void OnWaveCleared();
    // One zombie of the wave leaves the count (died, or never spawned); may end the wave.
    void CountOff();
    // The banner at a wave's end: cleared, or the loss of a base.
    void ShowWaveEnd();

    bool hasLevelWave_ = false;
    bool spawnEverStarted_ = false;
    bool spawnRunning_ = false;
    bool baseLostInWave_ = false;
    bool lossShown_ = false;
    int groupsSpawned_ = 0;       // groups of the running wave out so far
    int runningWaveTotal_ = 0;    // zombies the running wave added to the count
    int runningWaveSpawned_ = 0;  // of those, spawned or counted off so far
    engine::Subscription waveStartedSub_;
    engine::Subscription levelCompleteSub_;
};
