// The checks a level must pass before it is played, on top of the file's own form: in each
// yard every place the player stands on to do something (a factory's pad, a turret, the
// repair spot, the helper areas, the drone pads, the desks, the nuke pad) is reached on
// purpose, and every wave group fits the nest it plays in.
//
// - Spots apart: no two spots' triggers come closer than the player's width, so standing on
//   one never also loads from, boards or pays at another.
// - Walks clear: the walks a player makes in a yard (from the start point to each spot, from
//   a factory to the turrets that fire its boxes, and the tutorial's round from the first
//   turret through the shops) pass through no other spot, with the player's width.
// - Groups fit: a wave group never holds more zombies than the nest has spawn points (a
//   group's zombies each take a point of their own; the rest would be dropped).
//
// - Ammunition made: every turret of a base takes boxes that a factory of that base makes.
// - Base whole: every base has its wall, its run points, and (behind another base) its door.
// - Strike in the last base: the last base has the strike's pad and its launcher.
// - Sales as named: each base has the pay areas and the drone pad its sale entry names, at the
//   entry's prices, and no others; the first level's Base1 sells the carrier and the helper
//   turret, which the tutorial has the player buy.
// - Names known: every sprite an image of the level names has a drawing, and every text key
//   a label of the level is bound to has a text in each language.
//
// Each refusal names the data file and the JSON path of what is wrong.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameData.h"

struct EnemyWave;
class Level;

namespace content {

struct ContentIssue {
    std::string file;     // "levels/level_01.json"
    std::string path;     // "/bases/0/yard/repairSpot"
    std::string message;  // what is wrong, naming the other spot or the numbers
    std::string Text() const { return file + ": " + path + ": " + message; }
};

// The player's body is a capsule of this radius: two spots must stand at least twice it apart.
inline constexpr float kPlayerRadius = 0.45f;

// Checks the yards of a level template built from `layout` (`file` names its data file).
std::vector<ContentIssue> CheckLevelYards(const Level& level, const LevelLayout& layout,
                                          const std::string& file);

// Checks that no group of `waves` is larger than the nest of `layout` has spawn points.
// `waveFile` names the table's file; the nest's own count sits in `levelFile` at /nest.
std::vector<ContentIssue> CheckWaveGroups(const EnemyWave& waves, const LevelLayout& layout,
                                          const std::string& waveFile);

// Checks that every turret's ammunition is made by a factory of its own base.
std::vector<ContentIssue> CheckTurretAmmunition(const Level& level, const LevelLayout& layout,
                                                const std::string& file);

// Checks that every base has its wall and run points, every base behind another a door in its
// gate, and the last base the strike's pad and launcher.
std::vector<ContentIssue> CheckBaseParts(const Level& level, const LevelLayout& layout,
                                         const std::string& file);

// Checks that every base sells what its sale entry (or the default sale) names, at those
// prices, and nothing else; the level in the catalogue's first place must sell the tutorial's
// carrier and helper turret in Base1.
std::vector<ContentIssue> CheckSales(const Level& level, const LevelLayout& layout,
                                     const std::string& file);

// Whether the renderer has a drawing for a sprite name.
using SpriteLookup = std::function<bool(std::string_view)>;

// Checks that every image of the level names a known sprite (skipped without `hasSprite`)
// and every bound label a text key with a text in each language of the table in use.
std::vector<ContentIssue> CheckNamedEntries(const Level& level, const std::string& file,
                                            const SpriteLookup& hasSprite);

// Every check over every shipped level: builds each template in a scratch world, reads each
// level's wave table from `folder`/waves, and returns what is refused (empty when all pass).
// The level files are named as `folder`/levels/levels.json lists them.
// Sprite names are checked only when `hasSprite` is given (the renderer knows them).
std::vector<ContentIssue> CheckShippedContent(const std::string& folder,
                                              const LevelCatalogue& levels,
                                              const SpriteLookup& hasSprite = {});

// A spot of a yard as the checks see it, for pictures of the level: its trigger's rectangle
// on the ground (world x, z) and what it is ("repair spot", "Arrow turret", ...).
struct YardSpotRect {
    std::string name;
    glm::vec2 lo{0.f}, hi{0.f};
};
std::vector<YardSpotRect> LevelYardSpots(const Level& level, const LevelLayout& layout);

// The whole refusal as one message for start-up ("content check failed: ..."), or empty.
std::string ContentIssuesText(const std::vector<ContentIssue>& issues);

}  // namespace content
