// A small game scene for the characters: controls and cameras, the session, the pool with the
// box and coin templates, upgrades for speed and capacity, and the player.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "characters/CharacterBuilders.h"
#include "characters/CharacterHandler.h"
#include "characters/StackController.h"
#include "characters/input/ControlsBuilder.h"
#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

// Scene and finger helpers shared by the character tests. Each test gets a new fixture and with it
// a new world, but preferences, screen, wait hook and time scale are static and would leak from
// one test into the next, so they are set or reset around each test.
class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps saved keys in memory, so that tests do not read or write real preferences.
        engine::Prefs::UseMemoryBackend();
        engine::Screen::Reset();
        // Set before any scene exists, so that the first wait can create its driver.
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
    }
    void TearDown() override {
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = nullptr;
        engine::Screen::Reset();
        // Put back to normal in case a test left the clock slowed or stopped.
        engine::Time::SetTimeScale(1.f);
    }

    // Builds the scene; the player starts at the origin and the session is in Gameplay.
    void BuildScene(double capacityPower = 4.0, double speedPower = 1.0) {
        world.BeginActivationBatch();
        BuildControlsAndCameras(world, *world.activeScene());
        world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        pool = BuildStackItemPool(world);
        auto* upgrades =
            world.CreateGameObject("PermaUpgradeManager")->AddComponent<PermaUpgradeManager>();
        upgrades->upgrades.push_back(Upgrade(UpgradeType::PlayerSpeed, speedPower));
        upgrades->upgrades.push_back(Upgrade(UpgradeType::PlayerCapacity, capacityPower));
        world.EndActivationBatch();
        // Built after the batch has ended, so the session, pool and upgrades are in place when the
        // player looks for them.
        player = BuildPlayerTemplate(world);
        // The player gets two frames to start up before the session switches to Gameplay, and one
        // more to notice the switch.
        world.StepFrames(2);
        GameManager::SetCurrentState(GameStates::Gameplay);
        world.StepFrames(1);
    }

    static std::shared_ptr<PermaUpgrade> Upgrade(UpgradeType type, double power) {
        auto u = std::make_shared<PermaUpgrade>();
        u->id = std::string("Test") + ToString(type);
        u->type = type;
        u->isUnlockable = false;
        u->upgradeBasePower = power;
        // Without an increase per level the power stays at the given base, so a capacity of 4.9 is
        // exactly what the player reads.
        u->linearPowerIncrease = 0.0;
        return u;
    }

    // Finger events, each followed by one frame.
    void Down(glm::vec2 p) {
        input.InjectTouch(0, engine::TouchPhase::Began, p.x, p.y);
        world.StepFrames(1);
    }
    void Move(glm::vec2 p) {
        input.InjectTouch(0, engine::TouchPhase::Moved, p.x, p.y);
        world.StepFrames(1);
    }
    void Up(glm::vec2 p) {
        input.InjectTouch(0, engine::TouchPhase::Ended, p.x, p.y);
        world.StepFrames(1);
    }

    glm::vec3 Velocity() const { return player->rigidbody->velocity(); }
    glm::vec3 Position() const { return player->transform()->position(); }
    // Valid only after BuildScene, as player is null until then.
    StackController& Pile() const { return *player->stackController; }

    // Declared before input, which is a reference obtained from it; members are initialised in
    // this order.
    engine::World world;
    engine::Input& input = world.Service<engine::Input>();
    ObjectPooler* pool = nullptr;
    CharacterHandler* player = nullptr;
};
