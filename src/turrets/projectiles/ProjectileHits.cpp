/*
 * Three steps around a raycast, used in this order by the laser and the travelling projectiles:
 * build the layer mask, filter the hits, sort them. Filtering and sorting work inside the caller's
 * buffer, so the returned span is valid only until that buffer is filled again.
 */
#include "turrets/projectiles/ProjectileHits.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"

namespace ProjectileHits {

EnemyQuery EnemySensorQuery() {
    EnemyQuery q;
    q.sensorLayer = engine::LayerMask::NameToLayer("EnemySensor");
    q.enemyLayer = engine::LayerMask::NameToLayer("Enemy");
    // A missing layer is negative and must not be used as a shift. If both are missing the mask
    // stays 0, and callers skip the raycast.
    if (q.sensorLayer >= 0) q.mask |= 1 << q.sensorLayer;
    if (q.enemyLayer >= 0) q.mask |= 1 << q.enemyLayer;
    return q;
}

std::span<engine::RaycastHit> Keep(std::span<engine::RaycastHit> hits, const EnemyQuery& query) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const engine::Collider* c = hits[i].collider();
        if (!c) continue;
        const int layer = c->gameObject()->layer();
        const bool counts =
            layer == query.sensorLayer || (layer == query.enemyLayer && c->isTrigger());
        // kept never passes i, so compacting in place overwrites no unread hit.
        if (counts) hits[kept++] = hits[i];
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
        // Strictly greater, so equal distances keep their order. Keys 9, 4, 1 become 4, 9, 1 and
        // then 1, 4, 9.
        while (j > 0 && sq(hits[j - 1]) > key) {
            hits[j] = hits[j - 1];
            --j;
        }
        hits[j] = moving;
    }
}

}  // namespace ProjectileHits
