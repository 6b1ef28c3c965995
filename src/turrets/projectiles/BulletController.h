// One bullet in flight, from the bullet turret's pool.
#pragma once

#include <array>

#include "turrets/projectiles/TravellingProjectile.h"

class BulletController : public TravellingProjectile {
    LW_COMPONENT(BulletController)

    static inline std::array<engine::RaycastHit, kHitBufferSize> hitBuffer{};

protected:
    std::span<engine::RaycastHit> HitBuffer() override { return hitBuffer; }
};
