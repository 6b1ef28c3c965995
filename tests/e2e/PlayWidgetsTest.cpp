// The widgets that accompany play, end to end through the headless runner: the pile's bar
// and "FULL" over the player, "+N" over a fed turret, the battle's bar and the praise banner
// of a cleared wave, the level label and the press feedback of the buttons.
#include <gtest/gtest.h>

#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/BaseManager.h"
#include "bases/WallController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "content/PlayFeedback.h"
#include "economy/CurrencyFlowParticle.h"
#include "economy/CurrencyManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/visual/ParticleSystem.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"
#include "hud/KorvelFloatingText.h"
#include "hud/PerfectText.h"
#include "hud/UiLevelUpdater.h"
#include "hud/UiStackBar.h"
#include "hud/UiWarBar.h"
#include "turrets/BaseTurret.h"

namespace {

struct PlayWidgetsE2E : e2e::Fixture {};

// The texts of the floating texts up now.
std::vector<std::string> FloatingTexts(engine::World& world) {
    std::vector<std::string> out;
    for (KorvelFloatingText* t : world.FindObjectsOfType<KorvelFloatingText>()) {
        if (t->text) out.push_back(t->text->text());
    }
    return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// The player fills a pile at the arrow factory and takes it to the arrow turret: the bar over
// the head counts the pile against the capacity while it holds anything, "FULL" pops up when
// the pile is full, the turret shows "+N" for the shots handed over, and the bar fades once
// the pile is gone.
TEST_F(PlayWidgetsE2E, ThePilesBarCountsTheBoxesAndTheTextsTellFullAndHandedOver) {
    enum class Step { WaitForPlay, ToFactory, Filling, ToTurret, Handing, Done };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    engine::Ref<BaseTurret> turret;
    std::string barTextAtTwo, barTextFull;
    float alphaWhileCarrying = 0.f, alphaAfter = 1.f, alphaBefore = 1.f;
    bool fullShown = false, plusShown = false;
    int handedOver = 0, ammoBefore = 0;
    double emptyAt = -1;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        BaseController* b1 = e2e::Base1();
        CharacterHandler* player = e2e::Player();
        auto* bar = world.FindObjectOfType<UiStackBar>();
        if (!b1 || !player || !bar) return true;
        const float alpha = bar->canvasGroup ? bar->canvasGroup->alpha() : -1.f;
        const std::string barText = bar->stackText ? bar->stackText->text() : "";
        const int pile = player->GetStackCount();
        const std::vector<std::string> texts = FloatingTexts(world);
        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                alphaBefore = alpha;
                if (AmmoFactory* f = e2e::FactoryOf(*b1, StackType::Arrow)) {
                    pilot = CharacterPilot::Attach(world, player);
                    pilot->WalkTo(f->CarrierAIStopPoint->position());
                    turret = e2e::ArrowTurretOf(*b1);
                    step = Step::ToFactory;
                }
                break;
            case Step::ToFactory:
                if (pilot->HasArrived()) {
                    pilot->Stop();
                    step = Step::Filling;
                }
                break;
            case Step::Filling:
                if (pile == 2) barTextAtTwo = barText;
                alphaWhileCarrying = std::max(alphaWhileCarrying, alpha);
                fullShown =
                    fullShown || Has(texts, GameTexts::Get(content::PlayFeedback::FullText));
                if (pile >= player->stackLimit() && fullShown) {
                    barTextFull = barText;
                    ammoBefore = turret ? turret->AmmoCount : 0;
                    pilot->WalkTo(turret->transform()->position());
                    step = Step::ToTurret;
                }
                break;
            case Step::ToTurret:
            case Step::Handing:
                if (turret && turret->AmmoCount > ammoBefore) {
                    handedOver = turret->AmmoCount - ammoBefore;
                    plusShown = plusShown || Has(texts, "+" + std::to_string(handedOver));
                }
                if (pile == 0 && emptyAt < 0) {
                    emptyAt = e2e::Now();
                    pilot->Stop();
                    step = Step::Handing;
                }
                if (emptyAt > 0 && e2e::Now() > emptyAt + 1.0) {
                    alphaAfter = alpha;
                    step = Step::Done;
                }
                break;
            case Step::Done:
                return false;
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(OptionsPastTutorial(40.0, e2e::kTapStart), hooks, out, err), 0)
        << err.str();
    ASSERT_EQ(step, Step::Done) << "the pile never reached the turret; step "
                                << static_cast<int>(step);
    EXPECT_FLOAT_EQ(alphaBefore, 0.f) << "the bar shows over an empty back";
    EXPECT_FLOAT_EQ(alphaWhileCarrying, 1.f);
    EXPECT_EQ(barTextAtTwo, "2/5");
    EXPECT_EQ(barTextFull, "5/5");
    EXPECT_TRUE(fullShown) << "no FULL when the pile filled";
    EXPECT_GT(handedOver, 0);
    EXPECT_TRUE(plusShown) << "no +" << handedOver << " over the turret";
    EXPECT_FLOAT_EQ(alphaAfter, 0.f) << "the bar stayed after the pile was handed over";
}

// A wave called and beaten: the battle's bar comes up empty against the wave's count, counts
// the zombies down, and goes once the wave is over; the praise banner plays then. When the
// wall falls instead and the fall kills the field, no praise.
TEST_F(PlayWidgetsE2E, TheBattlesBarCountsAWaveAndACleanWinIsPraised) {
    for (bool wallFalls : {false, true}) {
        std::string firstText, lastText, praise;
        float alphaInWave = 0.f, alphaLater = 1.f;
        double clearedAt = -1;
        bool praised = false;
        app::RunnerHooks hooks = app::GameHooks();
        hooks.afterFrame = [&](engine::World& world) {
            auto* bar = world.FindObjectOfType<UiWarBar>();
            BaseController* b1 = e2e::Base1();
            if (!bar || !b1 || GameManager::CurrentState() != GameStates::Gameplay) return true;
            const std::string text = bar->stackText ? bar->stackText->text() : "";
            const float alpha = bar->canvasGroup ? bar->canvasGroup->alpha() : -1.f;
            if (PerfectText* p = PerfectText::Instance();
                p && p->banner && p->banner->activeSelf()) {
                praised = true;
                if (p->text) praise = p->text->text();
            }
            EnemyForest* forest =
                BaseManager::HasInstance() ? BaseManager::Instance()->GetEnemyForest() : nullptr;
            const int waveLeft = forest ? forest->totalWaveEnemyCount : 0;
            if (waveLeft > 0 && clearedAt < 0) {
                if (firstText.empty()) firstText = text;
                alphaInWave = std::max(alphaInWave, alpha);
                lastText = text;
                if (wallFalls) {
                    if (b1->Wall()) b1->Wall()->TakeDamage(1e9f);
                } else {
                    // The turrets' work, one zombie a frame.
                    EnemyController* z = e2e::NearestZombie(glm::vec3(0.f));
                    if (z && z->CurrentState() != EnemyController::States::Die) z->GetHit(1e9f);
                }
            }
            if (!firstText.empty() && waveLeft == 0 && clearedAt < 0) clearedAt = e2e::Now();
            if (clearedAt > 0 && text != lastText && !text.empty()) lastText = text;
            if (clearedAt > 0 && e2e::Now() > clearedAt + 3.0) {
                alphaLater = alpha;
                return false;
            }
            return true;
        };
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadless(OptionsPastTutorial(40.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                                {"at": 5.5, "tap": "WaveButton"}])"),
                                   hooks, out, err),
                  0)
            << err.str();
        SCOPED_TRACE(wallFalls ? "the wall falls" : "the wave is beaten");
        ASSERT_GT(clearedAt, 0.0) << "the wave never ended";
        EXPECT_FLOAT_EQ(alphaInWave, 1.f) << "no battle bar during the wave";
        ASSERT_FALSE(firstText.empty());
        EXPECT_EQ(firstText.substr(0, 2), "0/") << firstText;
        const std::string total = firstText.substr(2);
        if (!wallFalls) {
            EXPECT_EQ(lastText, total + "/" + total);
        }
        EXPECT_FLOAT_EQ(alphaLater, 0.f) << "the battle bar stayed after the wave";
        EXPECT_EQ(praised, !wallFalls) << "praise: " << praise;
        if (!wallFalls) {
            const std::vector<std::string> words = {
                GameTexts::Get("praise.perfect"), GameTexts::Get("praise.great"),
                GameTexts::Get("praise.awesome"), GameTexts::Get("praise.amazing")};
            EXPECT_TRUE(Has(words, praise)) << praise;
        }
    }
}

