// What the projectiles share about striking zombies: the layer they look on and the order in
// which a ray's hits are taken.
#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"

namespace ProjectileHits {

// The mask of the "EnemySensor" layer; nothing (0) while no layer has that name.
int EnemySensorMask();
// Nearest first by squared distance from `origin` to each hit point; stable, no allocation.
void SortNearestFirst(std::span<engine::RaycastHit> hits, const glm::vec3& origin);

}  // namespace ProjectileHits
