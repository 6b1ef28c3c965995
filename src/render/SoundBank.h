// The game's sounds, synthesised at start-up so no sound files are needed: short shots,
// hits, coins, a wall falling, an explosion, an interface click and a music loop for each
// game state. A clip is matched to a sound by its name (see KindForClipName); a clip that
// carries its own samples plays those instead.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace render {

enum class SoundKind {
    Shot,
    Hit,
    Coin,
    WallFall,
    Explosion,
    Click,
    Generic,
    MusicMenu,
    MusicGameplay,
    MusicGameOver,
    MusicWin,
    Count
};
constexpr int kSoundKindCount = static_cast<int>(SoundKind::Count);

// Case-insensitive words in the clip's name: "music", "theme", "bgm" or "loop" make it music
// ("menu", "over"/"lose"/"fail", "win"/"complete" pick the state; gameplay otherwise);
// "explo"/"nuke"/"bomb", "wall"/"collapse"/"fall"/"destroy", "coin"/"money"/"pay",
// "shot"/"shoot"/"gun"/"fire"/"bullet"/"arrow"/"laser", "hit"/"hurt"/"impact"/"damage",
// "click"/"button"/"tap"/"pop"/"ui"; anything else is a short generic blip.
SoundKind KindForClipName(std::string_view name);
bool IsMusic(SoundKind kind);

class SoundBank {
public:
    static constexpr int kRate = 44100;

    SoundBank();
    // Mono samples in -1..1 at kRate. Music loops end exactly on a bar, so they repeat cleanly.
    const std::vector<float>& Samples(SoundKind kind) const {
        return sounds_[static_cast<std::size_t>(kind)];
    }

private:
    std::array<std::vector<float>, kSoundKindCount> sounds_;
};

}  // namespace render
