/*
 * Leads a new player through a fixed chain of steps, each showing a prompt with an arrow or a
 * hand, waiting for the player to act and saving the next step. The main coroutine tests the saved
 * step before each step routine, so a routine that saves its successor hands control straight on
 * to it. Game code and the upgrade panels report back through ReportIfAt, which raises a flag that
 * the step's wait is watching. A second coroutine for the damaged wall runs alongside and shares
 * the text, arrow and wave button, so isWallRepairInProgress holds back steps that first wait for
 * calm.
 */
#include "tutorial/TutorialManager.h"

#include <glm/geometric.hpp>
#include <string>

#include "bases/BaseController.h"
#include "bases/BaseManager.h"
#include "bases/WallController.h"
#include "characters/CharacterHandler.h"
#include "characters/input/InputManager.h"
#include "economy/BaseUpgradePanel.h"
#include "economy/PermaUpgradeManager.h"
#include "economy/PlayerUpgradePanel.h"
#include "enemies/EnemyForest.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "game/text/GameTexts.h"
#include "hud/UIEnemyWaveHandler.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialUI.h"

using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitUntil;

// --- saved progress ---------------------------------------------------------------------------

bool TutorialManager::IsTutorialFinished() {
    // Either sign is enough: a save whose current level is past 0 counts as finished even if the
    // flag was never written.
    return KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished, false) ||
           SaveData::CurrentLevel() > 0;
}

void TutorialManager::SetIsTutorialFinished(bool value) {
    KorvelPrefs::SetBool(SaveKeys::IsTutorialFinished, value);
}

TutorialStates TutorialManager::CurrentState() {
    const int stored = engine::Prefs::GetInt(SaveKeys::CurrentTutorialState, 0);
    // The cast is allowed only between GatherAmmo and Nuke, so these must remain the lowest and
    // highest steps. A step added after Nuke would be read as a damaged save until this range is
    // widened.
    if (stored >= static_cast<int>(TutorialStates::GatherAmmo) &&
        stored <= static_cast<int>(TutorialStates::Nuke)) {
        return static_cast<TutorialStates>(stored);
    }
    // A damaged save: the tutorial starts over rather than skipping every step. Reporters ask
    // every physics step, so each bad value is logged once.
    static int reportedBadValue = 0;
    static bool reported = false;
    // The separate `reported` flag is needed because 0 may itself be a bad value and
    // reportedBadValue starts at 0. Reading 99, 99, -3 logs twice: the second 99 matches the
    // remembered value.
    if (!reported || reportedBadValue != stored) {
        reported = true;
        reportedBadValue = stored;
        engine::LogWarning("TutorialManager: stored CurrentTutorialState " +
                           std::to_string(stored) +
                           " is not a tutorial step; reading it as GatherAmmo");
    }
    return TutorialStates::GatherAmmo;
}

// The enum's number is what goes into the save, so renumbering the steps changes what existing
// saves mean.
void TutorialManager::SetCurrentState(TutorialStates state) {
    engine::Prefs::SetInt(SaveKeys::CurrentTutorialState, static_cast<int>(state));
}

// Raises `flag` on the manager only while `step` is the saved step of an unfinished tutorial, and
// returns whether it did. A report for another step is dropped, not kept for later: opening the
// base panel during GatherAmmo leaves IsBaseUpgradeReached as it was.
bool TutorialManager::ReportIfAt(TutorialStates step, bool TutorialManager::*flag) {
    if (!flag || IsTutorialFinished() || CurrentState() != step) return false;
    // Quiet without a manager: scenes built without the tutorial (tools, tests of others).
    if (!HasInstance()) return false;
    TutorialManager* manager = Instance();
    if (!manager) return false;
    manager->*flag = true;
    return true;
}

// --- lifecycle --------------------------------------------------------------------------------

void TutorialManager::Start() {
    ListenToUpgradePanels();
    // A first level won before the script's last steps (the strike bought in a base that still
    // stands, before the last one) ends the tutorial too: the save says so from the win on.
    levelComplete_ = GameManager::OnLevelComplete.Subscribe([] {
        // Tests the stored flag itself, not IsTutorialFinished(): that also turns true once the
        // current level is above 0, and the flag would then go unwritten.
        if (!KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished, false)) SetIsTutorialFinished(true);
    });
    if (!IsTutorialFinished()) StartCoroutine(TutorialMainRoutine());
}

