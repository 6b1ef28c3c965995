// A small battle field for the turret tests: the object pool with the projectile and hit
// effect templates, the zombie registry, and zombies standing where a test puts them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyManager.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "toolkit/pool/ObjectPooler.h"
#include "turrets/TurretBuilders.h"

class TurretFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        engine::GameObject* poolGo = world.CreateGameObject("ObjectPooler");
        world.BeginActivationBatch();
        pool = poolGo->AddComponent<ObjectPooler>();
        BuildProjectileTemplates(world, *pool);
        for (engine::GameObject* go : BuildHitParticleTemplates(world, poolGo->transform())) {
            if (auto* p = go->GetComponent<PoolableObject>()) pool->ItemsToPool.emplace_back(p);
        }
        AddPoolTemplates();
        enemies = world.CreateGameObject("EnemyManager")->AddComponent<EnemyManager>();
        world.EndActivationBatch();
        zombieTemplate = BuildZombieTemplate(world, EnemyType::ZombieA);
    }
    void TearDown() override { engine::LayerMask::ResetLayerNames(); }
    // More pool templates, added before the pool reads them.
    virtual void AddPoolTemplates() {}

    // A living zombie standing at the position, registered as alive, with the given health.
    EnemyController* SpawnZombie(const glm::vec3& position, float health = 1000.f) {
        engine::GameObject* go = world.Instantiate(zombieTemplate->gameObject(), position,
                                                   glm::quat(1.f, 0.f, 0.f, 0.f));
        go->SetActive(true);
        auto* zombie = go->GetComponent<EnemyController>();
        zombie->maxHealth = health;
        zombie->currentHealth = health;
        enemies->AddEnemy(zombie);
        engine::Physics::SyncTransforms();
        return zombie;
    }

    engine::World world;
    ObjectPooler* pool = nullptr;
    EnemyManager* enemies = nullptr;
    EnemyController* zombieTemplate = nullptr;
};
