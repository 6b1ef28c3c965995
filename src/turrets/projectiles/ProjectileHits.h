// What the projectiles share about striking zombies: the layer they look on and the order in
// which a ray's hits are taken.
#pragma once

#include <glm/vec3.hpp>
#include <span>

#include "engine/physics/RaycastHit.h"

namespace ProjectileHits {

// The zombies' sensor layer "EnemySensor". Zombies whose body and sensor share one object on
// the "Enemy" layer are seen there too, but only through their trigger, so a zombie is not
// struck twice through its two shapes.
struct EnemyQuery {
    int mask = 0;
    int sensorLayer = -1;
    int enemyLayer = -1;
};
EnemyQuery EnemySensorQuery();
// Drops the hits that the query does not count; returns the kept ones, in order.
std::span<engine::RaycastHit> Keep(std::span<engine::RaycastHit> hits, const EnemyQuery& query);
// Nearest first by squared distance from `origin` to each hit point; stable, no allocation.
void SortNearestFirst(std::span<engine::RaycastHit> hits, const glm::vec3& origin);

}  // namespace ProjectileHits
