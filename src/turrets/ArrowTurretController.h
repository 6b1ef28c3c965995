// The arrow turret: a crossbow frame that fires pooled ArrowControllers, no muzzle effects.
// The tutorial's main turret is one; boarding it during the GoToTurret step tells the tutorial.
#pragma once

#include "turrets/FiringTurret.h"

class ArrowTurretController : public FiringTurret {
    LW_COMPONENT(ArrowTurretController)

    void CharacterMount(CharacterHandler* character) override;
    void Shoot() override;
};
