// Connects the game scene's subsystems where one reaches another through a seam: the screens'
// settings button opens the settings menu.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/World.h"

namespace content {

class SceneWiring : public engine::Component {
    LW_COMPONENT(SceneWiring)
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription settingsButton_;
};

}  // namespace content
