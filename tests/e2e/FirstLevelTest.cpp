// A new player's whole first level, end to end through the headless runner: an empty data
// folder, the tutorial followed through all its twelve steps by joystick touches, taps and
// drags, the ground arrow showing where to go. The player fetches ammunition, mans the turret,
// starts and clears the first battle, leaves the turret, wakes the coin drone, buys a carrier,
// looks into both upgrade desks, then lets the waves take the front bases; in the last base it
// buys the helper turret and pays the strike, which wins the level.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <sstream>
#include <vector>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "drones/CoinDroneBase.h"
#include "economy/BaseUpgradeDesk.h"
#include "economy/BaseUpgradePanel.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "economy/PlayerUpgradeDesk.h"
#include "economy/PlayerUpgradePanel.h"
#include "enemies/NukeBaseController.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "game/text/GameTexts.h"
#include "hud/UIEnemyWaveHandler.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"
#include "turrets/BaseTurret.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialUI.h"

namespace {

struct FirstLevelE2E : e2e::Fixture {};

float FirstLevelFlat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

engine::Transform* FirstLevelArrowTarget() {
    return TutorialPointer::HasInstance() ? TutorialPointer::Instance()->targetPoint.get()
                                          : nullptr;
}

std::string FirstLevelPromptText() {
    if (!TutorialUI::HasInstance()) return {};
    TutorialUI* ui = TutorialUI::Instance();
    return ui->isVisible ? ui->CurrentText() : std::string();
}

bool FirstLevelWaveButtonUp() {
    if (!UIEnemyWaveHandler::HasInstance()) return false;
    UIEnemyWaveHandler* wave = UIEnemyWaveHandler::Instance();
    return wave->startButton && wave->startButton->IsInteractable() &&
           wave->startButton->gameObject()->activeInHierarchy();
}

// Tops the balance up to `needed` coins. The waves of a first level pay far less than the
// shop's prices in the time this test may take, so the coins are granted here; everything the
// player does with them (walking, standing, paying) is still real input.
void FirstLevelGrantUpTo(double needed) {
    const double have = CurrencyManager::GetAmount(CurrencyType::Coin);
    if (have < needed) CurrencyManager::CurrencyAdd(needed - have, CurrencyType::Coin);
}

}  // namespace

