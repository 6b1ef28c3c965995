// A plain pooled projectile with a range and a damage. No turret fires one; it is kept for
// scene data that names it.
#pragma once

#include "toolkit/pool/PoolableObject.h"

class ProjectileController : public PoolableObject {
    LW_COMPONENT(ProjectileController)

    float Range = 10.f;
    float Damage = 10.f;

    virtual void Shoot() {}
};