void TutorialManager::ListenToUpgradePanels() {
    using S = TutorialStates;
    // The handlers capture nothing and find the manager through ReportIfAt at the time of the
    // event.
    basePanelOpened_ = BaseUpgradePanel::OnPanelOpened.Subscribe(
        [] { ReportIfAt(S::BaseUpgrade, &TutorialManager::IsBaseUpgradeReached); });
    basePanelClosed_ = BaseUpgradePanel::OnPanelClosed.Subscribe(
        [] { ReportIfAt(S::BaseUpgrade, &TutorialManager::IsBaseUpgradeClosed); });
    playerPanelOpened_ = PlayerUpgradePanel::OnPanelOpened.Subscribe(
        [] { ReportIfAt(S::PlayerUpgrade, &TutorialManager::IsPlayerUpgradeReached); });
    playerPanelClosed_ = PlayerUpgradePanel::OnPanelClosed.Subscribe(
        [] { ReportIfAt(S::PlayerUpgrade, &TutorialManager::IsPlayerUpgradeClosed); });
}

void TutorialManager::Update() {
    // A latch: the button is switched on here once, and later frames leave it alone. A save that
    // is already finished never starts the script, so this is where its button comes on.
    if (isButtonOpened) return;
    if (IsTutorialFinished() && GameManager::CurrentState() == GameStates::Gameplay) {
        isButtonOpened = true;
        SetWaveButton(true);
    }
}

// --- the script -------------------------------------------------------------------------------

Routine TutorialManager::TutorialMainRoutine() {
    co_await WaitUntil([] { return GameManager::CurrentState() == GameStates::Gameplay; });
    SetWaveButton(false);
    co_await WaitForSeconds(1.f);

    // A tutorial left during its first seven steps starts over; later ones resume.
    if (CurrentState() <= TutorialStates::CoinDroneActivate)
        SetCurrentState(TutorialStates::GatherAmmo);

    // Started without co_await, so it watches the wall while the steps go on. It handles one
    // repair and then ends.
    StartCoroutine(RepairWallRoutine());

    // The saved step is read afresh by each test, so the tests must stand in the order in which
    // the steps follow each other. A save at BaseUpgrade fails the first eight tests and enters at
    // the ninth.
    if (CurrentState() == TutorialStates::GatherAmmo) co_await GatherAmmoRoutine();
    if (CurrentState() == TutorialStates::GoToTurret) co_await GoToTurretRoutine();

    // The next step needs the button to start a battle; it goes off again before Aim and on before
    // HelperAmmo. A save resumed at a later step runs through on, off, on with no wait between and
    // so ends with it on.
    SetWaveButton(true);
    if (CurrentState() == TutorialStates::StartBattle) co_await StartBattleRoutine();

    SetWaveButton(false);
    if (CurrentState() == TutorialStates::Aim) co_await AimRoutine();
    if (CurrentState() == TutorialStates::FinishBattle) co_await FinishBattleRoutine();
    if (CurrentState() == TutorialStates::Dismount) co_await DismountRoutine();
    if (CurrentState() == TutorialStates::CoinDroneActivate) co_await CoinDroneActivateRoutine();

    SetWaveButton(true);
    if (CurrentState() == TutorialStates::HelperAmmo) co_await HelperAmmoRoutine();
    if (CurrentState() == TutorialStates::BaseUpgrade) co_await BaseUpgradeRoutine();
    if (CurrentState() == TutorialStates::PlayerUpgrade) co_await PlayerUpgradeRoutine();
    if (CurrentState() == TutorialStates::HelperTurret) co_await HelperTurretRoutine();
    if (CurrentState() == TutorialStates::Nuke) co_await NukeRoutine();

    // Nuke has no successor to save, so this flag is what closes the chain; from here on
    // ReportIfAt refuses every report.
    SetIsTutorialFinished(true);
}

Routine TutorialManager::RepairWallRoutine() {
    co_await WaitUntil(
        [this] { return !isInBattle() && IsWallDamaged() && !IsCurrentBaseDestroyed(); });
    // Raised before the prompt, so a step still in WaitForNonCombatRoutine stays there and does
    // not replace this text and arrow.
    isWallRepairInProgress = true;
    SetWaveButton(false);
    TutorialUI::ShowText(GameTexts::Get(TextRepairWall));
    PointAt(Point(&BaseController::TutorialPointRepairWall));

    // IsWallDamaged() is also false without a current base or wall, so losing either ends this
    // wait as well.
    co_await WaitUntil([this] { return !IsWallDamaged(); });
    // There is no wait from here to the end, so a step released by this flag shows its prompt only
    // after the wall's text and arrow are gone.
    isWallRepairInProgress = false;
    KorvelPrefs::SetBool(SaveKeys::IsWallRepaired, true);
    SetWaveButton(true);
    TutorialUI::HideText();
    ClearPointer();
}

