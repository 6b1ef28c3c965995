/*
 * Plays the level's waves. A press of the wave button starts a coroutine that puts out the groups
 * of the current wave one by one, and the next index is saved after the last of them. The whole
 * wave is added to totalWaveEnemyCount up front, and each death or failed spawn takes one off
 * through CountOff, which ends the wave once the count and spawnedEnemies are both used up. The
 * nuke wave runs in its own coroutine with its own cursor but shares that count and list, so when
 * both run the battle ends only after both.
 */
#include "enemies/EnemyForest.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyController.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/session/GameManager.h"
#include "game/session/LevelManager.h"
#include "game/session/SaveData.h"
#include "game/text/GameTexts.h"
#include "hud/UIClearBaseText.h"
#include "hud/UIEnemyWaveHandler.h"
#include "toolkit/save/SaveKeys.h"

namespace {
// The fallback is what the caller gets while no index has been stored.
int SavedWaveIndex(int fallback) {
    return engine::Prefs::GetInt(SaveKeys::EnemyWaveIndex, fallback);
}
void SaveWaveIndex(int index) {
    engine::Prefs::SetInt(SaveKeys::EnemyWaveIndex, index);
}
}  // namespace

// Call it before Start to keep the level's own table from being loaded. A later call is possible
// too: a running wave plays on from its own copy.
void EnemyForest::SetLevelWave(EnemyWave table) {
    currLevelWave = std::move(table);
    hasLevelWave_ = true;
}

// The later the base, the more is skipped: Base1 skips nothing, Base2 skips IsHorde1 waves, Base3
// skips both kinds. A wave marked only IsHorde2 is therefore still played at Base2.
bool EnemyForest::IsHordeSkipped(const Wave& wave, BaseType base) {
    const bool inBase2Or3 = base == BaseType::Base2 || base == BaseType::Base3;
    return (wave.IsHorde1 && inBase2Or3) || (wave.IsHorde2 && base == BaseType::Base3);
}

void EnemyForest::Start() {
    if (auto* levels = engine::FindObjectOfType<LevelManager>()) currLevel = levels->loadedLevel();
    if (!hasLevelWave_) {
        EnemyWaveLoadResult loaded = LoadLevelEnemyWave(SaveData::CurrentLevel());
        if (loaded) {
            SetLevelWave(std::move(*loaded.table));
        } else {
            // The table stays empty after this, so WaveAt gives null and a later start ends in
            // SpawnRoutine with an error.
            engine::LogError("EnemyForest: no wave table: " + loaded.error);
        }
    }
    EnemyLinks::RegisterForestWithBases(this);
    if (EnemyManager* manager = EnemyManager::Instance()) manager->SetEnemyForest(this);
    currWaveIndex = SavedWaveIndex(0);
    levelCompleteSub_ = GameManager::OnLevelComplete.Subscribe([this] { OnLevelComplete(); });
}

// Waits for the first frame in the Gameplay state, then subscribes to the button once; the flag
// turns later frames away at the first test.
void EnemyForest::Update() {
    if (isStartButtonListening || GameManager::CurrentState() != GameStates::Gameplay) return;
    isStartButtonListening = true;
    waveStartedSub_ = UIEnemyWaveHandler::OnWaveStarted.Subscribe([this] { Spawn(); });
    ShowWaveNumber();
}

// Both callbacks capture this, so the subscriptions must end with the nest.
void EnemyForest::OnDestroy() {
    waveStartedSub_.Reset();
    levelCompleteSub_.Reset();
    if (nukeWaveSpawnRoutine) StopCoroutine(nukeWaveSpawnRoutine);
}

// Resets only the stored index; currWaveIndex takes it over at the next Start.
void EnemyForest::OnLevelComplete() {
    SaveWaveIndex(0);
}

// The stored index comes first and currWaveIndex only stands in for it, so save a changed index
// before calling this.
void EnemyForest::ShowWaveNumber() {
    if (UIEnemyWaveHandler* ui = UIEnemyWaveHandler::Instance()) {
        ui->UpdateWaveText(SavedWaveIndex(currWaveIndex));
    }
}

// --- a wave ------------------------------------------------------------------------------

