#include "turrets/TurretBuilders.h"

BaseTurret* BuildTurret(engine::World&, TurretKind, engine::Transform*, const glm::vec3&,
                        const TurretBuildSettings&) {
    return nullptr;
}

void BuildProjectileTemplates(engine::World&, ObjectPooler&) {}
