// A small game world for the coin drone: the session in Gameplay, the economy (coins in the
// pool, the coin registry, a PlayerIncome upgrade), the settings, the battle HUD with the
// drone's read-out, a pad with its drone, and a character that can step on and off the pad.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drones/CoinDrone.h"
#include "drones/CoinDroneBase.h"
#include "drones/CoinDroneBuilder.h"
#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "economy/CurrencyFlowObject.h"
#include "economy/CurrencyManager.h"
#include "economy/EconomyBuilder.h"
#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "game/settings/SettingsManager.h"
#include "hud/BattleHudBuilder.h"
#include "hud/UICoinDroneText.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

class CoinDroneTest : public ::testing::Test {
protected:
    static constexpr int kPlayerLayer = 8;
    static constexpr int kCoinSensorLayer = 9;
    // PlayerIncome power 2 at level 1, plus the settings' bonus of 5.
    static constexpr double kCoinValue = 7.0;
    const glm::vec3 kPadAt{0.f, 0.f, 0.f};
    const glm::vec3 kAwayFromPad{0.f, 0.f, -8.f};

    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        engine::Random::InitState(7);
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
        engine::LayerMask::ResetLayerNames();
        engine::LayerMask::SetLayerName(kPlayerLayer, "Player");
        engine::LayerMask::SetLayerName(kCoinSensorLayer, "CoinSensor");
        SaveData::SetCurrentLevel(Level());

        world = std::make_unique<engine::World>();
        scene = world->CreateScene("GameScene");
        world->SetActiveScene(scene);

        world->BeginActivationBatch();
        pooler = world->CreateGameObject("ObjectPooler", scene)->AddComponent<ObjectPooler>();
        CurrencyData currencies;
        currencies.defaultCurrencyType = CurrencyType::Coin;
        currencies.currencies.push_back(
            {CurrencyType::Coin, "CoinAmount", "CoinFlow", "CoinObject", "CoinParticle"});
        AddCurrencyFlightTemplates(*world, *pooler, currencies);
        auto* settings =
            world->CreateGameObject("SettingsManager", scene)->AddComponent<SettingsManager>();
        settings->gameSettings.BonusCoinAmount = 5;
        world->CreateGameObject("GameManager", scene)->AddComponent<GameManager>();
        world->EndActivationBatch();

        EconomyData data;
        data.currencies = currencies;
        auto income = std::make_shared<PermaUpgrade>();
        income->id = "PlayerIncomeLevel";
        income->type = UpgradeType::PlayerIncome;
        income->isUnlockable = false;
        income->upgradeBasePower = 1.0;  // level 1: 2
        income->linearPowerIncrease = 1.0;
        data.upgrades.push_back(income);
        BuildEconomy(*world, *scene, data);

        engine::GameObject* canvas = world->CreateGameObject("Canvas", scene);
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        hud = BuildBattleHud(canvas->transform());

        pad = BuildCoinDronePadAt(*world, nullptr, kPadAt, nullptr);
        drone = pad->coinDrone.get();
        player = MakeCharacter(kAwayFromPad);

        // The session's own start (one frame into the main menu), then play.
        world->StepFrames(2);
        GameManager::SetCurrentState(GameStates::Gameplay);
        world->StepFrames(1);
        if (hud.coinDroneText) hud.coinDroneText->Init();
    }

    void TearDown() override {
        world.reset();
        KorvelWait::onFirstNeed = nullptr;
        KorvelWait::ResetAll();
        engine::LayerMask::ResetLayerNames();
        SaveData::SetCurrentLevel(0);
    }

    // The level the session plays (0 doubles the worth of every coin).
    virtual int Level() const { return 1; }

    // A kinematic body tagged "Character" on the layer "Player".
    engine::GameObject* MakeCharacter(const glm::vec3& at) {
        engine::ActivationBatch batch;
        engine::GameObject* go = world->CreateGameObject("Character", scene);
        go->SetTag("Character");
        go->SetLayer(kPlayerLayer);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1.8f, 0.8f});
        return go;
    }

    // A coin from the pool lying at `at`, listed with the registry, as a dying zombie drops it
    // (without its hop, so it lies still).
    CoinHandler* DropCoin(const glm::vec3& at) {
        CurrencyFlowObject* coin = CurrencyManager::GetCurrencyFlowObject(CurrencyType::Coin);
        EXPECT_NE(coin, nullptr);
        if (!coin) return nullptr;
        coin->rb->SetUseGravity(false);
        coin->transform()->SetPosition(at);
        auto* handler = coin->GetComponent<CoinHandler>();
        CoinManager::Instance()->AddCoin(handler);
        return handler;
    }

    // Still lying on the ground, as far as the registry knows.
    static bool Listed(const CoinHandler* coin) {
        for (const auto& c : CoinManager::Instance()->coins) {
            if (c.get() == coin) return true;
        }
        return false;
    }

    // What a character's pick-up does to a coin.
    static void PickUp(CoinHandler* coin) {
        CoinManager::Instance()->RemoveCoin(coin);
        coin->SetTarget(false);
        coin->Deactivate();
    }

    void StepOnPad() { player->transform()->SetPosition(pad->transform()->position()); }
    void StepOffPad() { player->transform()->SetPosition(kAwayFromPad); }

    // Wakes the drone and waits until it is up and hunting, then leaves the pad.
    void WakeAndLift() {
        StepOnPad();
        world->StepFrames(6);
        StepOffPad();
        world->StepSeconds(0.6f);
    }

    // Steps frames until `done` or `seconds` have passed; true when done.
    template <class Pred>
    bool StepUntil(Pred done, float seconds) {
        const int frames = static_cast<int>(seconds * 60.f) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world->StepFrames(1);
        }
        return done();
    }

    static glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.f, v.z}; }
    float DroneHeight() const { return drone->verticalRoot->position().y; }
    glm::vec3 DroneGround() const { return Flat(drone->transform()->position()); }
    double Coins() const { return CurrencyManager::GetAmount(CurrencyType::Coin); }
    std::string CountdownText() const {
        return hud.coinDroneText ? hud.coinDroneText->droneCountdownText->text() : std::string();
    }
    int HapticsPlayed() {
        return static_cast<int>(world->Service<engine::Haptics>().history().size());
    }

    std::unique_ptr<engine::World> world;
    engine::Scene* scene = nullptr;
    ObjectPooler* pooler = nullptr;
    BattleHudObjects hud;
    CoinDroneBase* pad = nullptr;
    CoinDrone* drone = nullptr;
    engine::GameObject* player = nullptr;
};
