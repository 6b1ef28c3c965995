/*
 * Holds an editable list of points and hands it out in world space, converting through the
 * transform when the points are local. Enabling enters the line in the world's VisualRegistry and
 * disabling takes it out through the same slot.
 */
#include "engine/visual/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // Existing points survive a resize, added ones start at the origin, and a negative count
    // empties the line.
    positions.resize(count < 0 ? 0 : static_cast<std::size_t>(count), glm::vec3(0.f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside 0.." +
                 std::to_string(positionCount() - 1) + " on " + name());
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::GetWorldPositions(std::vector<glm::vec3>& out) const {
    out.clear();
    if (useWorldSpace) {
        out.insert(out.end(), positions.begin(), positions.end());
        return;
    }
    const Transform* t = transform();
    for (const glm::vec3& p : positions) out.push_back(t->TransformPoint(p));
}

void LineRenderer::OnEnable() {
    gameObject()->world()->Service<VisualRegistry>().lines().Add(this, visualSlot_);
}

void LineRenderer::OnDisable() {
    // The registry may be absent here, and then there is no list to leave.
    if (auto* r = gameObject()->world()->FindService<VisualRegistry>()) {
        r->lines().Remove(visualSlot_);
    }
}

}  // namespace engine
