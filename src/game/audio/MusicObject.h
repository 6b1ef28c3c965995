// A pooled music player (see MusicManager).
#pragma once

#include "game/audio/AudioPlayerObject.h"

class MusicObject : public AudioPlayerObject {
    LW_COMPONENT(MusicObject)
};
