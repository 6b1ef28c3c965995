// Keeps its object turned towards the rendering camera every frame: world-space bars and
// labels that must always read face-on.
#pragma once

#include "engine/scene/Component.h"

class Billboard : public engine::Component {
    LW_COMPONENT(Billboard)

    // Take the yaw from the camera rather than from the direction to it, so a row of bars
    // stays parallel to the screen instead of fanning out.
    bool noRotateY = true;

    // After Update and the tweens, so it faces the camera from wherever it was moved to.
    void LateUpdate() override;
    // Turns the object towards the main camera now; false when there is none.
    bool Face();
};
