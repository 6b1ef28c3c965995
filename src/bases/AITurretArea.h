// The pay area of a base where the player buys a helper turret: paid for like the carrier
// area, it opens once: the turret of its kind stands up on the area with a shooter on it that
// aims at the nearest zombie by itself. The paid coins and the opened turret are saved per
// area id; a lost base or a completed level clears them.
#pragma once

#include <string>

#include "bases/HelperPayment.h"
#include "game/SharedTypes.h"

class BaseTurret;

class AITurretArea : public HelperPayArea {
    LW_COMPONENT(AITurretArea)

    // --- settings (besides those of every helper area; aiCost is the turret's price) --------
    StackType turretType = StackType::Arrow;  // Arrow, Bullet or Laser
    // The three candidate turrets standing (hidden) on the area.
    engine::Ref<BaseTurret> arrowTurret;
    engine::Ref<BaseTurret> bulletTurret;
    engine::Ref<BaseTurret> laserTurret;
    // aiSpawnPoint is the turret's seat; baseController is found above the area at start.

    // --- run-time ----------------------------------------------------------------------------
    engine::Ref<BaseTurret> currentTurret;
    engine::Ref<CharacterHandler> ai;
    bool isDestroyed = false;

    bool IsOpened() const;
    bool TakesPayments() const override;
    bool IsLocked() const override { return isDestroyed || HelperPayArea::IsLocked(); }

    // Puts up the turret with its shooter and saves it as opened.
    void OpenTurret();
    // A full payment opens the turret.
    void PaymentStep() override;

    void Destroy() override;
    void Repair() override;
    void OnLevelCompleted() override;

    void Start() override;

protected:
    std::string PaidAmountKey() const override;

private:
    void StartSteps();
};
