// A small battle field for the war drones: controls and cameras, the session in Gameplay, the
// pool with the payment coin, the drone bullet and the hit effects, the economy with a coin
// purse, the player, and zombies that stand where a test puts them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "characters/CharacterBuilders.h"
#include "characters/CharacterHandler.h"
#include "characters/input/ControlsBuilder.h"
#include "content/Layers.h"
#include "drones/DroneBullet.h"
#include "drones/WarDrone.h"
#include "drones/WarDroneBase.h"
#include "drones/WarDroneBuilder.h"
#include "economy/CurrencyManager.h"
#include "economy/EconomyBuilder.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "game/settings/SettingsManager.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

// Assembles a playable field inside one game world and gives tests short calls to fill and inspect
// it. A test first calls Build or Restart, places what it needs, then calls Play so that the
// session enters Gameplay. The world owns the created objects, and the field keeps plain pointers
// into it. Layer names, waits, preferences, screen and time scale are static state outside the
// world, so the test class sets up or resets them around each test.
inline CurrencyData WarDroneTestCurrencies() {
    CurrencyData data;
    data.defaultCurrencyType = CurrencyType::Coin;
    data.currencies.push_back(
        {CurrencyType::Coin, "CoinAmount", "CoinFlow", "CoinObject", "CoinParticle"});
    return data;
}

// One game world; a test may throw it away and build another over the same preference
// store, which is what a restart of the level looks like to the pads.
struct WarDroneField {
    // Sole owner of the objects behind the raw pointers below; once it is reset they dangle until
    // the field is replaced or built again.
    std::unique_ptr<engine::World> world;
    ObjectPooler* pool = nullptr;
    EnemyManager* enemies = nullptr;
    CharacterHandler* player = nullptr;
    EnemyController* zombieTemplate = nullptr;
    engine::Input* input = nullptr;

    // Build writes this into the settings, so a test can work out health after a hit: 1000 - 7 =
    // 993.
    static constexpr float kBulletDamage = 7.f;

    void Build(bool withPlayer = true) {
        world = std::make_unique<engine::World>();
        engine::Scene* scene = world->CreateScene("GameScene");
        world->SetActiveScene(scene);
        input = &world->Service<engine::Input>();
        engine::LayerMask::ResetLayerNames();
        content::RegisterLayers();

        // The damage setting and the pool's item list are filled in inside this batch, so both are
        // complete when it ends.
        world->BeginActivationBatch();
        BuildControlsAndCameras(*world, *scene);
        world->CreateGameObject("GameManager", scene)->AddComponent<GameManager>();
        auto* settings =
            world->CreateGameObject("SettingsManager", scene)->AddComponent<SettingsManager>();
        settings->gameSettings.DroneBulletDamage = kBulletDamage;
        pool = world->CreateGameObject("ObjectPooler", scene)->AddComponent<ObjectPooler>();
        AddCurrencyFlightTemplates(*world, *pool, WarDroneTestCurrencies());
        BuildStackItemPool(*world, pool);
        BuildDroneBulletTemplate(*world, *pool);
        for (engine::GameObject* go : BuildHitParticleTemplates(*world, pool->transform())) {
            if (auto* p = go->GetComponent<PoolableObject>()) pool->ItemsToPool.emplace_back(p);
        }
        enemies = world->CreateGameObject("EnemyManager", scene)->AddComponent<EnemyManager>();
        world->EndActivationBatch();

        EconomyData economy;
        economy.currencies = WarDroneTestCurrencies();
        BuildEconomy(*world, *scene, economy);
        zombieTemplate = BuildZombieTemplate(*world, EnemyType::ZombieA);
        // Without a player the pointer stays null, and a test that built the field this way must
        // not reach through it.
        if (withPlayer) player = BuildPlayerTemplate(*world);
        world->StepFrames(2);
    }

    // Kept apart from Build so a test can place pads, coins or a held finger before the session
    // starts.
    void Play() {
        GameManager::SetCurrentState(GameStates::Gameplay);
        world->StepFrames(1);
    }

    // A zombie standing still at the position with plenty of health.
    EnemyController* SpawnZombie(const glm::vec3& position, float health = 1000.f) {
        // The quaternion takes w first, so this is the identity rotation.
        engine::GameObject* go = world->Instantiate(zombieTemplate->gameObject(), position,
                                                    glm::quat(1.f, 0.f, 0.f, 0.f));
        go->SetActive(true);
        auto* zombie = go->GetComponent<EnemyController>();
        zombie->maxHealth = health;
        zombie->currentHealth = health;
        zombie->moveSpeed = 0.f;
        enemies->AddEnemy(zombie);
        // Lets a test call Sense straight after spawning, with no frame stepped in between to
        // bring the colliders up to date.
        engine::Physics::SyncTransforms();
        return zombie;
    }

    // A drone made from a fresh template, flying, at the position.
    WarDrone* SpawnDrone(const glm::vec3& position) {
        WarDrone* tpl = BuildWarDroneTemplate(*world, nullptr);
        engine::GameObject* go =
            world->Instantiate(tpl->gameObject(), position, glm::quat(1.f, 0.f, 0.f, 0.f));
        go->SetActive(true);
        return go->GetComponent<WarDrone>();
    }

    engine::Transform* Point(const glm::vec3& position) {
        engine::GameObject* go = world->CreateGameObject("Point");
        go->transform()->SetPosition(position);
        return go->transform();
    }

    // A spent bullet stays active while its trail fades, so being active is not enough to count as
    // flying.
    std::vector<DroneBullet*> FlyingBullets() const {
        std::vector<DroneBullet*> out;
        for (DroneBullet* b : world->FindObjectsOfType<DroneBullet>()) {
            if (b->IsActive() && b->IsFlying()) out.push_back(b);
        }
        return out;
    }

    // Counts fading bullets too: one that meets nothing flies for three seconds and is still
    // counted here for about two more.
    int ActiveBullets() const {
        int n = 0;
        for (DroneBullet* b : world->FindObjectsOfType<DroneBullet>(true))
            n += b->IsActive() ? 1 : 0;
        return n;
    }

    double Coins() const { return CurrencyManager::GetAmount(CurrencyType::Coin); }
    void SetCoins(double amount) {
        // Adds only the gap to the wanted balance: going from 5 to 12 adds 7, and going from 12 to
        // 5 adds -7.
        CurrencyManager::CurrencyAdd(amount - Coins(), CurrencyType::Coin);
    }
};

class WarDroneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        engine::Screen::Reset();
        KorvelWait::ResetAll();
        // Only the function is stored here; the world does not exist yet.
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
    }
    void TearDown() override {
        // The world goes first, so objects being destroyed still find the static state cleared
        // below.
        field.world.reset();
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = nullptr;
        engine::Screen::Reset();
        engine::LayerMask::ResetLayerNames();
        engine::Time::SetTimeScale(1.f);
    }

    // Throws the world away and builds it again over the same saved values.
    void Restart(bool withPlayer = true) {
        // Harmless when nothing was built yet, so a test may start with Restart.
        field.world.reset();
        KorvelWait::ResetAll();
        // Nulls the old pointers; otherwise a rebuild without a player would keep one into the
        // destroyed world.
        field = WarDroneField{};
        field.Build(withPlayer);
    }

    WarDroneField field;
};
