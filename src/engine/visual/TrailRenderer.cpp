/*
 * Keeps a trail's points ordered oldest first: each Step ages them, drops the expired ones, then
 * may append the object's position. Disabling only leaves the registry's list, so stored points
 * stay and stop ageing until the trail is enabled again.
 */
#include "engine/visual/TrailRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

void TrailRenderer::Step(float dt) {
    for (TrailPoint& p : points_) p.age += dt;
    // Points are recorded in order, so the expired ones are all at the front.
    auto alive = std::find_if(points_.begin(), points_.end(),
                              [this](const TrailPoint& p) { return p.age < time; });
    points_.erase(points_.begin(), alive);

    if (!emitting) return;
    const glm::vec3 here = transform()->position();
    // Distance is measured from the last recorded point, so slow movement adds up: at 0.04 a step
    // with a 0.1 minimum, every third step records.
    if (!points_.empty() && glm::distance(points_.back().position, here) < minVertexDistance) {
        return;
    }
    if (static_cast<int>(points_.size()) >= kMaxPoints) points_.erase(points_.begin());
    points_.push_back({here, 0.f});
}

void TrailRenderer::OnEnable() {
    gameObject()->world()->Service<VisualRegistry>().trails().Add(this, visualSlot_);
}

void TrailRenderer::OnDisable() {
    if (auto* r = gameObject()->world()->FindService<VisualRegistry>()) {
        r->trails().Remove(visualSlot_);
    }
}

}  // namespace engine
