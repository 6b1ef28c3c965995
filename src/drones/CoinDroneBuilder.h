// The coin drone of a base and the pad it sleeps on.
#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Transform;
class World;
}  // namespace engine

class BaseController;
class CoinDroneBase;

// Called by the level content for every base once its yard, wall, turrets and factories are
// built; `isLastBase` is true for the base at the back of the level. The pad stands at the
// base's coin-drone tutorial point, with the drone asleep on it.
void BuildCoinDronePad(engine::World& world, BaseController* base, bool isLastBase);

// A pad under `parent` at `localPosition` (on the ground) with its drone beside it in the
// hierarchy; the pad becomes one of the base's buildings when a base is given.
CoinDroneBase* BuildCoinDronePadAt(engine::World& world, engine::Transform* parent,
                                   const glm::vec3& localPosition, BaseController* base);
