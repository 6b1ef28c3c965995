// Builders of the enemies' objects with procedural looks: the three zombie templates (told
// apart by colour and size, and differing in health and speed), the nest with its spawn
// points, and the pool templates of the hit effects. Zombie values come from
// data/zombies.json.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "enemies/ZombieSettings.h"
#include "game/SharedTypes.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine
class EnemyController;
class EnemyForest;

// Layer and tag names the zombies use.
struct EnemyLayers {
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* EnemyTag = "Enemy";
    // Names the layer if it has no number yet; returns its number.
    static int EnsureEnemyLayer();
};

// An inactive zombie template under parent: body and head primitives, the health bar, the
// sensor trigger and body collider, a rigid body, and the animation driver.
EnemyController* BuildZombieTemplate(engine::World& world, const ZombieSettings& settings,
                                     engine::Transform* parent = nullptr);
EnemyController* BuildZombieTemplate(engine::World& world, EnemyType type,
                                     engine::Transform* parent = nullptr);

// The nest at `position` with `spawnPointCount` points across x (half width `halfWidth`) and
// a template of each zombie type.
EnemyForest* BuildEnemyForest(engine::World& world, const glm::vec3& position,
                              int spawnPointCount = 8, float halfWidth = 12.f,
                              engine::Transform* parent = nullptr);

// Inactive pool templates of BloodParticle, EnemyHitWallParticle and EnemyHitDustParticle
// under parent, for ObjectPooler::ItemsToPool.
std::vector<engine::GameObject*> BuildHitParticleTemplates(engine::World& world,
                                                           engine::Transform* parent);
