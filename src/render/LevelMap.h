// A level seen from above, as a flat picture for whoever lays out levels: the yards, walls and
// doors, the turrets and factories in their ammunition's colours, every spot's trigger, the
// walks a player makes in a yard, the nest's spawn points and the zombies' way to the wall.
// The forest is at the top (+z up), x runs left to right as the player sees it.
#pragma once

#include <string>

#include "render/Image.h"

namespace render {

struct LevelMapResult {
    int code = 0;         // 0 written, 1 could not write, 2 bad input (no such level, bad data)
    std::string message;  // what went wrong, or where it was written
};

// Draws level `number` (1 = the first template in data/levels/levels.json) into `out`.
LevelMapResult DrawLevelMap(int number, Image& out);
// The same, written as a PNG at `path`.
LevelMapResult WriteLevelMap(int number, const std::string& path);

// The colours the map draws a spawn point and a turret of each kind in (r, g, b).
inline constexpr uint8_t kMapSpawnPoint[3] = {235, 45, 45};

}  // namespace render
