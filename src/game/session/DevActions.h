// Developer keys for trying the session's ends without playing them: O ends the game as a
// death would, L completes the level as the nuclear strike would. Scripts use them too.
#pragma once

#include "engine/scene/World.h"

class DevActions : public engine::Component {
    LW_COMPONENT(DevActions)
    void Update() override;
};
