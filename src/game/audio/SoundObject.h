// A pooled one-shot or looping sound effect player (see SoundManager::PlaySound).
#pragma once

#include "game/audio/AudioPlayerObject.h"

class SoundObject : public AudioPlayerObject {
    LW_COMPONENT(SoundObject)
};
