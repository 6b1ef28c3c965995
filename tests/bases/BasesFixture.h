// A small level for the base tests: the session, the registries (bases, walls, zombies), the
// WallHealth upgrade, the wall health bar, and helpers that build bases with their walls and
// buildings through the content builders.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "bases/BaseController.h"
#include "bases/BaseManager.h"
#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "bases/WallController.h"
#include "bases/WallManager.h"
#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "hud/BattleHudBuilder.h"
#include "hud/UIBaseWallHealth.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

class BasesTest : public ::testing::Test {
protected:
    static constexpr int kPlayerLayer = 8;
    static constexpr int kEnemyLayer = 9;

    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        engine::Random::InitState(11);
        engine::LayerMask::ResetLayerNames();
        engine::LayerMask::SetLayerName(kPlayerLayer, "Player");
        engine::LayerMask::SetLayerName(kEnemyLayer, "Enemy");
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
        // Past the tutorial unless a test says otherwise: walls can fall.
        KorvelPrefs::SetBool("IsTutorialFinished", true);
        world = std::make_unique<engine::World>();
    }

    void TearDown() override {
        world.reset();
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = nullptr;
        engine::LayerMask::ResetLayerNames();
    }

    // The managers every level has; call after setting the saved state a test needs.
    void BuildManagers(BaseType startBase = BaseType::Base1) {
        engine::ActivationBatch batch;
        world->CreateGameObject("GameManager")->AddComponent<GameManager>();
        enemies = world->CreateGameObject("EnemyManager")->AddComponent<EnemyManager>();
        bases = BuildBaseManager(nullptr, startBase);
        walls = BuildWallManager(nullptr);
        upgrades =
            world->CreateGameObject("PermaUpgradeManager")->AddComponent<PermaUpgradeManager>();
        wallUpgrade = std::make_shared<PermaUpgrade>();
        wallUpgrade->id = "WallHealthLevel";
        wallUpgrade->type = UpgradeType::WallHealth;
        wallUpgrade->isUnlockable = false;
        wallUpgrade->upgradeBasePower = 80.0;  // level 1: 100, level 2: 120
        wallUpgrade->linearPowerIncrease = 20.0;
        upgrades->upgrades.push_back(wallUpgrade);
        engine::GameObject* canvas = world->CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        hud = BuildBattleHud(canvas->transform());
    }

    // A base at z with its wall 14 m in front of its centre.
    BaseController* MakeBase(BaseType type, float z, bool isLast = false) {
        BaseSettings s;
        s.baseType = type;
        s.isLastBase = isLast;
        s.position = {0.f, 0.f, z};
        BaseController* base = BuildBaseTemplate(nullptr, s);
        WallSettings w;
        w.baseType = type;
        BuildWallTemplate(nullptr, w, base);
        return base;
    }

    BuildingStatus* AddBuilding(BaseController* base, const glm::vec3& localPosition) {
        engine::GameObject* go = world->CreateGameObject("Building", base->transform());
        go->transform()->SetLocalPosition(localPosition);
        return AddBuildingStatus(go, engine::Color(0.2f, 0.4f, 0.9f), {2.f, 2.f, 2.f}, base);
    }

    // A kinematic body tagged "Character" on the layer "Player", where the repair spot is.
    engine::GameObject* MakePlayerAt(const glm::vec3& position) {
        engine::ActivationBatch batch;
        engine::GameObject* go = world->CreateGameObject("Player");
        go->SetTag("Character");
        go->SetLayer(kPlayerLayer);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1.8f, 0.8f});
        return go;
    }

    static glm::vec3 RepairSpotOf(const WallController* wall) {
        return wall->transform()->Find("WallRepairSpot")->position();
    }

    std::unique_ptr<engine::World> world;
    EnemyManager* enemies = nullptr;
    BaseManager* bases = nullptr;
    WallManager* walls = nullptr;
    PermaUpgradeManager* upgrades = nullptr;
    std::shared_ptr<PermaUpgrade> wallUpgrade;
    BattleHudObjects hud;
};
