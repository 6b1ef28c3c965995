// A ribbon that follows its object: each frame (LateFrame phase, after everything moved) the
// object's world position is recorded, and points older than `time` seconds fall off the
// tail. The renderer draws the points oldest first, fading towards the tail, and joins the
// newest point to the object while the trail is emitting.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/visual/VisualRegistry.h"

namespace engine {

struct TrailPoint {
    glm::vec3 position;
    float age;  // seconds since recorded
};

class TrailRenderer : public Component {
    LW_COMPONENT(TrailRenderer)
public:
    float time = 0.5f;   // how long a point lives, seconds of game time
    float width = 0.1f;  // metres, at the head; the tail narrows to nothing
    Color color = Color::white();
    bool emitting = true;            // off: no new points, the old ones still age out
    float minVertexDistance = 0.1f;  // a new point only once the object moved this far
    // Bound on the stored points: a fast object with a long trail drops its oldest first.
    static constexpr int kMaxPoints = 256;

    const std::vector<TrailPoint>& points() const { return points_; }  // oldest first
    void Clear() { points_.clear(); }
    // Ages the points by dt and records the object's position (the registry calls it).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VisualList<TrailRenderer>;
    VisualSlot visualSlot_;
    std::vector<TrailPoint> points_;
};

}  // namespace engine
