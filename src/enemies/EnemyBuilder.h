// Builders of the enemies' objects with procedural looks: the three zombie templates (told
// apart by colour and size, and differing in health and speed), the nest with its spawn
// points, and the pool templates of the hit effects. Zombie values come from
// data/zombies.json.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Color.h"
#include "game/SharedTypes.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine
class EnemyController;
class EnemyForest;

// The values of one zombie template.
struct ZombieSettings {
    EnemyType type = EnemyType::ZombieA;
    float maxHealth = 5.f;
    float moveSpeed = 5.f;
    float scale = 1.f;  // of the model; bigger zombies also play their walk slower
    engine::Color bodyColor = engine::Color::white();
    engine::Color headColor = engine::Color::white();
    engine::AnimationCurve damageCurve;  // blow damage by level number
    float deathTime = 5.f;
};

struct ZombieSettingsLoadResult {
    std::optional<std::vector<ZombieSettings>> zombies;
    std::string error;
    explicit operator bool() const { return zombies.has_value(); }
};
// data/zombies.json (or another file): one entry per zombie type.
ZombieSettingsLoadResult LoadZombieSettings(const std::string& path);
ZombieSettingsLoadResult LoadZombieSettings();
// Built-in values, the same as the shipped file (a fallback for tools and tests).
ZombieSettings DefaultZombieSettings(EnemyType type);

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
