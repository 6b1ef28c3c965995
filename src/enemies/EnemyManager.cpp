/*
 * Keeps the lists of living and dead zombies and two switches shared by the battle. The nest adds
 * what it spawns, RemoveEnemy moves a zombie from one list to the other, and GetNearestEnemy
 * searches the living. Stopping a wave, the nuke wave and the speed increase for living zombies go
 * through the registered nest, so SetEnemyForest has to come first. The wave switch is raised by
 * the button's event and lowered by the nest.
 */
#include "enemies/EnemyManager.h"

#include <algorithm>
#include <limits>

#include "enemies/EnemyController.h"
#include "enemies/EnemyForest.h"
#include "engine/core/Log.h"
#include "hud/UIEnemyWaveHandler.h"

void EnemyManager::Awake() {
    MonoSingleton<EnemyManager>::Awake();
    waveStartedSub_ =
        UIEnemyWaveHandler::OnWaveStarted.Subscribe([this] { SetEnemyWaveLifeStatus(true); });
}

void EnemyManager::OnDestroy() {
    waveStartedSub_.Reset();
}

void EnemyManager::AddEnemy(EnemyController* enemy) {
    if (enemy) aliveEnemies.emplace_back(enemy);
}

void EnemyManager::RemoveEnemy(EnemyController* enemy) {
    auto it = std::find_if(aliveEnemies.begin(), aliveEnemies.end(),
                           [enemy](const engine::Ref<EnemyController>& r) { return r == enemy; });
    if (it != aliveEnemies.end()) aliveEnemies.erase(it);
    // Zombies removed from the scene leave the dead list as it grows.
    if (deadEnemies.size() >= 64 && deadEnemies.size() == deadEnemies.capacity()) {
        // Runs only when the next append would have to grow a list of 64 or more, so the scan
        // stays rare. If 40 of 64 are gone, 24 remain and the append fits without new memory.
        std::erase_if(deadEnemies, [](const engine::Ref<EnemyController>& r) { return !r; });
    }
    deadEnemies.emplace_back(enemy);
}

EnemyController* EnemyManager::GetNearestEnemy(const engine::Transform* t) const {
    if (!t) return nullptr;
    return GetNearestEnemy(t->position());
}

EnemyController* EnemyManager::GetNearestEnemy(const glm::vec3& position) const {
    EnemyController* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<EnemyController>& ref : aliveEnemies) {
        EnemyController* e = ref.get();
        if (!e) continue;
        const glm::vec3 d = e->transform()->position() - position;
        // Squared distances sort the same way as real ones and save the root: an offset of (3, 0,
        // 4) compares as 25.
        const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
        if (sq < best) {
            best = sq;
            nearest = e;
        }
    }
    return nearest;
}

// Spawning stops first, so the running wave sends no new zombie after the sweep. Die must not take
// zombies out of aliveEnemies on the spot, since that would break the loop running over it.
void EnemyManager::KillAllEnemies(bool canDropCoin) {
    if (EnemyForest* forest = enemyForest.get()) forest->CancelCurrentWaveSpawn();
    for (const engine::Ref<EnemyController>& ref : aliveEnemies) {
        if (EnemyController* e = ref.get()) e->Die(canDropCoin);
    }
}

void EnemyManager::SetEnemyWaveLifeStatus(bool isAlive) {
    isAnyWaveAlive_ = isAlive;
}

void EnemyManager::SetEnemyForest(EnemyForest* forest) {
    enemyForest = forest;
}

void EnemyManager::SpawnNukeWave() {
    if (EnemyForest* forest = enemyForest.get()) {
        forest->SpawnNukeWave(nukeWave);
    } else {
        engine::LogWarning("EnemyManager: no nest is registered; the nuke wave is not spawned");
    }
}

// Each group has 8 zombies (8, then 6 + 2, then 4 + 2 + 2), 24 in all, leaving at 0, 1.5 and 3
// seconds.
EnemyWave EnemyManager::DefaultNukeWave() {
    Wave wave;
    wave.SpawnInterval = 1.5f;
    wave.WaveSpawnDataList = {
        WaveData{{{EnemyType::ZombieA, 8}}},
        WaveData{{{EnemyType::ZombieA, 6}, {EnemyType::ZombieB, 2}}},
        WaveData{{{EnemyType::ZombieA, 4}, {EnemyType::ZombieB, 2}, {EnemyType::ZombieC, 2}}},
    };
    EnemyWave table;
    table.Waves.push_back(std::move(wave));
    return table;
}

// The flag serves zombies spawned later, which SpawnEnemy checks one by one; the call to the nest
// serves those already out.
void EnemyManager::SetEnemySpeedIncreaseable() {
    isEnemySpeedIncreaseable_ = true;
    if (EnemyForest* forest = enemyForest.get()) forest->IncreaseAllAliveEnemiesSpeedIncreaseable();
}
