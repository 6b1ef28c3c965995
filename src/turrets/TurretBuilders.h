// Builders of turrets and of the pooled projectile templates, with procedural looks a player
// tells apart at a glance: the arrow turret a crossbow frame (stock and bow arms), the bullet
// turret a long barrel, the laser turret a glowing emitter. Each turret has a base, a shaft
// that turns, a muzzle, mount, dismount and carrier points, box slots beside it, a boarding
// trigger, the aim line and, over an AI turret, the no-ammunition sign.
#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Transform;
class World;
}  // namespace engine

class BaseTurret;
class ObjectPooler;

enum class TurretKind { Arrow, Bullet, Laser };

struct TurretBuildSettings {
    bool isAITurret = false;
    int ammoPointCount = 3;
    int ammoCountPerBox = 10;
    int penetrationCount = 1;
};

// A turret of the kind at `position` under `parent` (none: the active scene). The parents
// must carry no rotation: the shaft's yaw 0 faces world forward (+z, towards the forest).
BaseTurret* BuildTurret(engine::World& world, TurretKind kind, engine::Transform* parent,
                        const glm::vec3& position, const TurretBuildSettings& settings = {});

// The BulletController, ArrowController and LaserRayController templates (inactive, with
// trails and the ray line) under the pool's object, added to its ItemsToPool.
void BuildProjectileTemplates(engine::World& world, ObjectPooler& pool);
