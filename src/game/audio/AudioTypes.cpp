/*
 * Converts the music and sound enums to their names and back by using the enum value as an index
 * into a name table. The tables must therefore follow enum order and have no gap, since an
 * unfilled entry would be a null pointer.
 */
#include "game/audio/AudioTypes.h"

#include <array>

namespace {

constexpr std::array<const char*, kMusicsCount> kMusicNames = {"Intro", "GamePlay", "GameOver",
                                                               "Win"};
constexpr std::array<const char*, kSoundsCount> kSoundNames = {
    "ButtonClick", "Hit",       "Scream",      "DwarfScream", "DwarfHammer", "Door",
    "BreakGlass",  "HeadKick",  "PlayerSlash", "PlayerHit",   "Ambient",     "Saw",
    "Coin",        "HitGround", "Run",         "Win",         "Lose",        "Confetti",
    "BulletShot",  "ArrowShot", "LaserShot",   "ZombieDie",   "BoxPickUp",   "BoxDeliver",
    "PayStep",     "Purchase",  "WallHit",     "WallFall",    "NukeLaunch",  "Explosion"};

template <class E, std::size_t N>
const char* NameOf(E value, const std::array<const char*, N>& names) {
    const auto i = static_cast<std::size_t>(value);
    // A negative value becomes a huge index in the cast, so it also ends up as "Unknown".
    return i < N ? names[i] : "Unknown";
}

template <class E, std::size_t N>
std::optional<E> FromName(std::string_view name, const std::array<const char*, N>& names) {
    // Matching is exact and case matters: "GamePlay" gives 1, "gameplay" gives none.
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

const char* ToString(Musics music) {
    return NameOf(music, kMusicNames);
}
const char* ToString(Sounds sound) {
    return NameOf(sound, kSoundNames);
}

std::optional<Musics> MusicsFromName(std::string_view name) {
    return FromName<Musics>(name, kMusicNames);
}
// Separate from the music lookup because names overlap: "Win" is 15 here and 3 there.
std::optional<Sounds> SoundsFromName(std::string_view name) {
    return FromName<Sounds>(name, kSoundNames);
}
