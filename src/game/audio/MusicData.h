// One entry of the music list: a clip, its mixer group and the session states it plays in.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Object.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/MusicObject.h"
#include "game/session/GameStates.h"

namespace engine {
class AudioMixerGroup;
}

struct MusicData {
    Musics Type = Musics::Intro;
    engine::AudioClipPtr Clip;
    std::shared_ptr<engine::AudioMixerGroup> Mixer;
    std::vector<GameStates> gameState;
    // The player now playing this music (set at run time).
    engine::Ref<::MusicObject> MusicObject;
};
