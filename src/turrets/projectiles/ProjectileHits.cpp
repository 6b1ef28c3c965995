#include "turrets/projectiles/ProjectileHits.h"

#include <glm/geometric.hpp>

#include "engine/physics/LayerMask.h"

namespace ProjectileHits {

int EnemySensorMask() {
    const int layer = engine::LayerMask::NameToLayer("EnemySensor");
    return layer < 0 ? 0 : (1 << layer);
}

void SortNearestFirst(std::span<engine::RaycastHit> hits, const glm::vec3& origin) {
    // Insertion sort: at most a hundred hits, usually a handful, already nearly in order.
    auto sq = [&](const engine::RaycastHit& h) {
        const glm::vec3 d = h.point - origin;
        return glm::dot(d, d);
    };
    for (std::size_t i = 1; i < hits.size(); ++i) {
        engine::RaycastHit moving = hits[i];
        const float key = sq(moving);
        std::size_t j = i;
        while (j > 0 && sq(hits[j - 1]) > key) {
            hits[j] = hits[j - 1];
            --j;
        }
        hits[j] = moving;
    }
}

}  // namespace ProjectileHits
