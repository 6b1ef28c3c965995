// Leads a new player through the first level in twelve steps (fetch ammunition, go to the
// turret, start and fight the first battle, leave the turret, wake the coin drone, buy a
// carrier, a base upgrade, a character upgrade and a turret helper, use the nuke), and asks
// for the wall to be repaired when it is damaged between battles. Each step shows a prompt
// (TutorialUI) and the ground arrow or a hand, and waits until the game reports that the
// player did the thing; the step reached is saved.
//
// Reporters (the character, the turret, the nest, the drone, the pay areas, the desks, the
// nuke pad) check IsTutorialFinished() and CurrentState() and then set their flag on the
// instance: ReportIfAt() does both.
#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/SharedTypes.h"
#include "toolkit/singleton/MonoSingleton.h"

class BaseController;
class TutorialPointer;

namespace engine {
class Transform;
}

class TutorialManager : public MonoSingleton<TutorialManager> {
    LW_COMPONENT(TutorialManager)

    // --- scene settings -------------------------------------------------------------------
    engine::Ref<TutorialPointer> pointer;

    // --- progress reports (live only while the scene lives) -------------------------------
    bool IsReachedAmmoFactory = false;
    bool IsReachedMainTurret = false;
    bool IsBattleStarted = false;
    bool IsCoinDroneActivated = false;
    bool IsAmmoHelperActivated = false;
    bool IsBaseUpgradeReached = false;
    bool IsBaseUpgradeClosed = false;
    bool IsPlayerUpgradeReached = false;
    bool IsPlayerUpgradeClosed = false;
    bool IsTurretHelperActivated = false;
    bool IsNukeReached = false;

    // --- own flags ------------------------------------------------------------------------
    bool isWallRepairInProgress = false;  // the repair prompt is up
    bool isButtonOpened = false;          // the wave button was released once after the tutorial

    // --- saved progress -------------------------------------------------------------------
    // The stored flag, or any level after the first.
    static bool IsTutorialFinished();
    static void SetIsTutorialFinished(bool value);
    // The stored step; a stored value outside the steps is logged and read as GatherAmmo.
    static TutorialStates CurrentState();
    static void SetCurrentState(TutorialStates state);

    // For reporters: when the tutorial is unfinished and at `step`, sets `flag` on the scene's
    // manager (quietly nothing without one). Returns whether it did.
    static bool ReportIfAt(TutorialStates step, bool TutorialManager::*flag);

    // --- prompts: text keys (data/texts.json holds the texts, trailing blanks included) ---
    static constexpr std::string_view TextRepairWall = "tutorial.repair_wall";
    static constexpr std::string_view TextGatherAmmo = "tutorial.gather_ammo";
    static constexpr std::string_view TextGoToTurret = "tutorial.go_to_turret";
    static constexpr std::string_view TextStartBattle = "tutorial.start_battle";
    static constexpr std::string_view TextAim = "tutorial.aim";
    static constexpr std::string_view TextDismount = "tutorial.dismount";
    static constexpr std::string_view TextCoinDrone = "tutorial.coin_drone";
    static constexpr std::string_view TextHelperAmmo = "tutorial.helper_ammo";
    static constexpr std::string_view TextBaseUpgrade = "tutorial.base_upgrade";
    static constexpr std::string_view TextPlayerUpgrade = "tutorial.player_upgrade";
    static constexpr std::string_view TextHelperTurret = "tutorial.helper_turret";
    static constexpr std::string_view TextNuke = "tutorial.nuke";

    // --- routines -------------------------------------------------------------------------
    engine::Routine TutorialMainRoutine();
    engine::Routine RepairWallRoutine();
    engine::Routine WaitForNonCombatRoutine();
    engine::Routine GatherAmmoRoutine();
    engine::Routine GoToTurretRoutine();
    engine::Routine StartBattleRoutine();
    engine::Routine AimRoutine();
    engine::Routine FinishBattleRoutine();
    engine::Routine DismountRoutine();
    engine::Routine CoinDroneActivateRoutine();
    engine::Routine HelperAmmoRoutine();
    engine::Routine BaseUpgradeRoutine();
    engine::Routine PlayerUpgradeRoutine();
    engine::Routine HelperTurretRoutine();
    engine::Routine NukeRoutine();

    // Before the first frame: starts the script unless the tutorial is finished.
    void Start() override;
    // Releases the wave button once, the first frame of play after the tutorial is finished.
    void Update() override;

    // --- what the script reads of the game ------------------------------------------------
    // Each is safe when its counterpart is missing from the scene. Virtual so that a test can
    // stand in for the parts of the game it does not build.
    // The base the player's character is in, or none.
    virtual BaseController* currentBase() const;
    // The nest has zombies alive or still to come.
    virtual bool isInBattle() const;
    // The player's character is not in its turret state.
    virtual bool isDismounted() const;
    // The current base's wall is more than 1 below full health.
    virtual bool IsWallDamaged() const;
    virtual bool IsCoinDroneAwake() const;
    virtual bool CanAffordAICarrier() const;
    virtual bool CanAffordAITurret() const;
    virtual bool CanAffordAnyBaseUpgrade() const;
    virtual bool CanAffordAnyPlayerUpgrade() const;
    // The squared length, in cm², of the current touch's drag.
    virtual float DragTotalCmSquared() const;

private:
    // The upgrade panels opening and closing are reported to the script from here.
    void ListenToUpgradePanels();

    engine::Subscription basePanelOpened_, basePanelClosed_, playerPanelOpened_, playerPanelClosed_;
    engine::Subscription levelComplete_;

    bool IsCurrentBaseDestroyed() const;
    bool IsCurrentBaseLast() const;
    // A tutorial point of the current base (none without a base).
    engine::Transform* Point(engine::Transform* (BaseController::*point)() const) const;
    void PointAt(engine::Transform* target);
    void ClearPointer();
    static void SetWaveButton(bool isEnable);
};