void EnemyForest::Spawn() {
    // A second start while a wave is still being spawned would run two cursors over one wave.
    if (spawnRunning_) {
        engine::LogWarning("EnemyForest: a wave is still spawning; the start is ignored");
        return;
    }
    // Tells CancelCurrentWaveSpawn that spawnRoutine has been assigned at least once.
    spawnEverStarted_ = true;
    // Set before the routine starts, because the routine itself clears it, even on its early exit.
    spawnRunning_ = true;
    // Both loss flags belong to a single wave, so a new start forgets the last one's loss.
    baseLostInWave_ = false;
    lossShown_ = false;
    spawnRoutine = StartCoroutine(SpawnRoutine());
    EnemyLinks::NotifyBattleStarted();
}

// Puts out the first group at once and waits SpawnInterval before each further one: three groups
// 1.5 s apart are all out after 3 s.
engine::Routine EnemyForest::SpawnRoutine() {
    // WaveAt limits the index to the table, so past the end the last wave repeats: with 10 waves,
    // index 12 plays wave 9.
    const Wave* found = currLevelWave.WaveAt(currWaveIndex);
    if (!found || found->WaveSpawnDataList.empty()) {
        engine::LogError("EnemyForest: the wave table has no wave to play");
        // Without this, Spawn would turn down every later start as still spawning.
        spawnRunning_ = false;
        co_return;
    }
    // The step is saved at once, so a skipped horde does not come back after a restart. The table
    // is known to hold a wave here, so the second WaveAt cannot give null.
    if (IsHordeSkipped(*found, EnemyLinks::PlayerBaseType())) {
        ++currWaveIndex;
        found = currLevelWave.WaveAt(currWaveIndex);
        SaveWaveIndex(currWaveIndex);
    }
    ShowWaveNumber();
    // The routine keeps its own copy: the table may be replaced while it waits.
    const Wave wave = *found;
    const int groups = static_cast<int>(wave.WaveSpawnDataList.size());
    runningWaveTotal_ = wave.TotalSpawnAmount();
    // Together with runningWaveTotal_ this tells a cancel how many zombies were never attempted.
    runningWaveSpawned_ = 0;

    currWaveEnemyIndex = 0;
    // Counted in before the first group: a zombie of that group counted off (no free point,
    // no template) must not take the count below what is still to come.
    totalWaveEnemyCount += runningWaveTotal_;
    SpawnWave(wave.WaveSpawnDataList[static_cast<std::size_t>(currWaveEnemyIndex)]);
    ++currWaveEnemyIndex;
    for (int i = 1; i < groups; ++i) {
        co_await engine::WaitForSeconds(wave.SpawnInterval);
        SpawnWave(wave.WaveSpawnDataList[static_cast<std::size_t>(currWaveEnemyIndex)]);
        ++currWaveEnemyIndex;
    }
    // Advanced only after the last group, so a wave that is broken off is played again from its
    // start.
    ++currWaveIndex;
    SaveWaveIndex(currWaveIndex);
    currWaveEnemyIndex = 0;
    spawnRunning_ = false;
}

// Within one group a point serves one zombie; the next group may use them all again. With 6 points
// and a group of 8, six appear and two are counted off.
void EnemyForest::SpawnWave(const WaveData& group) {
    spawnedPoints.clear();
    for (const SpawnData& entry : group.WaveSpawnData) {
        for (int n = 0; n < entry.SpawnAmount; ++n) {
            // Counted before the attempt: a zombie that fails below leaves through CountOff, and a
            // later cancel must not subtract it a second time.
            ++runningWaveSpawned_;
            int free = 0;
            for (const auto& p : spawnPoints) {
                if (p && std::find(spawnedPoints.begin(), spawnedPoints.end(), p) ==
                             spawnedPoints.end()) {
                    ++free;
                }
            }
            if (free == 0) {
                engine::LogError("Spawn points overflow!!");
                CountOff();
                continue;
            }
            // The pick is a position among the free points only, so each has the same chance. With
            // points 0, 2 and 3 free, a pick of 1 means point 2.
            int pick = engine::Random::Range(0, free);
            engine::Transform* point = nullptr;
            // The test must match the one used for counting above, or the walk could end without a
            // point.
            for (const auto& p : spawnPoints) {
                if (!p || std::find(spawnedPoints.begin(), spawnedPoints.end(), p) !=
                              spawnedPoints.end()) {
                    continue;
                }
                if (pick-- == 0) {
                    point = p.get();
                    break;
                }
            }
            if (!SpawnEnemy(entry.SpawnType, point->position())) {
                // A type without a template would keep the wave from ever ending.
                engine::LogError(std::string("EnemyForest: no template for ") +
                                 ToString(entry.SpawnType) + "; the zombie is counted off");
                CountOff();
                continue;
            }
            // Taken only after a successful spawn, so a missing template leaves the point free for
            // the next zombie.
            spawnedPoints.emplace_back(point);
        }
    }
}

