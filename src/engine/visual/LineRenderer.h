// A polyline drawn as a flat ribbon that always faces the camera (laser beams, aim lines,
// tutorial pointers). Points are in world space, or in the object's local space when
// useWorldSpace is off. Disable the component to hide it.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/visual/VisualRegistry.h"

namespace engine {

class LineRenderer : public Component {
    LW_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> positions;
    float width = 0.1f;  // metres
    Color color = Color::white();
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored.
    void SetPosition(int index, const glm::vec3& position);
    void SetPositions(const std::vector<glm::vec3>& points) { positions = points; }
    // The points in world space, whatever the setting (what the renderer draws).
    void GetWorldPositions(std::vector<glm::vec3>& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VisualList<LineRenderer>;
    VisualSlot visualSlot_;
};

}  // namespace engine
