// Scrolls the aim line's texture along the line: `scrollSpeed` texture widths a second, the
// offset kept in [0, 1). The renderer reads `texOffset` as the main texture's offset of the
// line it decorates.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class LineRenderer;
}

class AimTrajectoryEffect : public engine::Component {
    LW_COMPONENT(AimTrajectoryEffect)

    float scrollSpeed = 1.f;
    // The line whose texture scrolls (the engine's lines carry their material themselves).
    engine::Ref<engine::LineRenderer> trajectoryMat;
    glm::vec2 texOffset{0.f};

    void Update() override;
};
