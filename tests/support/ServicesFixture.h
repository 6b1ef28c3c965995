// A small game for the service tests: a permanent scene with the pool, its audio player
// templates and the analytics; a game scene with the session managers and the settings
// services. Global switches (prefs, master volume, remote service, data folder) are reset
// around each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/remote/RemoteConfig.h"
#include "engine/scene/World.h"
#include "engine/ui/UiEventSystem.h"
#include "game/analytics/KorvelAnalytics.h"
#include "game/session/GameManager.h"
#include "game/session/LevelManager.h"
#include "game/session/SessionHooks.h"
#include "game/settings/SettingsBuilder.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        engine::AudioListener::SetVolume(1.f);
        engine::RemoteConfig::Unregister();
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
        previousDataDir = engine::Paths::DataDir();
        dataDir = std::filesystem::temp_directory_path() /
                  ("lastwall-services-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        ASSERT_TRUE(engine::Paths::SetDataDir(dataDir));
    }

    void TearDown() override {
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = nullptr;
        engine::RemoteConfig::Unregister();
        engine::AudioListener::SetVolume(1.f);
        engine::Time::SetTimeScale(1.f);
        engine::Paths::SetDataDir(previousDataDir);
        std::filesystem::remove_all(dataDir);
    }

    // The permanent scene: the pool with the player templates, and the analytics.
    void BuildPermanent() {
        permanent = world.CreateScene("Permanent");
        world.BeginActivationBatch();
        pool = world.CreateGameObject("ObjectPooler", permanent)->AddComponent<ObjectPooler>();
        analytics = BuildPermanentServices(world, *permanent, *pool);
        world.EndActivationBatch();
    }

    // The game scene: level manager (with one template when asked), game manager, services.
    void BuildGame(SettingsSceneData data = {}, bool withLevel = true) {
        if (!permanent) BuildPermanent();
        game = world.CreateScene("GameScene");
        world.BeginActivationBatch();
        engine::GameObject* templates = world.CreateGameObject("Templates", game);
        templates->SetActive(false);
        auto* lm = world.CreateGameObject("LevelManager", game)->AddComponent<LevelManager>();
        if (withLevel) {
            engine::GameObject* level = world.CreateGameObject("Level1", templates->transform());
            lm->allLevels.push_back(level->AddComponent<Level>());
        }
        world.CreateGameObject("GameManager", game)->AddComponent<GameManager>();
        services = BuildAudioAndSettings(world, *game, data);
        world.EndActivationBatch();
    }

    bool Tap(const std::string& name) {
        return world.Service<engine::UiEventSystem>().ClickButtonByName(name);
    }

    engine::World world;
    engine::Scene* permanent = nullptr;
    engine::Scene* game = nullptr;
    ObjectPooler* pool = nullptr;
    KorvelAnalytics* analytics = nullptr;
    SettingsSceneObjects services;
    std::filesystem::path dataDir, previousDataDir;
};