// Returns once there is no battle, no wall repair and no destroyed base; having no current base
// does not block. The leading NextFrame makes each call last at least a frame, even when
// everything is calm already.
Routine TutorialManager::WaitForNonCombatRoutine() {
    co_await NextFrame();
    co_await WaitUntil([this] { return !isInBattle() && !isWallRepairInProgress; });
    co_await WaitUntil([this] { return !IsCurrentBaseDestroyed(); });
}

Routine TutorialManager::GatherAmmoRoutine() {
    co_await WaitForNonCombatRoutine();
    TutorialUI::ShowText(GameTexts::Get(TextGatherAmmo));
    PointAt(Point(&BaseController::TutorialPointAmmoFactory));
    co_await WaitUntil([this] { return IsReachedAmmoFactory; });
    // Must be saved before the next step waits, since ReportIfAt accepts the turret's report only
    // from then on.
    SetCurrentState(TutorialStates::GoToTurret);
    // The arrow stays up: the next step turns it towards the turret.
    TutorialUI::HideText();
}

Routine TutorialManager::GoToTurretRoutine() {
    co_await WaitForNonCombatRoutine();
    TutorialUI::ShowText(GameTexts::Get(TextGoToTurret));
    PointAt(Point(&BaseController::TutorialPointMainTurret));
    co_await WaitUntil([this] { return IsReachedMainTurret; });
    SetCurrentState(TutorialStates::StartBattle);
    ClearPointer();
    TutorialUI::HideText();
}

Routine TutorialManager::StartBattleRoutine() {
    co_await WaitForNonCombatRoutine();
    TutorialUI::ShowText(GameTexts::Get(TextStartBattle));
    TutorialUI::ShowHandOnStartBattle();
    co_await WaitUntil([this] { return IsBattleStarted; });
    SetCurrentState(TutorialStates::Aim);
    TutorialUI::HideTutorialHand();
    TutorialUI::HideText();
}

// Has no wait for calm, unlike the steps before it, because aiming is taught while the battle
// runs.
Routine TutorialManager::AimRoutine() {
    TutorialUI::ShowText(GameTexts::Get(TextAim));
    TutorialUI::ShowDragHand();
    // Compares squares, so the threshold is a drag of 1 cm without taking a root. A total of (0.5,
    // 0.5) gives 0.5 and waits on; (1, 0.5) gives 1.25 and passes.
    co_await WaitUntil([this] { return DragTotalCmSquared() >= 1.f; });
    SetCurrentState(TutorialStates::FinishBattle);
    TutorialUI::HideDragHand();
    TutorialUI::HideText();
}

Routine TutorialManager::FinishBattleRoutine() {
    co_await WaitUntil([this] { return !isInBattle(); });
    SetCurrentState(TutorialStates::Dismount);
    TutorialUI::HideText();
}

Routine TutorialManager::DismountRoutine() {
    co_await WaitForNonCombatRoutine();
    // Decided once, before the wait, so that only what was shown is hidden later. A player already
    // off the gun sees no prompt and passes straight through.
    const bool shown = !isDismounted();
    if (shown) {
        TutorialUI::ShowText(GameTexts::Get(TextDismount));
        TutorialUI::ShowSwipeDownHand();
    }
    co_await WaitUntil([this] { return isDismounted(); });
    if (shown) {
        TutorialUI::HideSwipeDownHand();
        TutorialUI::HideText();
    }
    SetCurrentState(TutorialStates::CoinDroneActivate);
}

Routine TutorialManager::CoinDroneActivateRoutine() {
    // A drone already awake needs no visit to its pad, so the step is skipped without a prompt.
    if (IsCoinDroneAwake()) {
        SetCurrentState(TutorialStates::HelperAmmo);
        co_return;
    }
    co_await WaitForNonCombatRoutine();
    TutorialUI::ShowText(GameTexts::Get(TextCoinDrone));
    PointAt(Point(&BaseController::TutorialPointCoinDrone));
    co_await WaitUntil([this] { return IsCoinDroneActivated; });
    // From this save on, a restarted game resumes where it was: the main routine resets only steps
    // up to CoinDroneActivate.
    SetCurrentState(TutorialStates::HelperAmmo);
    ClearPointer();
    TutorialUI::HideText();
}

