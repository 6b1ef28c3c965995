// One entry of the sound table: which clip a Sounds value plays and through which mixer group.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/audio/AudioTypes.h"

namespace engine {
class AudioMixerGroup;
}

struct SoundDefinition {
    Sounds Type = Sounds::ButtonClick;
    engine::AudioClipPtr Clip;
    std::shared_ptr<engine::AudioMixerGroup> Mixer;
    // How many players of this sound may play at once; one more restarts the oldest.
    int maxOverlap = 4;
};
