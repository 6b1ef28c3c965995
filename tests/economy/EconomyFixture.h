// A small game world with the economy in it: the pool with the coin flights, the three
// managers built from data like the game's, a main camera and a canvas with a coin counter.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "drones/CoinManager.h"
#include "economy/CurrencyManager.h"
#include "economy/EconomyBuilder.h"
#include "economy/PermaUpgradeManager.h"
#include "economy/UiCurrency.h"
#include "engine/camera/Camera.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

// The fixture passes this same data to the flight templates and to the economy, so the template
// names agree on both sides. Money has no entry, and the test for a missing definition depends on
// that.
inline CurrencyData TestCurrencies() {
    CurrencyData data;
    data.defaultCurrencyType = CurrencyType::Coin;
    data.currencies.push_back(
        {CurrencyType::Coin, "CoinAmount", "CoinFlow", "CoinObject", "CoinParticle"});
    data.currencies.push_back({CurrencyType::Diamond, "DiamondAmount", "DiamondFlow",
                               "DiamondObject", "DiamondParticle"});
    return data;
}

// The world owns the objects behind the raw pointers, so they are valid only until it is reset.
// Prefs, waits and layer names are static state that outlives a world, so SetUp puts them in a
// known state before building anything.
struct EconomyFixture : ::testing::Test {
    std::unique_ptr<engine::World> world;
    engine::Scene* scene = nullptr;
    engine::Canvas* canvas = nullptr;
    ObjectPooler* pooler = nullptr;
    static constexpr int kCoinSensorLayer = 9;

    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        KorvelWait::ResetAll();
        // Set before the world exists, so that the first wait started in it finds a way to create
        // its driver.
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
        engine::LayerMask::ResetLayerNames();
        engine::LayerMask::SetLayerName(kCoinSensorLayer, "CoinSensor");
        world = std::make_unique<engine::World>();
        scene = world->CreateScene("GameScene");
        world->SetActiveScene(scene);

        // Adding the component to a live object would activate the pooler at once, with no
        // templates. The batch holds activation back until they are registered.
        world->BeginActivationBatch();
        pooler = world->CreateGameObject("ObjectPooler", scene)->AddComponent<ObjectPooler>();
        AddCurrencyFlightTemplates(*world, *pooler, TestCurrencies());
        world->EndActivationBatch();

        EconomyData data;
        data.currencies = TestCurrencies();
        BuildEconomy(*world, *scene, data);

        engine::GameObject* cam = world->CreateGameObject("Main Camera", scene);
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0.f, 10.f, -10.f});
        cam->transform()->LookAt(glm::vec3(0.f));
        cam->AddComponent<engine::Camera>();

        engine::GameObject* ui = world->CreateGameObject("Canvas", scene);
        ui->AddComponent<engine::RectTransform>();
        canvas = ui->AddComponent<engine::Canvas>();
    }

    void TearDown() override {
        // The world goes first, while the wait system is still in place for objects that use it as
        // they are destroyed. Clearing the waits afterwards keeps one from running into the next
        // test.
        world.reset();
        KorvelWait::onFirstNeed = nullptr;
        KorvelWait::ResetAll();
        engine::LayerMask::ResetLayerNames();
    }

    UiCurrency* Counter(CurrencyAnimationType animation,
                        CurrencyPanelType panel = CurrencyPanelType::Regular,
                        CurrencyType type = CurrencyType::Coin) {
        CurrencyCounterSettings s;
        s.animationType = animation;
        s.panelType = panel;
        s.currencyType = type;
        // Numbers are shown in full, so tests can compare the text with the exact amount.
        s.abbrivate = false;
        UiCurrency* c = BuildCurrencyCounter(*world, canvas->transform(), s);
        // Top-left corner of the screen, like the HUD's.
        auto* rt = c->GetComponent<engine::RectTransform>();
        // Both anchors sit at the parent's top-left corner and y points up, so (200, -100) means
        // 200 to the right and 100 down.
        rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
        rt->SetAnchoredPosition({200.f, -100.f});
        return c;
    }

    // A thing in the world that earns coins.
    engine::Transform* Sender(const glm::vec3& at = {2.f, 0.f, 3.f}) {
        engine::GameObject* go = world->CreateGameObject("Sender", scene);
        go->transform()->SetPosition(at);
        return go->transform();
    }

    // Steps the world's own clock, so the tests don't wait in real time.
    void Seconds(float s) { world->StepSeconds(s); }
};
