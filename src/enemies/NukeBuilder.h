// The launch pad of the nuclear strike with its launcher and warhead.
#pragma once

namespace engine {
class World;
}  // namespace engine

class BaseController;

// Called by the level content for every base once its yard, wall, turrets and factories are
// built; `isLastBase` is true for the base at the back of the level.
void BuildNukePad(engine::World& world, BaseController* base, bool isLastBase);