// The main menu names the level about to be played, counted from 1; a button shrinks under
// the finger and comes back when it lifts.
TEST_F(PlayWidgetsE2E, TheMenuNamesTheLevelAndButtonsGiveUnderTheFinger) {
    for (int level : {0, 2}) {
        std::string label;
        float heldScale = 0.f, releasedScale = 0.f;
        app::RunnerHooks hooks = app::GameHooks();
        hooks.afterFrame = [&](engine::World& world) {
            const double t = e2e::Now();
            if (auto* l = world.FindObjectOfType<UiLevelUpdater>(); l && l->levelText) {
                label = l->levelText->text();
            }
            engine::GameObject* start = world.Find("StartButton");
            if (start && t > 5.9 && t < 6.0) heldScale = start->transform()->localScale().x;
            if (start && t > 4.0 && t < 4.1) releasedScale = start->transform()->localScale().x;
            return t < 6.05;
        };
        // A touch on the field first, then the thumb on PLAY, held.
        app::RunOptions o = OptionsPastTutorial(6.5, R"([
            {"at": 5.4, "touch": "down", "x": 540, "y": 900, "finger": 0},
            {"at": 5.5, "touch": "up", "x": 540, "y": 900, "finger": 0},
            {"at": 5.7, "touch": "down", "x": 540, "y": 270, "finger": 0}])");
        o.prefs.push_back({"CurrentLevel", std::to_string(level)});
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
        EXPECT_EQ(label, " LVL. " + std::to_string(level + 1));
        EXPECT_FLOAT_EQ(releasedScale, 1.f);
        EXPECT_LT(heldScale, 0.95f) << "the PLAY button did not give under the finger";
    }
}

