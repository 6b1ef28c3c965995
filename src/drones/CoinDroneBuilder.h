// The coin drone of a base and the pad it sleeps on.
#pragma once

namespace engine {
class World;
}  // namespace engine

class BaseController;

// Called by the level content for every base once its yard, wall, turrets and factories are
// built; `isLastBase` is true for the base at the back of the level.
void BuildCoinDronePad(engine::World& world, BaseController* base, bool isLastBase);
