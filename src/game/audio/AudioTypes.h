// The names the game gives its music and sound effects. Sound tables and music lists in the
// scene are keyed by these.
#pragma once

#include <optional>
#include <string_view>

// One loop per screen: the main menu, the battle, the lost level and the won level.
enum class Musics { Intro = 0, GamePlay = 1, GameOver = 2, Win = 3 };

enum class Sounds {
    ButtonClick = 0,
    Hit = 1,
    Scream = 2,
    DwarfScream = 3,
    DwarfHammer = 4,
    Door = 5,
    BreakGlass = 6,
    HeadKick = 7,
    PlayerSlash = 8,
    PlayerHit = 9,
    Ambient = 10,
    Saw = 11,
    Coin = 12,
    HitGround = 13,
    Run = 14,
    Win = 15,
    Lose = 16,
    Confetti = 17,
    // The sounds of play: each turret kind's shot, a zombie's death, the pile, paying, the
    // wall and the strike. (A zombie hit plays Hit, a coin Coin, a button ButtonClick.)
    BulletShot = 18,
    ArrowShot = 19,
    LaserShot = 20,
    ZombieDie = 21,
    BoxPickUp = 22,
    BoxDeliver = 23,
    PayStep = 24,
    Purchase = 25,
    WallHit = 26,
    WallFall = 27,
    NukeLaunch = 28,
    Explosion = 29,
};
inline constexpr int kSoundsCount = 30;
inline constexpr int kMusicsCount = 4;

// The enum's own name ("GamePlay"); "Unknown" for values outside it.
const char* ToString(Musics music);
const char* ToString(Sounds sound);

// The value named exactly so, or none.
std::optional<Musics> MusicsFromName(std::string_view name);
std::optional<Sounds> SoundsFromName(std::string_view name);