// In developer mode the currency panel's twelve buttons each add 25 of their currency by their
// route, and every route books in the end: at once, by a flying sprite, by a burst of
// particles drawn on the way to the counter, by a flying coin. Without developer mode there is
// no panel.
TEST_F(PlayWidgetsE2E, TheDevelopersCurrencyPanelBooksEveryRouteOfEveryCurrency) {
    for (bool dev : {true, false}) {
        double before[3] = {0, 0, 0}, after[3] = {0, 0, 0};
        int drawnParticles = 0;
        bool panelShown = false, started = false;
        app::RunnerHooks hooks = app::GameHooks();
        hooks.afterFrame = [&](engine::World& world) {
            if (GameManager::CurrentState() != GameStates::Gameplay) return true;
            const CurrencyType types[] = {CurrencyType::Money, CurrencyType::Coin,
                                          CurrencyType::Diamond};
            if (!started) {
                started = true;
                for (int i = 0; i < 3; ++i) before[i] = CurrencyManager::GetAmount(types[i]);
            }
            panelShown = panelShown || world.Find("TestCurency") != nullptr;
            for (CurrencyFlowParticle* p : world.FindObjectsOfType<CurrencyFlowParticle>()) {
                if (p->particle)
                    drawnParticles = std::max(drawnParticles, p->particle->particleCount());
            }
            for (int i = 0; i < 3; ++i) after[i] = CurrencyManager::GetAmount(types[i]);
            return true;
        };
        std::string script = R"([{"at": 4.5, "tap": "StartButton"})";
        double at = 5.5;
        if (dev) {
            for (const char* c : {"Money", "Coin", "Diamond"}) {
                for (const char* r : {"Instant", "Flow", "Particle", "Object"}) {
                    script +=
                        ", {\"at\": " + std::to_string(at) + ", \"tap\": \"Test" + c + r + "\"}";
                    at += 0.25;
                }
            }
        }
        script += "]";
        app::RunOptions o = OptionsPastTutorial(at + 6.0, script);
        o.dataDir = (dir / (dev ? "dev" : "player")).string();  // the saved mode stays apart
        if (dev) o.prefs.push_back({"KorvelDevMode", "1"});
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
        SCOPED_TRACE(dev ? "developer mode" : "a player's game");
        EXPECT_EQ(panelShown, dev);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(after[i] - before[i], dev ? 100.0 : 0.0, 1e-6) << "currency " << i;
        }
        if (dev) {
            EXPECT_GT(drawnParticles, 10) << "the burst was not drawn";
        }
    }
}