// Clones the first template of the type as a child of the nest; null when there is none, which the
// callers answer by counting the zombie off.
EnemyController* EnemyForest::MakeEnemy(EnemyType type, const glm::vec3& point) {
    EnemyController* tpl = nullptr;
    for (const auto& t : enemyTemplates) {
        if (t && t->enemyType == type) {
            tpl = t.get();
            break;
        }
    }
    if (!tpl) return nullptr;
    const glm::vec2 u = engine::Random::insideUnitCircle();
    const float r = distortionRadius;
    // Scatters within a half circle: x goes either way, while z only grows. With radius 1 and u =
    // (0.5, -0.4) the shift is (0.5, 0, 0.4).
    const glm::vec3 at = point + glm::vec3(u.x * r, 0.f, std::abs(u.y * r));
    engine::GameObject* copy = engine::Instantiate(tpl->gameObject(), transform());
    copy->transform()->SetPosition(at);
    copy->SetActive(true);
    return copy->GetComponent<EnemyController>();
}

// Enters the zombie in two lists: the manager's, which is searched for the nearest enemy, and the
// nest's own, which decides whether the battle goes on.
EnemyController* EnemyForest::SpawnEnemy(EnemyType type, const glm::vec3& point) {
    EnemyController* enemy = MakeEnemy(type, point);
    if (!enemy) return nullptr;
    EnemyManager* manager = EnemyManager::Instance();
    if (manager) manager->AddEnemy(enemy);
    spawnedEnemies.emplace_back(enemy);
    enemy->SetForest(this);
    if (manager) manager->SetEnemyWaveLifeStatus(true);
    if (UIEnemyWaveHandler* ui = UIEnemyWaveHandler::Instance())
        ui->CloseWaveClearedText(0.f, true);
    // Zombies already out got the increase when it was switched on; this covers those that come
    // later.
    if (manager && manager->IsEnemySpeedIncreaseable()) enemy->SetSpeedIncreaseable();
    return enemy;
}

// The zombie leaves the list before the count drops, since IsInBattle looks at both and the last
// death must find both used up. The count drops even for a zombie not in the list, so call this
// once per zombie.
void EnemyForest::RemoveEnemy(EnemyController* enemy) {
    auto it = std::find_if(spawnedEnemies.begin(), spawnedEnemies.end(),
                           [enemy](const engine::Ref<EnemyController>& r) { return r == enemy; });
    if (it != spawnedEnemies.end()) spawnedEnemies.erase(it);
    CountOff();
}

void EnemyForest::CountOff() {
    --totalWaveEnemyCount;
    // Whichever way the last zombie of a wave leaves the count, the wave ends here.
    if (!IsInBattle()) OnWaveCleared();
}

void EnemyForest::BaseLost() {
    baseLostInWave_ = true;
}

// One lost wave can come here twice, first from the cancel and again when its last zombie is
// counted off; lossShown_ keeps the message to one showing.
void EnemyForest::ShowWaveEnd() {
    UIEnemyWaveHandler* ui = UIEnemyWaveHandler::Instance();
    if (!baseLostInWave_) {
        if (ui) ui->ShowWaveClearedText();
        return;
    }
    // The wave ended because a wall fell and its zombies were swept away: that is a loss.
    if (ui) {
        ui->CloseWaveClearedText(0.f, true);
        ui->CloseWaveIndexText(0.f, false);
    }
    if (lossShown_) return;
    lossShown_ = true;
    if (UIClearBaseText::HasInstance())
        UIClearBaseText::Instance()->ShowFor(GameTexts::Get(kBaseLostText), kBaseLostSeconds);
}

void EnemyForest::OnWaveCleared() {
    if (EnemyManager* manager = EnemyManager::Instance()) {
        manager->SetEnemyForest(this);
        manager->SetEnemyWaveLifeStatus(false);
    }
    if (UIEnemyWaveHandler* ui = UIEnemyWaveHandler::Instance()) ui->ShowWaveButton(true);
    ShowWaveEnd();
}

