// The ears of the scene (usually on the main camera) and the game's master volume and pause.
// With no audio device (headless) nothing is heard; the values are kept for whoever mixes.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
    LW_COMPONENT(AudioListener)

    // Master volume, 0 to 1 (values outside are clamped). 1 at start-up.
    static float volume();
    static void SetVolume(float volume);
    // While paused, no source advances.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
