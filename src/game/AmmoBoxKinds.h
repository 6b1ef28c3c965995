// What every subsystem agrees on about a kind of ammunition box: the pool key its boxes are
// kept under and the colour of its crates (factories, piles, pay-area displays and plinths).
#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "game/SharedTypes.h"

// The pool key of a box of that kind ("ArrowBox", "BulletBox", ...); empty for None.
std::string_view AmmoBoxPoolKey(StackType type);
// The colour of that kind's crates; a neutral grey for None.
engine::Color AmmoBoxColor(StackType type);