// The buying steps give up when the player can no longer pay or a battle starts, and try
// again from their first wait; each try waits for the price and a calm moment first, so a
// try never repeats within a frame.
Routine TutorialManager::HelperAmmoRoutine() {
    for (;;) {
        co_await WaitUntil([this] { return CanAffordAICarrier(); });
        co_await WaitForNonCombatRoutine();
        TutorialUI::ShowText(GameTexts::Get(TextHelperAmmo));
        PointAt(Point(&BaseController::TutorialPointAmmoWorker));
        // Three things end the wait, but only the flag means success. Buying the helper may leave
        // too little money for another, making two of them true at once, so the flag is tested
        // afterwards, not the reason for waking.
        co_await WaitUntil(
            [this] { return IsAmmoHelperActivated || !CanAffordAICarrier() || isInBattle(); });
        TutorialUI::HideText();
        ClearPointer();
        if (IsAmmoHelperActivated) {
            SetCurrentState(TutorialStates::BaseUpgrade);
            co_return;
        }
    }
}

Routine TutorialManager::BaseUpgradeRoutine() {
    for (;;) {
        co_await WaitUntil([this] { return CanAffordAnyBaseUpgrade(); });
        co_await WaitForNonCombatRoutine();
        // Only an opening of this prompt's desk counts, not one from an earlier try.
        IsBaseUpgradeReached = false;
        IsBaseUpgradeClosed = false;
        TutorialUI::ShowText(GameTexts::Get(TextBaseUpgrade));
        PointAt(Point(&BaseController::TutorialPointBaseUpgrade));
        co_await WaitUntil(
            [this] { return IsBaseUpgradeReached || !CanAffordAnyBaseUpgrade() || isInBattle(); });
        ClearPointer();
        TutorialUI::HideText();
        if (IsBaseUpgradeReached) {
            // Once the panel is open the step no longer gives up. The saved step must stay
            // BaseUpgrade until the closing is reported, or ReportIfAt would drop that report and
            // this wait would not end.
            co_await WaitUntil([this] { return IsBaseUpgradeClosed; });
            SetCurrentState(TutorialStates::PlayerUpgrade);
            co_return;
        }
    }
}

Routine TutorialManager::PlayerUpgradeRoutine() {
    for (;;) {
        co_await WaitUntil([this] { return CanAffordAnyPlayerUpgrade(); });
        co_await WaitForNonCombatRoutine();
        // The saved step is already PlayerUpgrade during the two waits above, so a panel opened
        // then has raised these flags; they are cleared to make this prompt wait for a new
        // opening.
        IsPlayerUpgradeReached = false;
        IsPlayerUpgradeClosed = false;
        TutorialUI::ShowText(GameTexts::Get(TextPlayerUpgrade));
        PointAt(Point(&BaseController::TutorialPointPlayerUpgrade));
        co_await WaitUntil([this] {
            return IsPlayerUpgradeReached || !CanAffordAnyPlayerUpgrade() || isInBattle();
        });
        ClearPointer();
        TutorialUI::HideText();
        if (IsPlayerUpgradeReached) {
            co_await WaitUntil([this] { return IsPlayerUpgradeClosed; });
            SetCurrentState(TutorialStates::HelperTurret);
            co_return;
        }
    }
}

Routine TutorialManager::HelperTurretRoutine() {
    for (;;) {
        // Nothing is shown until the player's current base is the last one, and a failed try
        // checks this again before the price.
        co_await WaitUntil([this] { return IsCurrentBaseLast(); });
        co_await WaitUntil([this] { return CanAffordAITurret(); });
        co_await WaitForNonCombatRoutine();
        TutorialUI::ShowText(GameTexts::Get(TextHelperTurret));
        PointAt(Point(&BaseController::TutorialPointHelperTurret));
        co_await WaitUntil(
            [this] { return IsTurretHelperActivated || !CanAffordAITurret() || isInBattle(); });
        TutorialUI::HideText();
        ClearPointer();
        if (IsTurretHelperActivated) {
            SetCurrentState(TutorialStates::Nuke);
            co_return;
        }
    }
}

// Unlike the buying steps this one checks no price and does not wait for calm before its prompt.
// If a battle starts, the first wait ends with IsNukeReached false, the second holds until the
// battle is over, and the loop shows the prompt again. If the pad is reached during the battle,
// the next round falls through its waits, hides the prompt and returns.
Routine TutorialManager::NukeRoutine() {
    for (;;) {
        co_await WaitUntil([this] { return IsCurrentBaseLast(); });
        TutorialUI::ShowText(GameTexts::Get(TextNuke));
        PointAt(Point(&BaseController::TutorialPointNuke));
        co_await WaitUntil([this] { return IsNukeReached || isInBattle(); });
        if (IsNukeReached) {
            TutorialUI::HideText();
            ClearPointer();
            co_return;
        }
        // A battle: the prompt stays up and is shown afresh once the battle is over (or the
        // pad is reached), rather than once a frame for the length of the battle.
        co_await WaitUntil([this] { return !isInBattle() || IsNukeReached; });
    }
}

