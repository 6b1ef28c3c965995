// A small game scene for the tutorial tests: the session, the wave button on a screen canvas,
// the tutorial's arrow and interface as the game builds them, a base with its tutorial points,
// and a script whose view of the rest of the game (battle, wall, prices, drag) the test sets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bases/BaseController.h"
#include "bases/BaseManager.h"
#include "bases/BasesBuilder.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "game/text/GameTexts.h"
#include "hud/UIEnemyWaveHandler.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"
#include "tutorial/TutorialBuilder.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialUI.h"

// The script with the game around it played by the test.
class ScriptedTutorial : public TutorialManager {
public:
    // Stays null until AddScript assigns it, so a script created any other way has no base to ask
    // for arrow points or for its destroyed and last-base state.
    engine::Ref<BaseController> base;
    // The defaults describe a calm scene: no battle, player on foot, wall whole, drone asleep and
    // nothing affordable. Steps that wait for a price therefore hold until the test raises their
    // flag.
    bool battle = false;
    bool mounted = false;
    bool wallDamaged = false;
    bool droneAwake = false;
    bool carrierAffordable = false;
    bool turretHelperAffordable = false;
    bool baseUpgradeAffordable = false;
    bool playerUpgradeAffordable = false;
    // A squared length, so 4 here stands for a drag of 2 cm.
    float dragCmSquared = 0.f;

    // These overrides read the fields at the moment of the call. A test can change a field between
    // two frames and the script meets the new value the next time it asks, with no event to raise.
    BaseController* currentBase() const override { return base.get(); }
    bool isInBattle() const override { return battle; }
    // Inverted: the test sets mounted, while the script asks whether the player is off the turret.
    bool isDismounted() const override { return !mounted; }
    bool IsWallDamaged() const override { return wallDamaged; }
    bool IsCoinDroneAwake() const override { return droneAwake; }
    bool CanAffordAICarrier() const override { return carrierAffordable; }
    bool CanAffordAITurret() const override { return turretHelperAffordable; }
    bool CanAffordAnyBaseUpgrade() const override { return baseUpgradeAffordable; }
    bool CanAffordAnyPlayerUpgrade() const override { return playerUpgradeAffordable; }
    float DragTotalCmSquared() const override { return dragCmSquared; }
};

class TutorialTest : public ::testing::Test {
protected:
    // Some table tests call TearDown and SetUp themselves between rows, so this has to build a
    // complete scene again each time and not only once per test.
    void SetUp() override {
        // Comes first, so that whatever the scene or the test saves or loads afterwards goes
        // through the memory backend.
        engine::Prefs::UseMemoryBackend();
        // Installed before the world exists, so the wait driver can be created as soon as
        // something in the scene first needs it.
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
        world = std::make_unique<engine::World>();
        scene = world->CreateScene("GameScene");
        world->SetActiveScene(scene);
        world->CreateGameObject("GameManager")->AddComponent<GameManager>();
        BuildBaseManager(nullptr, BaseType::Base1);
        {
            // The batch spans the canvas, the HUD area and the wave button, so their fields are
            // wired before it closes.
            engine::ActivationBatch batch;
            engine::GameObject* canvasGo = world->CreateGameObject("ScreenCanvas");
            canvasGo->AddComponent<engine::Canvas>();
            canvasGo->AddComponent<engine::RectTransform>();
            hud = world->CreateGameObject("HudArea", canvasGo->transform());
            auto* hudRt = hud->AddComponent<engine::RectTransform>();
            // Anchors on opposite corners with a zero size delta make the area fill its parent, so
            // positions below it relate to the whole canvas.
            hudRt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
            hudRt->SetSizeDelta({0.f, 0.f});
            BuildWaveButton();
        }
        // Runs after the batch has closed, because it receives the finished HUD area as the parent
        // for the tutorial interface.
        guides = BuildTutorialGuides(*world, *scene, hud->transform(), nullptr);
        BaseSettings settings;
        base = BuildBaseTemplate(nullptr, settings);
    }

    void TearDown() override {
        // The world goes first, while the wait system still stands. Pending waits are then reset,
        // and the hook is cleared last so that nothing creates a driver between tests.
        world.reset();
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = nullptr;
    }

