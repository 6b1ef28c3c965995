// The nuclear strike end to end through the headless runner: the real level from data/, the
// wave-free yard, the player walked onto the pad by joystick touches. Paying the price
// launches the strike, the nuke wave pours out, every zombie dies and the level is complete; a
// half-paid price survives leaving the game.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "economy/CurrencyManager.h"
#include "enemies/EnemyAnimationController.h"
#include "enemies/EnemyController.h"
#include "enemies/NukeBaseController.h"
#include "engine/anim/Animator.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/visual/ProceduralRig.h"
#include "game/camera/CameraManager.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"
#include "hud/UIEnemyWaveHandler.h"

namespace {

// Every run here is past the tutorial and scripted only to tap the play button.
struct NukeE2E : e2e::Fixture {
    app::RunOptions PlayOptions(double seconds) const {
        return OptionsPastTutorial(seconds, e2e::kTapStart);
    }
};

// The pad of the base the player stands in.
NukeBaseController* PadOfPlayersBase() {
    CharacterHandler* p = e2e::Player();
    BaseController* base = p ? p->CurrentBase() : nullptr;
    return base ? base->gameObject()->GetComponentInChildren<NukeBaseController>() : nullptr;
}

// How high the zombie's head is drawn this frame, as a share of its standing height above
// the zombie's feet: about 1 upright, near 0 lying on the ground. The rig poses the parts
// only where they are drawn, so this is what the screen shows, not the state the game keeps.
float DrawnHeadShare(const EnemyController& zombie) {
    const engine::ProceduralRig* rig =
        zombie.gameObject()->GetComponentInChildren<engine::ProceduralRig>();
    if (!rig) return 1.f;
    const float feet = zombie.transform()->position().y;
    const engine::RigPose pose = rig->CurrentPose();
    const engine::RigIkTurns ik = rig->IkTurns(pose);
    for (const engine::RigPart& part : rig->parts()) {
        if (part.role != engine::RigRole::Head || !part.transform) continue;
        const float standing = part.transform->position().y - feet;
        const glm::vec3 drawn(rig->DrawnMatrix(part, pose, ik) * glm::vec4(0.f, 0.f, 0.f, 1.f));
        return standing > 1e-3f ? (drawn.y - feet) / standing : 1.f;
    }
    return 1.f;
}

double NukeCoins() {
    return CurrencyManager::GetAmount(CurrencyType::Coin);
}

// Gives the player `coins` once play begins, walks it onto the pad and waits there; the pad
// takes the payment once the thumb is off the screen.
struct PayAtPad {
    enum class Step { WaitForPlay, Walking, OnPad } step = Step::WaitForPlay;
    double coins = 0.0;
    CharacterPilot* pilot = nullptr;
    engine::Ref<NukeBaseController> pad;
    float paidAtPlay = -1.f;
    std::string textAtPlay;
    float fillAtPlay = -1.f;
    bool foundPad = false;
    bool launched = false;

    void Frame(engine::World& world) {
        if (NukeBaseController* p = pad.get())
            launched = launched || p->isRocketLaunchSequenceStarted;
        CharacterHandler* player = e2e::Player();
        if (!player) return;
        switch (step) {
            case Step::WaitForPlay:
                if (GameManager::CurrentState() != GameStates::Gameplay) return;
                pad = PadOfPlayersBase();
                if (!pad) return;
                foundPad = true;
                paidAtPlay = pad->paidAmount;
                textAtPlay = pad->remainingCoinText->text();
                fillAtPlay = pad->fillImage->fillAmount();
                CurrencyManager::CurrencyAdd(coins - NukeCoins(), CurrencyType::Coin);
                pilot = CharacterPilot::Attach(world, player);
                pilot->WalkTo(pad->transform()->position());
                step = Step::Walking;
                return;
            case Step::Walking:
                if (pilot->HasArrived()) step = Step::OnPad;
                return;
            case Step::OnPad:
                return;
        }
    }
};

}  // namespace

