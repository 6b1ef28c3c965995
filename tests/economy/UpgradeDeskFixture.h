// A base with its two upgrade desks, the desks' panels on a screen canvas, the wave button,
// the input manager, the six upgrades of data/upgrades.json, and bodies to stand on the desks:
// the player's (tag "Character", layer "Player") and a helper's (tag "Character", another
// layer). Fingers go down and up through the engine's input, as a player's would.
#pragma once

#include <string>

#include "EconomyFixture.h"
#include "bases/BaseController.h"
#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "characters/input/InputManager.h"
#include "economy/BaseUpgradeDesk.h"
#include "economy/BaseUpgradePanel.h"
#include "economy/PlayerUpgradeDesk.h"
#include "economy/PlayerUpgradePanel.h"
#include "economy/UpgradeDeskBuilder.h"
#include "economy/UpgradePanelsBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEventSystem.h"
#include "game/ui/ScreensBuilder.h"
#include "hud/UIEnemyWaveHandler.h"

// Pointers here are borrowed from the world that the base fixture keeps, so they are good from the
// end of SetUp until TearDown. Tests move a body with Put, press with the finger helpers and let
// time pass with Seconds.
struct UpgradeDeskTest : EconomyFixture {
    // The number is tied to the name "Player" in SetUp. Both bodies carry the same tag, so the
    // layer is what tells the player from the helper.
    static constexpr int kPlayerLayer = 8;
    static constexpr int kHelperLayer = 3;

    BaseController* base = nullptr;
    UpgradeDesks desks;
    UpgradePanelObjects panels;
    UIEnemyWaveHandler* wave = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* helper = nullptr;

    void SetUp() override {
        EconomyFixture::SetUp();
        // Screen state is static and would carry over between tests, so it is reset both here and
        // in TearDown.
        engine::Screen::Reset();
        engine::LayerMask::SetLayerName(kPlayerLayer, "Player");
        auto loaded = LoadUpgradeData(std::string(LASTWALL_DATA_DIR) + "/upgrades.json");
        // A fatal failure here leaves SetUp at once and the test body is not run, so no test meets
        // half-built panels.
        ASSERT_TRUE(loaded) << loaded.error;
        PermaUpgradeManager::Instance()->upgrades = *loaded.value;

        // Stays in scope to the end of SetUp, so it spans the building of the input manager,
        // panels, base, desks and bodies.
        engine::ActivationBatch batch;
        world->CreateGameObject("InputManager", scene)->AddComponent<InputManager>();
        wave = BuildWave();

        ScreenObjects screens;
        screens.canvas = canvas->gameObject();
        engine::GameObject* area = world->CreateGameObject("UpgradesArea", canvas->transform());
        // The area needs a size of its own before the panels are built, since the menu's upgrade
        // list is laid out inside it.
        area->AddComponent<engine::RectTransform>()->SetSizeDelta({1000.f, 320.f});
        screens.upgradesArea = area;
        panels = BuildUpgradePanels(screens);

        BaseSettings s;
        s.baseType = BaseType::Base2;
        s.position = {0.f, 0.f, 30.f};
        base = BuildBaseTemplate(nullptr, s);
        // Needs the finished base: the desks stand on its upgrade points and join its list of
        // buildings.
        desks = BuildUpgradeDesksFor(*world, base);
        // The player starts on the base's own position, the spot Yard returns, and the helper 5
        // units away, so neither begins on a desk.
        player = Body("Player", kPlayerLayer, {0.f, 0.f, 30.f});
        helper = Body("Helper", kHelperLayer, {0.f, 0.f, 25.f});
    }

    void TearDown() override {
        engine::Screen::Reset();
        EconomyFixture::TearDown();
    }

    // The wave button, shown, as the battle read-out has it.
    UIEnemyWaveHandler* BuildWave() {
        engine::GameObject* root = world->CreateGameObject("WaveHud", canvas->transform());
        root->AddComponent<engine::RectTransform>();
        auto* handler = root->AddComponent<UIEnemyWaveHandler>();
        engine::GameObject* button =
            world->CreateGameObject(UIEnemyWaveHandler::WaveButtonName, root->transform());
        auto* rt = button->AddComponent<engine::RectTransform>();
        rt->SetAnchors({1.f, 0.f}, {1.f, 0.f});
        rt->SetSizeDelta({260.f, 120.f});
        button->AddComponent<engine::Image>();
        handler->startButton = button->AddComponent<engine::Button>();
        handler->buttonVisual = rt;
        handler->buttonCg = button->AddComponent<engine::CanvasGroup>();
        return handler;
    }

    // Makes a kinematic body with a box, placed by setting its position instead of by forces. The
    // collider is what lets the desks notice it.
    engine::GameObject* Body(const char* name, int layer, const glm::vec3& at) {
        engine::ActivationBatch batch;
        engine::GameObject* go = world->CreateGameObject(name, scene);
        go->SetTag("Character");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1.8f, 0.8f});
        return go;
    }

    glm::vec3 PlayerDeskSpot() const { return desks.playerDesk->transform()->position(); }
    glm::vec3 BaseDeskSpot() const { return desks.baseDesk->transform()->position(); }
    glm::vec3 Yard() const { return base->transform()->position(); }

    // Moves a body and lets a few physics steps see it there.
    void Put(engine::GameObject* body, const glm::vec3& at, int frames = 3) {
        body->transform()->SetPosition(at);
        world->StepFrames(frames);
    }

    // Touch 0 stays down until FingerUp, through as many frames as the test steps in between.
    void FingerDown() {
        world->Service<engine::Input>().InjectTouch(0, engine::TouchPhase::Began, 300.f, 300.f);
        world->StepFrames(2);
    }
    // Only queues the lift and steps nothing, so the caller must step frames before expecting a
    // desk to react.
    void FingerUp() {
        world->Service<engine::Input>().InjectTouch(0, engine::TouchPhase::Ended, 300.f, 300.f);
    }

    // Reaches the amount by adding the difference, so listeners hear an ordinary balance change:
    // going from 100 to 30 adds -70.
    void SetCoins(double amount) {
        CurrencyManager::CurrencyAdd(amount - CurrencyManager::GetAmount(CurrencyType::Coin),
                                     CurrencyType::Coin);
    }
    static double Coins() { return CurrencyManager::GetAmount(CurrencyType::Coin); }

    bool PlayerPanelShown() const { return panels.playerPanel->IsShown(); }
    bool BasePanelShown() const { return panels.basePanel->IsShown(); }
    bool WaveButtonShown() const { return wave->startButton->gameObject()->activeSelf(); }

    // Player standing on the player desk with the finger lifted, the panel fully popped in.
    void OpenPlayerPanel() {
        Put(player, PlayerDeskSpot());
        Seconds(0.4f);
        ASSERT_TRUE(PlayerPanelShown());
    }
    void OpenBasePanel() {
        Put(player, BaseDeskSpot());
        Seconds(0.4f);
        ASSERT_TRUE(BasePanelShown());
    }

    // True when the click went through; false for a disabled button, which tests use to show that
    // a purchase is refused.
    static bool Click(const char* name) {
        return engine::UiEventSystem::Instance()->ClickButtonByName(name);
    }
    // Gives null both when no object has the name and when the object carries no label.
    engine::Label* LabelNamed(const char* name) const {
        engine::GameObject* go = world->Find(name);
        return go ? go->GetComponent<engine::Label>() : nullptr;
    }
    engine::Button* ButtonNamed(const char* name) const {
        engine::GameObject* go = world->Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
};
