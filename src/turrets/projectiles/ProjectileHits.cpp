#include "turrets/projectiles/ProjectileHits.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace ProjectileHits {

EnemyQuery EnemySensorQuery() {
    const int sensor = engine::LayerMask::NameToLayer("EnemySensor");
    if (sensor >= 0) return {1 << sensor, false};
    const int enemy = engine::LayerMask::NameToLayer("Enemy");
    if (enemy >= 0) return {1 << enemy, true};
    return {};
}

std::span<engine::RaycastHit> Keep(std::span<engine::RaycastHit> hits, const EnemyQuery& query) {
    if (!query.triggersOnly) return hits;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const engine::Collider* c = hits[i].collider();
        if (c && c->isTrigger()) hits[kept++] = hits[i];
    }
    return hits.first(kept);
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
