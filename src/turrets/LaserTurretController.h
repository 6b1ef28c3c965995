// The laser turret: a glowing emitter that fires an instant pooled LaserRayController. It reads
// the drag from either half of the screen in pixels (converted to centimetres) and lets the
// character take its own seat through OnTurretBoard.
#pragma once

#include "turrets/FiringTurret.h"

class LaserTurretController : public FiringTurret {
    LW_COMPONENT(LaserTurretController)

    void Shoot() override;

protected:
    void PutCharacterOnGun(CharacterHandler* character) override;
    bool IsAimTouching() const override;
    float AimDragCm() const override;
};