    // Needs world and hud to be set already, which is why SetUp calls it after creating the HUD
    // area.
    void BuildWaveButton() {
        engine::GameObject* root = world->CreateGameObject("WaveHud", hud->transform());
        auto* rootRt = root->AddComponent<engine::RectTransform>();
        rootRt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rootRt->SetSizeDelta({0.f, 0.f});
        wave = root->AddComponent<UIEnemyWaveHandler>();
        // Named by the handler's own constant, because a test later clicks the button by that
        // name.
        engine::GameObject* button =
            world->CreateGameObject(UIEnemyWaveHandler::WaveButtonName, root->transform());
        auto* rt = button->AddComponent<engine::RectTransform>();
        // Both anchors are the same point, so the size delta is the full size, 260 by 120, and
        // does not stretch with the canvas.
        rt->SetAnchors({1.f, 0.f}, {1.f, 0.f});
        rt->SetSizeDelta({260.f, 120.f});
        rt->SetAnchoredPosition({-150.f, 420.f});
        button->AddComponent<engine::Image>();
        wave->startButton = button->AddComponent<engine::Button>();
        wave->buttonVisual = rt;
        wave->buttonCg = button->AddComponent<engine::CanvasGroup>();
        engine::GameObject* index = world->CreateGameObject("WaveIndex", root->transform());
        index->AddComponent<engine::RectTransform>();
        wave->waveIndexText = index->AddComponent<engine::Label>();
        index->SetActive(false);
        engine::GameObject* banner = world->CreateGameObject("WaveCleared", root->transform());
        banner->AddComponent<engine::RectTransform>();
        wave->waveClearedTextVisual = banner->transform();
        banner->SetActive(false);
    }

    // The script, started with whatever progress the test saved.
    ScriptedTutorial* AddScript() {
        // The batch lasts until the return, so the pointer and base are assigned before it closes.
        // Save progress before calling this.
        engine::ActivationBatch batch;
        script = world->CreateGameObject("TutorialManager")->AddComponent<ScriptedTutorial>();
        script->pointer = guides.pointer;
        script->base = base;
        return script;
    }

    // The session reaches the main menu, then play starts; the script waits 1 s more.
    void Play() {
        world->StepFrames(3);
        GameManager::SetCurrentState(GameStates::Gameplay);
    }
    // Adding one half rounds to the nearest frame at 60 per second: 0.15 s gives 9 frames, 0.9 s
    // gives 54. Meant for times of zero or more.
    void Seconds(float s) { world->StepFrames(static_cast<int>(s * 60.f + 0.5f)); }
    void Frames(int n) { world->StepFrames(n); }

    // What the player sees, once the pop-in is over.
    std::string ShownText() const {
        const TutorialUI* ui = guides.ui;
        // Tests the flag first, because the label keeps its old text after hiding and would
        // otherwise look as if it were still shown.
        if (!ui->isVisible) return "<hidden>";
        return ui->CurrentText();
    }
    // The text a prompt key shows in the language in use ("<hidden>" stays as it is).
    static std::string Prompt(std::string_view key) {
        return key == "<hidden>" ? std::string(key) : GameTexts::Get(key);
    }
    engine::Transform* PointerTarget() const { return guides.pointer->targetPoint.get(); }
    // The wave button takes taps and is drawn at full strength.
    bool WaveButtonFree() const {
        return wave->startButton->IsInteractable() && wave->buttonCg->alpha() > 0.99f;
    }
    // Not the opposite of WaveButtonFree: a button at alpha 0.6 is neither free nor greyed. Tests
    // that care about both states check both.
    bool WaveButtonGreyed() const {
        return !wave->startButton->IsInteractable() &&
               std::abs(wave->buttonCg->alpha() - 0.3f) < 1e-4f;
    }
    static TutorialStates Saved() { return TutorialManager::CurrentState(); }
    static void Save(TutorialStates s) { TutorialManager::SetCurrentState(s); }

    // Owns the scene objects. The raw pointers below refer into it and dangle after TearDown;
    // SetUp renews them, except script, which only AddScript sets.
    std::unique_ptr<engine::World> world;
    engine::Scene* scene = nullptr;
    engine::GameObject* hud = nullptr;
    UIEnemyWaveHandler* wave = nullptr;
    TutorialObjects guides;
    BaseController* base = nullptr;
    ScriptedTutorial* script = nullptr;
};