// --- what the script reads of the game --------------------------------------------------------

namespace {

// Null when the game manager or its player is missing; the readers below turn that into a plain
// answer instead of failing.
CharacterHandler* TutorialPlayerCharacter() {
    if (!GameManager::HasInstance()) return nullptr;
    GameManager* game = GameManager::Instance();
    return game ? game->Player.get() : nullptr;
}

}  // namespace

// Looked up on each call, so a wait that is already running follows the player to another base.
BaseController* TutorialManager::currentBase() const {
    CharacterHandler* player = TutorialPlayerCharacter();
    return player ? player->CurrentBase() : nullptr;
}

// A missing base manager or forest counts as no battle, which lets the waits for calm pass.
bool TutorialManager::isInBattle() const {
    if (!BaseManager::HasInstance()) return false;
    BaseManager* bases = BaseManager::Instance();
    const EnemyForest* forest = bases ? bases->GetEnemyForest() : nullptr;
    return forest && forest->IsInBattle();
}

bool TutorialManager::isDismounted() const {
    CharacterHandler* player = TutorialPlayerCharacter();
    // Without a player this answers true, so the Dismount step moves on instead of waiting for
    // nobody.
    return !player || player->CurrentState() != CharacterHandler::States::UseGun;
}

bool TutorialManager::IsWallDamaged() const {
    BaseController* base = currentBase();
    WallController* wall = base ? base->Wall() : nullptr;
    return wall && wall->IsWallDamaged();
}

bool TutorialManager::IsCoinDroneAwake() const {
    BaseController* base = currentBase();
    return base && base->IsCoinDroneAwake();
}

// False without a current base, so the buying step keeps waiting until the player has one.
bool TutorialManager::CanAffordAICarrier() const {
    BaseController* base = currentBase();
    return base && base->CanAffordAICarrier();
}

bool TutorialManager::CanAffordAITurret() const {
    BaseController* base = currentBase();
    return base && base->CanAffordAITurret();
}

bool TutorialManager::CanAffordAnyBaseUpgrade() const {
    return PermaUpgradeManager::CanAffordAnyBaseUpgrade();
}

bool TutorialManager::CanAffordAnyPlayerUpgrade() const {
    return PermaUpgradeManager::CanAffordAnyPlayerUpgrade();
}

float TutorialManager::DragTotalCmSquared() const {
    const glm::vec2 drag = InputManager::DragTotalCm();
    return glm::dot(drag, drag);
}

bool TutorialManager::IsCurrentBaseDestroyed() const {
    BaseController* base = currentBase();
    return base && base->IsDestroyed();
}

bool TutorialManager::IsCurrentBaseLast() const {
    BaseController* base = currentBase();
    return base && base->IsLastBase();
}

// Takes a BaseController getter, so each step names its point and the base is chosen here. The
// result is read once per prompt: the arrow keeps that target even if the current base changes.
// Null without a base.
engine::Transform* TutorialManager::Point(engine::Transform* (BaseController::*point)()
                                              const) const {
    BaseController* base = currentBase();
    return base ? (base->*point)() : nullptr;
}

void TutorialManager::PointAt(engine::Transform* target) {
    // The arrow assigned to this manager wins over the shared instance; with neither, the script
    // runs on without an arrow.
    TutorialPointer* arrow = pointer                          ? pointer.get()
                             : TutorialPointer::HasInstance() ? TutorialPointer::Instance()
                                                              : nullptr;
    if (arrow) arrow->SetTargetPoint(target);
}

void TutorialManager::ClearPointer() {
    TutorialPointer* arrow = pointer                          ? pointer.get()
                             : TutorialPointer::HasInstance() ? TutorialPointer::Instance()
                                                              : nullptr;
    if (arrow) arrow->ClearTargetPoint();
}

void TutorialManager::SetWaveButton(bool isEnable) {
    // Without a wave handler the call does nothing, so the script also runs where that part of the
    // interface is absent.
    if (UIEnemyWaveHandler* ui = UIEnemyWaveHandler::Instance()) ui->SetButtonStatus(isEnable);
}
