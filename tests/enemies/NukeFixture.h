// A small battle world for the nuclear strike: controls and cameras, the session, the enemy
// registry, the pool (hit effects, currency flights, payment coins), the coin balance, the
// wave button, the player, and one nuke pad at the origin with its target 30 m ahead.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/CharacterBuilders.h"
#include "characters/CharacterHandler.h"
#include "characters/input/ControlsBuilder.h"
#include "economy/CurrencyManager.h"
#include "economy/EconomyBuilder.h"
#include "economy/EconomyData.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyManager.h"
#include "enemies/NukeBaseController.h"
#include "enemies/NukeBuilder.h"
#include "enemies/NukeWarhead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraManager.h"
#include "game/session/GameManager.h"
#include "hud/UIEnemyWaveHandler.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

// SetUp leaves only an empty scene; a test calls Build itself, so it can first write a saved
// payment with Prefs for the pad to start from. Tests that loop over cases call TearDown, SetUp
// and Build again for each one, so those three have to work as a repeatable round within one
// fixture object.
class NukeTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        engine::Screen::Reset();
        // A fixed seed makes each run draw the same random sequence.
        engine::Random::InitState(11);
        engine::LayerMask::ResetLayerNames();
        engine::LayerMask::SetLayerName(8, "Player");
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
        // The sink captures `this`, so TearDown has to remove it before the fixture goes away.
        // "girdi" is matched as the whole text, and entries at a level other than Info are counted
        // apart, so a test can also prove that none were logged there.
        logSink = engine::AddLogSink([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
            if (e.text == "girdi")
                ++(e.level == engine::LogLevel::Info ? girdiCount : girdiAtOtherLevels);
        });
        world = std::make_unique<engine::World>();
        scene = world->CreateScene("GameScene");
        world->SetActiveScene(scene);
    }
    void TearDown() override {
        // The world goes first, while the sink still listens and the wait hook is still set; only
        // then are the shared engine settings put back for the next test.
        world.reset();
        engine::RemoveLogSink(logSink);
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = nullptr;
        engine::LayerMask::ResetLayerNames();
        engine::Screen::Reset();
    }

    // Everything but the pad; then the pad (unless `withPad` is false) and play.
    void Build(bool withPad = true) {
        // The batch stays open while objects that refer to each other are put together: the
        // pooler, for one, is added before its item list is filled.
        world->BeginActivationBatch();
        BuildControlsAndCameras(*world, *scene);
        gameManager = world->CreateGameObject("GameManager")->AddComponent<GameManager>();
        manager = world->CreateGameObject("EnemyManager")->AddComponent<EnemyManager>();
        auto* poolGo = world->CreateGameObject("Pool");
        pooler = poolGo->AddComponent<ObjectPooler>();
        for (engine::GameObject* tpl : BuildHitParticleTemplates(*world, poolGo->transform())) {
            pooler->ItemsToPool.emplace_back(tpl->GetComponent<PoolableObject>());
        }
        // Coin is the only currency. The same data goes to the flight templates and to the
        // economy, so both work from the same pool names.
        EconomyData economy;
        economy.currencies.defaultCurrencyType = CurrencyType::Coin;
        economy.currencies.currencies.push_back(
            {CurrencyType::Coin, "CoinAmount", "CoinFlow", "CoinObject", "CoinParticle"});
        AddCurrencyFlightTemplates(*world, *pooler, economy.currencies);
        BuildStackItemPool(*world, pooler);
        BuildEconomy(*world, *scene, economy);
        BuildWaveButton();
        world->EndActivationBatch();
        player = BuildPlayerTemplate(*world);
        // The player is moved away before the pad exists, so play doesn't begin with a payment.
        player->transform()->SetPosition(kOffPad);
        gameManager->Player = player;
        // With `withPad` false, `pad` stays null; such tests keep the pointers AddPad returns and
        // pass them to Text.
        if (withPad) pad = AddPad({0.f, 0.f, 0.f});
        // Three frames run before the state becomes Gameplay and one after it, so a test begins
        // with a frame of play already done.
        world->StepFrames(3);
        GameManager::SetCurrentState(GameStates::Gameplay);
        world->StepFrames(1);
    }

    // The target follows the pad: a pad at (40, 0, 0) aims at (40, 0.5, 30). The result isn't
    // stored in `pad`, so a test can add several; a null `base` makes a pad tied to no base.
    NukeBaseController* AddPad(const glm::vec3& at, BaseController* base = nullptr) {
        NukePadSettings s;
        s.padPosition = at;
        s.targetPosition = at + glm::vec3(0.f, 0.5f, 30.f);
        s.base = base;
        return BuildNukePadAt(*world, nullptr, s);
    }

    // Runs inside Build's activation batch, so the handler's references are all set before the
    // batch ends. The index label and the cleared banner start hidden.
    void BuildWaveButton() {
        auto* root = world->CreateGameObject("WaveHud");
        auto* ui = root->AddComponent<UIEnemyWaveHandler>();
        auto* button =
            world->CreateGameObject(UIEnemyWaveHandler::WaveButtonName, root->transform());
        ui->startButton = button->AddComponent<engine::Button>();
        ui->buttonVisual = button->AddComponent<engine::RectTransform>();
        ui->buttonCg = button->AddComponent<engine::CanvasGroup>();
        auto* label = world->CreateGameObject("WaveIndex", root->transform());
        ui->waveIndexText = label->AddComponent<engine::Label>();
        label->SetActive(false);
        auto* banner = world->CreateGameObject("WaveCleared", root->transform());
        ui->waveClearedTextVisual = banner->transform();
        banner->SetActive(false);
    }

    // A nest 60 m ahead with a few spawn points and every zombie kind.
    EnemyForest* MakeNest() {
        EnemyForest* f = BuildEnemyForest(*world, {0.f, 0.f, 60.f}, 6);
        EnemyWave table;
        Wave w;
        // One ZombieA is the whole level wave.
        w.WaveSpawnDataList.push_back(WaveData{{{EnemyType::ZombieA, 1}}});
        table.Waves.push_back(w);
        f->SetLevelWave(table);
        world->StepFrames(1);
        return f;
    }

    // Moves the player; the pad notices at the next physics step.
    void PlacePlayer(const glm::vec3& at) { player->transform()->SetPosition(at); }
    // About 14 m from the pad at the origin.
    static constexpr glm::vec3 kOffPad{10.f, 0.f, 10.f};
    static void SetCoins(double coins) {
        // Adds the difference to the present balance: with 100 coins held, SetCoins(0) adds -100.
        CurrencyManager::CurrencyAdd(coins - CurrencyManager::GetAmount(CurrencyType::Coin),
                                     CurrencyType::Coin);
    }
    static double Coins() { return CurrencyManager::GetAmount(CurrencyType::Coin); }
    // The -1 default tells "never saved" from a saved 0, which is what a completed level leaves.
    static float Saved() { return engine::Prefs::GetFloat("NukePaidAmount", -1.f); }
    std::string Text(const NukeBaseController* p = nullptr) const {
        // Without an argument this reads `pad`, so Build must have made one.
        return (p ? p : pad)->remainingCoinText->text();
    }
    void Touch(engine::TouchPhase phase) {
        // The finger index and position are fixed, so an Ended touch lifts the same finger that
        // Began put down. Tests step the world afterwards for the input to be read.
        world->Service<engine::Input>().InjectTouch(0, phase, 100.f, 300.f);
    }
    int AliveCount() const {
        int n = 0;
        // Empty entries in the list are skipped. The state isn't looked at, so a dying zombie
        // counts for as long as its entry remains.
        for (const auto& e : manager->aliveEnemies) n += e ? 1 : 0;
        return n;
    }
    // Steps one frame at a time, up to `seconds`, until `done` holds; false if it never did.
    template <class Pred>
    bool StepUntil(float seconds, Pred done) {
        // Counts 60 frames to the second and drops any fraction: 1 s gives 60 steps. The condition
        // is tested before each step, so one that already holds costs no frame.
        const int frames = static_cast<int>(seconds * 60.f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world->StepFrames(1);
        }
        // The last step of the loop hasn't been tested yet, so it is checked here.
        return done();
    }

    std::unique_ptr<engine::World> world;
    // The pointers from here to `pad` refer to objects in `world`; after TearDown they are stale
    // until SetUp and Build fill them again.
    engine::Scene* scene = nullptr;
    GameManager* gameManager = nullptr;
    EnemyManager* manager = nullptr;
    ObjectPooler* pooler = nullptr;
    CharacterHandler* player = nullptr;
    NukeBaseController* pad = nullptr;
    std::vector<std::string> errors;
    int girdiCount = 0;  // at the info level
    int girdiAtOtherLevels = 0;
    int logSink = -1;
};
