// A small battle world for the enemy tests: the session, the registry, the pool with the hit
// effects, the wave button, and helpers to build zombies and nests.
#pragma once

#include <gtest/gtest.h>

#include "economy/EconomyBuilder.h"
#include "economy/EconomyData.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "hud/UIEnemyWaveHandler.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

// Tests get a session that has not reached play yet; they call Play, then make zombies or nests
// with the helpers. The world owns the objects, and the raw pointers below are borrowed from it.
class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps saved values in memory, so tests neither read nor change the preferences of the
        // machine they run on.
        engine::Prefs::UseMemoryBackend();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(7);
        engine::LayerMask::ResetLayerNames();
        engine::LayerMask::SetLayerName(8, "Player");
        // Set before the world exists, so the first wait that needs a driver can create one.
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
        world = std::make_unique<engine::World>();
        scene = world->CreateScene("GameScene");
        world->SetActiveScene(scene);
        world->CreateGameObject("GameManager")->AddComponent<GameManager>();
        manager = world->CreateGameObject("EnemyManager")->AddComponent<EnemyManager>();
        {
            // The pool's item list is filled while this scope is open, and the scope closes before
            // the economy and the wave button are built.
            engine::ActivationBatch batch;
            auto* poolGo = world->CreateGameObject("Pool");
            pooler = poolGo->AddComponent<ObjectPooler>();
            for (engine::GameObject* tpl : BuildHitParticleTemplates(*world, poolGo->transform())) {
                pooler->ItemsToPool.emplace_back(tpl->GetComponent<PoolableObject>());
            }
            // Uses the same currency table as the economy below, so the flight objects in the pool
            // match the names the economy asks for.
            AddCurrencyFlightTemplates(*world, *pooler, Currencies());
        }
        EconomyData economy;
        economy.currencies = Currencies();
        // The game's upgrades: walls take their health from the WallHealth upgrade.
        auto upgrades = LoadUpgradeData(std::string(LASTWALL_DATA_DIR) + "/upgrades.json");
        // If the file cannot be loaded the upgrades stay empty and setup carries on, so a test
        // that depends on wall health relies on this file.
        if (upgrades) economy.upgrades = *upgrades.value;
        BuildEconomy(*world, *scene, economy);
        BuildWaveButton();
    }
    void TearDown() override {
        // The world goes first, while the waits and their hook are still in place for objects
        // being destroyed; clearing the statics afterwards keeps waits from leaking into the next
        // test.
        world.reset();
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = nullptr;
        engine::LayerMask::ResetLayerNames();
    }

    static CurrencyData Currencies() {
        CurrencyData data;
        data.defaultCurrencyType = CurrencyType::Coin;
        data.currencies.push_back(
            {CurrencyType::Coin, "CoinAmount", "CoinFlow", "CoinObject", "CoinParticle"});
        return data;
    }

    // Builds the parts the handler refers to and assigns them by hand. The batch spans the whole
    // method, so the fields are set before it closes.
    void BuildWaveButton() {
        engine::ActivationBatch batch;
        auto* root = world->CreateGameObject("WaveHud");
        ui = root->AddComponent<UIEnemyWaveHandler>();
        auto* button =
            world->CreateGameObject(UIEnemyWaveHandler::WaveButtonName, root->transform());
        ui->startButton = button->AddComponent<engine::Button>();
        ui->buttonVisual = button->AddComponent<engine::RectTransform>();
        ui->buttonCg = button->AddComponent<engine::CanvasGroup>();
        auto* label = world->CreateGameObject("WaveIndex", root->transform());
        ui->waveIndexText = label->AddComponent<engine::Label>();
        // The index label and the cleared banner start hidden, so a test that finds them active
        // knows that the handler showed them.
        label->SetActive(false);
        auto* banner = world->CreateGameObject("WaveCleared", root->transform());
        ui->waveClearedTextVisual = banner->transform();
        banner->SetActive(false);
    }

    // The session enters the main menu a frame after its start; play begins after that.
    void Play() {
        world->StepFrames(3);
        GameManager::SetCurrentState(GameStates::Gameplay);
    }

    // A zombie made from its template, standing at `at`, out of its template's hierarchy.
    EnemyController* SpawnZombie(EnemyType type, const glm::vec3& at = {0.f, 0.f, 30.f}) {
        EnemyController* tpl = BuildZombieTemplate(*world, type);
        engine::GameObject* copy = world->Instantiate(tpl->gameObject());
        copy->transform()->SetPosition(at);
        copy->SetActive(true);
        auto* e = copy->GetComponent<EnemyController>();
        manager->AddEnemy(e);
        return e;
    }

    // A nest with `points` spawn points playing `table`.
    EnemyForest* MakeForest(EnemyWave table, int points = 8) {
        EnemyForest* f = BuildEnemyForest(*world, {0.f, 0.f, 60.f}, points);
        f->SetLevelWave(std::move(table));
        return f;
    }

    // Each inner list becomes one WaveData in the same order: {{a, b}, {c}} gives two groups, the
    // first with two entries. An empty outer list gives a wave with no groups.
    static Wave MakeWave(std::vector<std::vector<SpawnData>> groups, float interval = 1.f) {
        Wave w;
        w.SpawnInterval = interval;
        for (auto& g : groups) w.WaveSpawnDataList.push_back(WaveData{std::move(g)});
        return w;
    }

    // Counts entries that still refer to an enemy, since the list can hold empty ones and its size
    // may be larger than the number alive.
    int AliveCount() const {
        int n = 0;
        for (const auto& e : manager->aliveEnemies) n += e ? 1 : 0;
        return n;
    }
    // Goes through GetHit with a million damage, so the enemies die by the ordinary hit path and
    // its consequences follow.
    void KillAllAlive() {
        for (const auto& e : manager->aliveEnemies) {
            if (e) e->GetHit(1e6f);
        }
    }
    // Gives -1 when no index has been saved, which keeps that case apart from a saved index of 0.
    static int SavedWaveIndex() { return engine::Prefs::GetInt("EnemyWaveIndex", -1); }

    std::unique_ptr<engine::World> world;
    engine::Scene* scene = nullptr;
    EnemyManager* manager = nullptr;
    ObjectPooler* pooler = nullptr;
    UIEnemyWaveHandler* ui = nullptr;
};