TEST_F(NukeE2E, PayingThePriceLaunchesTheStrikeAndCompletesTheLevel) {
    PayAtPad pay;
    pay.coins = 5000.0;
    std::vector<CameraType> views;
    double launchedAt = -1, completedAt = -1;
    int maxAlive = 0, aliveAfter = -1;
    float savedAfter = -1.f;
    double coinsAfter = -1;
    bool playerSafe = true, baseStood = true;
    int fallenChecked = -1;
    double blastAt = -1;
    bool waveButtonOffered = false;  // FIGHT seen usable between the launch and the win
    std::vector<std::string> standing;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        pay.Frame(world);
        NukeBaseController* pad = pay.pad.get();
        if (!pad) return true;
        if (launchedAt < 0 && pad->isRocketLaunchSequenceStarted) launchedAt = e2e::Now();
        if (launchedAt < 0) return true;
        if (CameraManager::HasInstance()) {
            const CameraType now = CameraManager::Instance()->currentCameraType;
            if (views.empty() || views.back() != now) views.push_back(now);
        }
        maxAlive = std::max(maxAlive, e2e::AliveZombies());
        if (completedAt < 0 && UIEnemyWaveHandler::HasInstance()) {
            // The blast ends the wave in flight; that must not hand the player a new one.
            UIEnemyWaveHandler* wave = UIEnemyWaveHandler::Instance();
            if (wave->startButton && wave->startButton->gameObject()->activeInHierarchy() &&
                !wave->isButtonClosing)
                waveButtonOffered = true;
        }
        if (pad->baseController && pad->baseController->IsDestroyed()) baseStood = false;
        if (CharacterHandler* p = e2e::Player()) {
            if (p->CurrentState() == CharacterHandler::States::Die) playerSafe = false;
        }
        if (completedAt < 0 && GameManager::CurrentState() == GameStates::LevelCompleted) {
            completedAt = e2e::Now();
        }
        if (blastAt < 0 && !views.empty() && views.back() == CameraType::NukeWatch) {
            blastAt = e2e::Now();
        }
        if (blastAt > 0 && e2e::Now() > blastAt + 1.5 && fallenChecked < 0) {
            // The strike's dead fall with the blast: 1.5 s after it, still under the watch
            // view, every zombie on the field is in its death clip and drawn lying down.
            fallenChecked = 0;
            for (EnemyController* z : world.FindObjectsOfType<EnemyController>()) {
                if (!z->gameObject()->activeInHierarchy()) continue;
                ++fallenChecked;
                const engine::Animator* a =
                    z->animationController ? z->animationController->animator.get() : nullptr;
                const std::string clip = a ? a->GetCurrentStateInfo().name : "";
                const float head = DrawnHeadShare(*z);
                if (z->CurrentState() != EnemyController::States::Die ||
                    clip.find("Death") == std::string::npos || !(head < 0.5f)) {
                    standing.push_back(ToString(z->enemyType) + std::string(" in ") +
                                       (clip.empty() ? "no clip" : clip) + ", head drawn at " +
                                       std::to_string(head) + " of its height");
                }
            }
        }
        if (completedAt > 0 && e2e::Now() > completedAt + 0.5 && aliveAfter < 0) {
            aliveAfter = e2e::AliveZombies();
            savedAfter = engine::Prefs::GetFloat("NukePaidAmount", -1.f);
            coinsAfter = NukeCoins();
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(PlayOptions(30.0), hooks, out, err), 0) << err.str();

    ASSERT_TRUE(pay.foundPad) << "no nuke pad in the player's base";
    EXPECT_FLOAT_EQ(pay.paidAtPlay, 0.f);
    EXPECT_EQ(pay.textAtPlay, "4000 <sprite=0>");
    EXPECT_EQ(pay.step, PayAtPad::Step::OnPad) << "the player never reached the pad";
    ASSERT_GT(launchedAt, 0.0) << "the strike was never launched";
    ASSERT_GT(completedAt, launchedAt) << "the level was never completed";
    EXPECT_EQ(views, (std::vector<CameraType>{CameraType::NukeLaunch, CameraType::NukeWarhead,
                                              CameraType::NukeWatch}));
    EXPECT_LT(completedAt - launchedAt, 15.0);
    EXPECT_GT(maxAlive, 0) << "the nuke wave poured out";
    EXPECT_TRUE(playerSafe);
    EXPECT_TRUE(baseStood) << "the crowd broke the wall before the blast";
    EXPECT_EQ(aliveAfter, 0);
    EXPECT_FALSE(waveButtonOffered) << "FIGHT came back while the strike was on its way";
    EXPECT_GT(fallenChecked, 0) << "no zombie left to fall";
    EXPECT_TRUE(standing.empty()) << "still standing after the blast: "
                                  << ::testing::PrintToString(standing);
    EXPECT_FLOAT_EQ(savedAfter, 0.f);
    EXPECT_DOUBLE_EQ(coinsAfter, 1000.0) << "the price is 4000 on the first level";
}

// Half the price paid, the game left and started again: the pad shows and keeps what was
// paid, and the rest completes the strike.
TEST_F(NukeE2E, AHalfPaymentSurvivesARestart) {
    PayAtPad first;
    first.coins = 2000.0;
    float savedAtEnd = -1.f;
    std::string textAtEnd;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        first.Frame(world);
        if (NukeBaseController* pad = first.pad.get()) {
            savedAtEnd = engine::Prefs::GetFloat("NukePaidAmount", -1.f);
            textAtEnd = pad->remainingCoinText->text();
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(PlayOptions(12.0), hooks, out, err), 0) << err.str();
    EXPECT_FLOAT_EQ(savedAtEnd, 2000.f);
    // Still on the pad with the purse empty: the label says why nothing more is taken.
    EXPECT_EQ(textAtEnd, GameTexts::Get(NukeBaseController::NoCoinsText));
    ASSERT_TRUE(first.foundPad);
    EXPECT_FALSE(first.launched);

    PayAtPad second;
    second.coins = 2500.0;
    bool completed = false;
    double coinsAtEnd = -1;
    app::RunnerHooks again = app::GameHooks();
    again.afterFrame = [&](engine::World& world) {
        second.Frame(world);
        if (!completed && GameManager::CurrentState() == GameStates::LevelCompleted) {
            completed = true;
            coinsAtEnd = NukeCoins();
        }
        return true;
    };
    std::ostringstream out2, err2;
    ASSERT_EQ(app::RunHeadless(PlayOptions(30.0), again, out2, err2), 0) << err2.str();
    EXPECT_FLOAT_EQ(second.paidAtPlay, 2000.f);
    EXPECT_EQ(second.textAtPlay, "2000 <sprite=0>");
    EXPECT_FLOAT_EQ(second.fillAtPlay, 0.5f);
    EXPECT_TRUE(completed);
    EXPECT_DOUBLE_EQ(coinsAtEnd, 500.0) << "only the rest of the price is charged";
}
