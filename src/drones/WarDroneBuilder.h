// The war-drone pad of a base, where the player buys drones.
#pragma once

namespace engine {
class World;
}  // namespace engine

class BaseController;

// Called by the level content for every base once its yard, wall, turrets and factories are
// built; `isLastBase` is true for the base at the back of the level.
void BuildWarDronePad(engine::World& world, BaseController* base, bool isLastBase);
