// A base to buy helpers in: the base test world plus the coins, the pool with the boxes and
// payment coins, the controls (so a finger on the screen can pause payments), a base with
// its wall, an arrow factory and two arrow turrets, its two pay areas and the player.
// Prefs survive Rebuild(), which plays the level again in a fresh world.
#pragma once

#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/AmmoFactory.h"
#include "bases/BasesFixture.h"
#include "bases/PayAreaBuilder.h"
#include "characters/CharacterBuilders.h"
#include "characters/CharacterHandler.h"
#include "characters/StackController.h"
#include "characters/input/ControlsBuilder.h"
#include "economy/CurrencyManager.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "toolkit/pool/ObjectPooler.h"
#include "turrets/BaseTurret.h"
#include "turrets/TurretBuilders.h"

class PayAreaTest : public BasesTest {
protected:
    void SetUp() override {
        BasesTest::SetUp();
        engine::Screen::Reset();
    }
    void TearDown() override {
        BasesTest::TearDown();
        engine::Screen::Reset();
    }

    // The base at the origin (wall at z 14) with everything in it; the session starts in
    // MainMenu and enters Gameplay when `gameplay` is set.
    void BuildLevel(bool gameplay = true, float carrierCost = 150.f, float turretCost = 300.f) {
        BuildManagers();
        {
            engine::ActivationBatch batch;
            BuildControlsAndCameras(*world, *world->activeScene());
            auto* currencies =
                world->CreateGameObject("CurrencyManager")->AddComponent<CurrencyManager>();
            currencies->allCurrencies.push_back(
                {CurrencyType::Coin, "CoinAmount", "CoinFlow", "CoinObject", "CoinParticle"});
            pool = BuildStackItemPool(*world);
        }
        base = MakeBase(BaseType::Base1, 0.f);
        {
            engine::ActivationBatch batch;
            factory =
                BuildAmmoFactory(*world, StackType::Arrow, {-6.f, 0.f, 0.f}, base->transform());
            factory->status = AddBuilding(base, {-6.f, 0.f, 0.f});
            for (float x : {-6.f, 6.f}) {
                BaseTurret* t =
                    BuildTurret(*world, TurretKind::Arrow, base->transform(), {x, 0.f, 10.f});
                t->status = AddBuildingStatus(t->gameObject(), engine::Color(0.6f, 0.4f, 0.2f),
                                              {2.4f, 0.3f, 2.4f}, base);
                turrets.push_back(t);
            }
            base->baseTurret = turrets[0];
        }
        carrierArea = BuildCarrierArea(*world, base, factory, kCarrierAreaAt, carrierCost, 1);
        turretArea = BuildTurretArea(*world, base, StackType::Arrow, kTurretAreaAt, turretCost, 1);
        player = BuildPlayerTemplate(*world);
        player->transform()->SetPosition(kPlayerAway);
        world->StepFrames(2);
        if (gameplay) EnterGameplay();
    }

    void EnterGameplay() {
        GameManager::SetCurrentState(GameStates::Gameplay);
        world->StepFrames(1);
    }

    // The same saved state, a new world: the level played again.
    void Rebuild(bool gameplay = true) {
        world.reset();
        KorvelWait::ResetAll();
        world = std::make_unique<engine::World>();
        turrets.clear();
        BuildLevel(gameplay);
    }

    void PlacePlayer(const glm::vec3& at) {
        player->transform()->SetPosition(at);
        player->rigidbody->SetVelocity(glm::vec3(0.f));
    }
    glm::vec3 CarrierAreaPosition() const { return carrierArea->transform()->position(); }
    glm::vec3 TurretAreaPosition() const { return turretArea->transform()->position(); }

    static double Coins() { return CurrencyManager::GetAmount(CurrencyType::Coin); }
    static void SetCoins(double amount) {
        CurrencyManager::CurrencyAdd(amount - Coins(), CurrencyType::Coin);
    }

    // The live carriers in the scene (templates are inactive and not counted).
    std::vector<CharacterHandler*> Helpers(CharacterType type) const {
        std::vector<CharacterHandler*> out;
        for (CharacterHandler* c : world->FindObjectsOfType<CharacterHandler>()) {
            if (c->characterType == type) out.push_back(c);
        }
        return out;
    }

    void Touch(engine::TouchPhase phase, glm::vec2 at = {800.f, 1200.f}) {
        world->Service<engine::Input>().InjectTouch(0, phase, at.x, at.y);
    }

    static inline const glm::vec3 kCarrierAreaAt{-9.f, 0.f, 0.f};
    static inline const glm::vec3 kTurretAreaAt{0.f, 0.f, 5.f};
    static inline const glm::vec3 kPlayerAway{3.f, 0.f, -8.f};

    ObjectPooler* pool = nullptr;
    BaseController* base = nullptr;
    AmmoFactory* factory = nullptr;
    std::vector<BaseTurret*> turrets;
    AICarrierArea* carrierArea = nullptr;
    AITurretArea* turretArea = nullptr;
    CharacterHandler* player = nullptr;
};
