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
// Each refusal names the data file and the JSON path of what is wrong.
#pragma once

#include <string>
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

// Every check over every shipped level: builds each template in a scratch world, reads each
// level's wave table from `folder`/waves, and returns what is refused (empty when all pass).
// The level files are named as `folder`/levels/levels.json lists them.
std::vector<ContentIssue> CheckShippedContent(const std::string& folder,
                                              const LevelCatalogue& levels);

// The whole refusal as one message for start-up ("content check failed: ..."), or empty.
std::string ContentIssuesText(const std::vector<ContentIssue>& issues);

}  // namespace content
