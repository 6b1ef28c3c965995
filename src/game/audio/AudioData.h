// The game's music list and sound table as data: clip names and lengths (a clip named as one
// of the game's own is heard as that sound, see GameSoundBank::ClipForName), the mixer group each
// plays through, and the session states each music belongs to. Built from JSON by the content code,
// or the defaults.
//
//   { "musics": [ { "type": "Intro", "clip": "intro_theme", "length": 48,
//                   "group": "Music", "gameStates": ["MainMenu"] } ],
//     "sounds": [ { "type": "Coin", "clip": "coin_pick", "length": 0.25, "group": "Sfx" } ] }
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/audio/MusicData.h"
#include "game/audio/SoundDefinition.h"

namespace engine {
class AudioMixer;
}

struct AudioData {
    // Groups "Music" and "Sfx" under "Master", their volumes exposed as "MusicVolume" and
    // "SfxVolume" (dB, default 0).
    std::shared_ptr<engine::AudioMixer> mixer;
    std::vector<MusicData> musics;
    std::vector<SoundDefinition> sounds;

    static constexpr const char* MusicGroup = "Music";
    static constexpr const char* SfxGroup = "Sfx";
    static constexpr const char* MusicVolumeParameter = "MusicVolume";
    static constexpr const char* SfxVolumeParameter = "SfxVolume";

    // The game's mixer with no entries.
    static AudioData Empty();
    // A music loop for each screen (main menu, battle, game over, level won) and a clip for
    // every sound, all synthesised (GameSoundBank).
    static AudioData Defaults();
    // Reads the format above into a fresh mixer. On failure returns false and names the JSON
    // path and what was expected in `error` ("/musics/0/gameStates/1: expected a GameStates
    // name, got \"Menu\""); `out` is then left as it was.
    static bool FromJson(const nlohmann::json& json, AudioData& out, std::string& error);
};
