// The registry of living zombies that turrets, drones and the nuclear strike use, and the
// switches every zombie of the battle shares (a wave is alive; the speed increase is on).
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "enemies/EnemyWave.h"
#include "engine/core/Event.h"
#include "toolkit/singleton/MonoSingleton.h"

class EnemyController;
class EnemyForest;

class EnemyManager : public MonoSingleton<EnemyManager> {
    LW_COMPONENT(EnemyManager)
public:
    // The crowd the nuclear strike wipes out; only its first wave is used.
    EnemyWave nukeWave = DefaultNukeWave();
    std::vector<engine::Ref<EnemyController>> aliveEnemies;
    std::vector<engine::Ref<EnemyController>> deadEnemies;
    engine::Ref<EnemyForest> enemyForest;

    // A wave is running; turrets fire only while it is true.
    bool IsAnyWaveAlive() const { return isAnyWaveAlive_; }
    bool IsEnemySpeedIncreaseable() const { return isEnemySpeedIncreaseable_; }

    void AddEnemy(EnemyController* enemy);
    // From the alive list to the dead list.
    void RemoveEnemy(EnemyController* enemy);
    // The alive zombie nearest to the transform (squared distance; the earlier among equals);
    // null when none lives.
    EnemyController* GetNearestEnemy(const engine::Transform* transform) const;
    EnemyController* GetNearestEnemy(const glm::vec3& position) const;
    // Stops the nest's spawning, then every alive zombie dies at its next frame.
    void KillAllEnemies(bool canDropCoin);
    void SetEnemyWaveLifeStatus(bool isAlive);
    void SetEnemyForest(EnemyForest* forest);
    // The nest spawns the nuke wave (nukeWave).
    void SpawnNukeWave();
    // Every living zombie of the nest, and every later one, gains speed.
    void SetEnemySpeedIncreaseable();

    // Three groups 1.5 s apart, 24 zombies of all three kinds: a crowd that pours out of the
    // forest during the launch; only the first group reaches the wall before the blast, so
    // the strike never costs the player the base it is fired from.
    static EnemyWave DefaultNukeWave();

    // Listens to the wave button: a started wave is alive from the press on.
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription waveStartedSub_;
    bool isAnyWaveAlive_ = false;
    bool isEnemySpeedIncreaseable_ = false;
};