// Zombies already out stay in the count until they die. With 24 in the wave and 8 attempted, 16
// leave the count here. After the last group is out the count is left alone.
void EnemyForest::CancelCurrentWaveSpawn() {
    if (!spawnEverStarted_) return;
    StopCoroutine(spawnRoutine);
    if (spawnRunning_) {
        // Cut short: the groups never spawned leave the count, and the wave starts again
        // from its first group next time (the index was not advanced).
        totalWaveEnemyCount -= runningWaveTotal_ - runningWaveSpawned_;
        currWaveEnemyIndex = 0;
        spawnRunning_ = false;
    }
    if (UIEnemyWaveHandler* ui = UIEnemyWaveHandler::Instance()) ui->ShowWaveButton(true);
    ShowWaveEnd();
    if (EnemyManager* manager = EnemyManager::Instance()) manager->SetEnemyWaveLifeStatus(false);
}

void EnemyForest::MoveNest(const glm::vec3& position) {
    if (!nestRoot) return;
    engine::Tween::Move(nestRoot.get(), position, 2.f).SetEase(engine::Ease::OutSine);
}

void EnemyForest::IncreaseAllAliveEnemiesSpeedIncreaseable() {
    for (const auto& e : spawnedEnemies) {
        if (e) e->SetSpeedIncreaseable();
    }
}

// --- the nuke wave -----------------------------------------------------------------------

void EnemyForest::SpawnNukeWave(const EnemyWave& table) {
    // The routine reads the first wave and its first group without checks of its own, so both must
    // exist here.
    if (table.Waves.empty() || table.Waves.front().WaveSpawnDataList.empty()) {
        engine::LogError("EnemyForest: the nuke wave table has no wave to play");
        return;
    }
    nukeWaveSpawnRoutine = StartCoroutine(NukeWaveRoutine(table));
}

// The table is taken by value because the routine goes on after the caller has returned, and wave
// refers into that copy.
engine::Routine EnemyForest::NukeWaveRoutine(EnemyWave table) {
    const Wave& wave = table.Waves.front();
    const int groups = static_cast<int>(wave.WaveSpawnDataList.size());
    currNukeWaveEnemyIndex = 0;
    // Added on top of what a normal wave still has: 10 left plus 24 makes 34 to be counted off
    // before the battle ends.
    totalWaveEnemyCount += wave.TotalSpawnAmount();
    SpawnNukeWaveGroup(wave.WaveSpawnDataList[static_cast<std::size_t>(currNukeWaveEnemyIndex)]);
    ++currNukeWaveEnemyIndex;
    for (int i = 1; i < groups; ++i) {
        co_await engine::WaitForSeconds(wave.SpawnInterval);
        SpawnNukeWaveGroup(
            wave.WaveSpawnDataList[static_cast<std::size_t>(currNukeWaveEnemyIndex)]);
        ++currNukeWaveEnemyIndex;
    }
    currNukeWaveEnemyIndex = 0;
    ++currNukeWaveIndex;
}

// Unlike SpawnWave, points may be used again within a group, so a crowd fits on few points and
// zombies are counted off only when no point is left at all.
void EnemyForest::SpawnNukeWaveGroup(const WaveData& group) {
    for (const SpawnData& entry : group.WaveSpawnData) {
        for (int n = 0; n < entry.SpawnAmount; ++n) {
            int live = 0;
            for (const auto& p : spawnPoints) live += p ? 1 : 0;
            if (live == 0) {
                engine::LogError("Spawn points overflow!!");
                CountOff();
                continue;
            }
            int pick = engine::Random::Range(0, live);
            engine::Transform* point = nullptr;
            for (const auto& p : spawnPoints) {
                // The null test comes first, so an empty reference does not use up a step of the
                // pick.
                if (p && pick-- == 0) {
                    point = p.get();
                    break;
                }
            }
            if (!SpawnNukeEnemy(entry.SpawnType, point->position())) {
                engine::LogError(std::string("EnemyForest: no template for ") +
                                 ToString(entry.SpawnType) + "; the zombie is counted off");
                CountOff();
            }
        }
    }
}

// Registers the zombie in the same two lists as SpawnEnemy, so its death is counted alike, but
// leaves the wave banner and the alive switch as they are.
EnemyController* EnemyForest::SpawnNukeEnemy(EnemyType type, const glm::vec3& point) {
    EnemyController* enemy = MakeEnemy(type, point);
    if (!enemy) return nullptr;
    if (EnemyManager* manager = EnemyManager::Instance()) manager->AddEnemy(enemy);
    spawnedEnemies.emplace_back(enemy);
    enemy->SetForest(this);
    enemy->SetNukeSettings(5.f);
    return enemy;
}