TEST_F(FirstLevelE2E, ANewPlayerFollowsTheTutorialThroughTheWholeFirstLevelToTheStrike) {
    using S = TutorialStates;
    CharacterPilot* pilot = nullptr;
    engine::Ref<BaseTurret> turret;
    int frame = 0, playFrame = -1, capacity = 0, retry = 0, aimCooldown = 0, panelSettle = 0;
    bool aimed = false;
    engine::Transform* walkingTo = nullptr;

    std::vector<S> savedSteps;          // the stored step each time it changed
    std::map<S, float> arrowOffTarget;  // how far the arrow's point lies from the thing
    std::map<S, std::string> prompt;    // the prompt shown at each step
    std::map<S, BaseType> promptBase;   // and the base the player stood in then
    std::vector<BaseType> basesLost;
    std::map<BaseType, bool> lostSeen;
    bool finishedBeforeWin = false, carrierBought = false, turretBought = false;
    bool basePanelOpened = false, playerPanelOpened = false;
    BaseType baseAtStrike = BaseType::Base1;
    double completedAt = -1;
    // The level after: played from the menu once the win is tapped away.
    uint64_t firstLevelId = 0;
    int nextPlayFrame = -1, nextLevelIndex = -1;
    bool continued = false, startedNext = false, checkedNext = false;
    bool nextPromptUp = true, nextArrowUp = true, nextWaveButtonUp = false;
    bool nextInBase1 = false, nextBase1Lost = true;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        ++frame;
        CharacterHandler* player = e2e::Player();
        if (!player || !GameManager::HasInstance()) return true;
        Level* level = e2e::LoadedLevel();
        if (!level) return true;
        if (firstLevelId == 0) firstLevelId = level->GetInstanceID();
        if (level->GetInstanceID() != firstLevelId) {
            // The next level: started from its menu, with no tutorial left to show.
            if (GameManager::CurrentState() == GameStates::MainMenu && !startedNext) {
                startedNext = app::EngineScriptInput(world).tap("StartButton");
            }
            if (GameManager::CurrentState() != GameStates::Gameplay) return true;
            if (nextPlayFrame < 0) nextPlayFrame = frame;
            if (frame < nextPlayFrame + 90) return true;
            checkedNext = true;
            nextLevelIndex = SaveData::CurrentLevel();
            nextPromptUp = !FirstLevelPromptText().empty();
            nextArrowUp = FirstLevelArrowTarget() != nullptr;
            nextWaveButtonUp = FirstLevelWaveButtonUp();
            BaseController* b1 = e2e::BaseOf(level, BaseType::Base1);
            nextInBase1 = b1 && player->CurrentBase() == b1;
            nextBase1Lost = !b1 || b1->IsDestroyed();
            return false;
        }
        if (GameManager::CurrentState() == GameStates::LevelCompleted) {
            if (completedAt < 0) completedAt = e2e::Now();
            if (!continued && e2e::Now() > completedAt + 1.0) {
                continued = app::EngineScriptInput(world).tap("TapToContinue");
            }
            return true;
        }
        if (GameManager::CurrentState() != GameStates::Gameplay) return true;
        if (playFrame < 0) playFrame = frame;
        // The first prompt comes a second into play.
        if (frame < playFrame + 75) return true;

        for (BaseType t : {BaseType::Base1, BaseType::Base2, BaseType::Base3}) {
            BaseController* b = e2e::BaseOf(level, t);
            if (b && b->IsDestroyed() && !lostSeen[t]) {
                lostSeen[t] = true;
                basesLost.push_back(t);
            }
        }
        BaseController* base = player->CurrentBase();
        if (!base) return true;
        if (!pilot) {
            pilot = CharacterPilot::Attach(world, player);
            capacity = static_cast<int>(PermaUpgradeManager::GetPower(UpgradeType::PlayerCapacity));
        }

        if (AICarrierArea* area = base->aiCarrierArea.get()) {
            carrierBought = carrierBought || !area->aiList.empty();
        }
        const S step = TutorialManager::CurrentState();
        if (savedSteps.empty() || savedSteps.back() != step) {
            savedSteps.push_back(step);
            retry = 0;
            walkingTo = nullptr;
        }
        engine::Transform* arrow = FirstLevelArrowTarget();
        const std::string text = FirstLevelPromptText();
        if (!text.empty() && !prompt.count(step) &&
            text != GameTexts::Get(TutorialManager::TextRepairWall)) {
            prompt[step] = text;
            promptBase[step] = base->baseType;
        }
        const bool inGun = player->CurrentState() == CharacterHandler::States::UseGun;

        // Where the arrow points once the step's prompt is up, measured against what the step
        // is about.
        auto measure = [&](const glm::vec3& thing) {
            if (arrow && !arrowOffTarget.count(step) && !text.empty() &&
                text != GameTexts::Get(TutorialManager::TextRepairWall)) {
                arrowOffTarget[step] = FirstLevelFlat(arrow->position(), thing);
            }
        };
        // A player following the arrow: walks to where it points, lifts the thumb on arrival.
        auto followArrow = [&] {
            if (arrow && arrow != walkingTo) {
                pilot->WalkTo(arrow->position());
                walkingTo = arrow;
            }
            if (pilot->IsWalking() && pilot->HasArrived()) pilot->Stop();
        };

        switch (step) {
            case S::GatherAmmo: {
                if (!turret) turret = e2e::ArrowTurretOf(*base);
                AmmoFactory* f = e2e::FactoryOf(*base, StackType::Arrow);
                if (!f) break;
                // The arrow leads onto the factory's pick-up pad, where the boxes are handed out.
                measure(f->CarrierAIStopPoint->position());
                followArrow();
                break;
            }
            case S::GoToTurret:
                if (turret) measure(turret->transform()->position());
                if (pilot->IsWalking() && pilot->HasArrived()) pilot->Stop();
                // The pile fills first; then off to where the arrow points.
                if (player->GetStackCount() < capacity && !walkingTo) break;
                if (inGun) {
                    pilot->Stop();
                } else if (arrow && arrow != walkingTo) {
                    pilot->WalkTo(arrow->position());
                    walkingTo = arrow;
                }
                break;
            case S::StartBattle:
                if (pilot->IsWalking()) pilot->Stop();
                // The boxes are handed over, then the wave button is tapped.
                if (player->GetStackCount() == 0 && turret && turret->AmmoCount > 0 &&
                    FirstLevelWaveButtonUp() && retry-- <= 0) {
                    app::EngineScriptInput(world).tap(UIEnemyWaveHandler::WaveButtonName);
                    retry = 60;
                }
                break;
            case S::Aim:
                if (!aimed) {
                    pilot->Swipe({1.5f, 0.f}, 6);
                    aimed = true;
                }
                break;
            case S::FinishBattle:
                if (turret) e2e::DragTowardsNearestZombie(*pilot, *turret, aimCooldown);
                break;
            case S::Dismount:
                // A drag down leaves the turret; a damaged wall's prompt may come first, and
                // is followed like any other.
                if (inGun) {
                    if (retry-- <= 0) {
                        pilot->Swipe({0.f, -2.f}, 10);
                        retry = 40;
                    }
                } else {
                    followArrow();
                }
                break;
            case S::CoinDroneActivate:
                if (CoinDroneBase* pad = base->coinDroneBase.get())
                    measure(pad->transform()->position());
                followArrow();
                break;
            case S::HelperAmmo:
                if (AICarrierArea* area = base->aiCarrierArea.get()) {
                    FirstLevelGrantUpTo(area->RemainingAmount());
                    measure(area->transform()->position());
                }
                followArrow();
                break;
            case S::BaseUpgrade: {
                if (!PermaUpgradeManager::CanAffordAnyBaseUpgrade()) {
                    CurrencyManager::CurrencyAdd(1000.0, CurrencyType::Coin);
                }
                if (auto* desk = base->gameObject()->GetComponentInChildren<BaseUpgradeDesk>()) {
                    measure(desk->transform()->position());
                }
                followArrow();
                // Once the panel is up, a tap on the shade around its card puts it away.
                BaseUpgradePanel* panel = BaseUpgradePanel::Instance();
                if (panel && panel->IsShown() && !panel->isOpening()) {
                    basePanelOpened = true;
                    if (++panelSettle == 20) {
                        app::EngineScriptInput(world).tap("BaseUpgradeHiddenButton");
                        panelSettle = 0;
                    }
                }
                break;
            }
            case S::PlayerUpgrade: {
                if (!PermaUpgradeManager::CanAffordAnyPlayerUpgrade()) {
                    CurrencyManager::CurrencyAdd(1000.0, CurrencyType::Coin);
                }
                if (auto* desk = base->gameObject()->GetComponentInChildren<PlayerUpgradeDesk>()) {
                    measure(desk->transform()->position());
                }
                followArrow();
                PlayerUpgradePanel* panel = PlayerUpgradePanel::Instance();
                if (panel && panel->IsShown() && !panel->isOpening()) {
                    playerPanelOpened = true;
                    if (++panelSettle == 20) {
                        app::EngineScriptInput(world).tap("PlayerUpgradeHiddenButton");
                        panelSettle = 0;
                    }
                }
                break;
            }
            case S::HelperTurret:
                if (player->RunningState() == CharacterHandler::States::RunAway) {
                    if (pilot->IsWalking()) pilot->Stop();
                    walkingTo = nullptr;
                    break;
                }
                if (!base->IsLastBase()) {
                    // No prompt before the last base: the player stands back in the yard and
                    // calls the waves, which break the front walls and send it back.
                    if (!walkingTo) {
                        pilot->WalkTo(base->PlayerStartPoint()->position());
                        walkingTo = base->PlayerStartPoint();
                    }
                    if (pilot->IsWalking() && pilot->HasArrived()) pilot->Stop();
                    if (!pilot->IsWalking() && FirstLevelWaveButtonUp() && retry-- <= 0) {
                        app::EngineScriptInput(world).tap(UIEnemyWaveHandler::WaveButtonName);
                        retry = 120;
                    }
                    break;
                }
                if (walkingTo == base->PlayerStartPoint()) walkingTo = nullptr;
                if (AITurretArea* area = base->aiTurretArea.get()) {
                    FirstLevelGrantUpTo(area->RemainingAmount());
                    measure(area->transform()->position());
                }
                followArrow();
                break;
            case S::Nuke:
                if (AITurretArea* area = base->aiTurretArea.get()) turretBought = area->IsOpened();
                if (auto* pad = base->gameObject()->GetComponentInChildren<NukeBaseController>()) {
                    FirstLevelGrantUpTo(pad->remainingAmount());
                    measure(pad->transform()->position());
                    if (pad->isRocketLaunchSequenceStarted) {
                        baseAtStrike = base->baseType;
                        finishedBeforeWin =
                            KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished, false);
                    }
                }
                followArrow();
                break;
        }
        return true;
    };
    app::RunOptions o = Options(300.0, e2e::kTapStart);
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    const std::vector<S> all = {
        S::GatherAmmo,   S::GoToTurret,    S::StartBattle,       S::Aim,
        S::FinishBattle, S::Dismount,      S::CoinDroneActivate, S::HelperAmmo,
        S::BaseUpgrade,  S::PlayerUpgrade, S::HelperTurret,      S::Nuke};
    EXPECT_EQ(savedSteps, all) << "the saved step went astray; it stopped at "
                               << (savedSteps.empty() ? -1 : static_cast<int>(savedSteps.back()));
    ASSERT_GT(completedAt, 0.0) << "the level was never won";
    EXPECT_TRUE(finishedBeforeWin) << "reaching the strike's pad finishes the tutorial";
    EXPECT_TRUE(KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished, false));
    EXPECT_EQ(basesLost, (std::vector<BaseType>{BaseType::Base1, BaseType::Base2}));
    EXPECT_EQ(baseAtStrike, BaseType::Base3);
    EXPECT_TRUE(carrierBought);
    EXPECT_TRUE(basePanelOpened);
    EXPECT_TRUE(playerPanelOpened);
    EXPECT_TRUE(turretBought);

    // Every step that sends the player somewhere points the arrow at the thing itself.
    for (S s : {S::GatherAmmo, S::GoToTurret, S::CoinDroneActivate, S::HelperAmmo, S::BaseUpgrade,
                S::PlayerUpgrade, S::HelperTurret, S::Nuke}) {
        ASSERT_TRUE(arrowOffTarget.count(s)) << "no arrow at step " << static_cast<int>(s);
        EXPECT_LT(arrowOffTarget[s], 1.f) << "step " << static_cast<int>(s);
    }
    const std::map<S, std::string_view> texts = {
        {S::GatherAmmo, TutorialManager::TextGatherAmmo},
        {S::GoToTurret, TutorialManager::TextGoToTurret},
        {S::StartBattle, TutorialManager::TextStartBattle},
        {S::Aim, TutorialManager::TextAim},
        {S::CoinDroneActivate, TutorialManager::TextCoinDrone},
        {S::HelperAmmo, TutorialManager::TextHelperAmmo},
        {S::BaseUpgrade, TutorialManager::TextBaseUpgrade},
        {S::PlayerUpgrade, TutorialManager::TextPlayerUpgrade},
        {S::HelperTurret, TutorialManager::TextHelperTurret},
        {S::Nuke, TutorialManager::TextNuke}};
    for (const auto& [s, t] : texts) {
        EXPECT_EQ(prompt[s], GameTexts::Get(t)) << "step " << static_cast<int>(s);
    }
    // The win tapped away, the next level starts in a whole Base1 with the tutorial over: no
    // prompt, no arrow, and the wave button free.
    EXPECT_TRUE(continued);
    ASSERT_TRUE(checkedNext) << "the next level was never played";
    EXPECT_EQ(nextLevelIndex, 1);
    EXPECT_FALSE(nextPromptUp);
    EXPECT_FALSE(nextArrowUp);
    EXPECT_TRUE(nextWaveButtonUp);
    EXPECT_TRUE(nextInBase1);
    EXPECT_FALSE(nextBase1Lost) << "a base lost on the won level stays lost on the next";

    // The last two prompts wait for the last base.
    EXPECT_EQ(promptBase[S::HelperTurret], BaseType::Base3);
    EXPECT_EQ(promptBase[S::Nuke], BaseType::Base3);
}
