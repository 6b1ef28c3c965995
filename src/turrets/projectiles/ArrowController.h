// One arrow in flight, from the arrow turret's pool. It flies exactly like a bullet.
#pragma once

#include <array>

#include "turrets/projectiles/TravellingProjectile.h"

class ArrowController : public TravellingProjectile {
    LW_COMPONENT(ArrowController)

    static inline std::array<engine::RaycastHit, kHitBufferSize> hitBuffer{};

protected:
    std::span<engine::RaycastHit> HitBuffer() override { return hitBuffer; }
};
