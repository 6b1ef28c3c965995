// Draws the title clip of the logo scene: the title grows in and brightens while the clip runs.
#pragma once

#include "engine/ui/Label.h"
#include "engine/video/VideoPlayer.h"

namespace content {

class LogoTitle : public engine::Component {
    LW_COMPONENT(LogoTitle)

    engine::Ref<engine::VideoPlayer> video;
    engine::Ref<engine::Label> title;

    void LateUpdate() override;
};

}  // namespace content
