// The hidden "Korvel Wait" object that drives the wait scheduler: one frame pass per Update and
// one physics-step pass per FixedUpdate. Made on first need, it survives scene loads; when it
// goes (the world shuts down) every wait goes with it.
#pragma once

#include "engine/scene/World.h"

class KorvelWaitDriver : public engine::Component {
    LW_COMPONENT(KorvelWaitDriver)

    // Creates the driver in the current world (the scheduler's first-need hook).
    static void Create();

    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};
