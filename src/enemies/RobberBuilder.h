// A small heist yard for the robber: a walled house with a front and a back door and a
// diamond on a stand inside, a van parked outside, the walkable grid around them, and the
// robber with its navigation agent. Stands on its own; the level content does not use it.
#pragma once

#include <glm/vec3.hpp>

namespace engine {
class NavSurface;
class Scene;
class World;
}  // namespace engine
class RobberBehaviour;

struct RobberHeist {
    RobberBehaviour* robber = nullptr;
    engine::NavSurface* surface = nullptr;
};

// The yard is 24 x 24 m centred on `origin`; the house spans 8 x 6 m in its middle with the
// front door on its -z side and the back door on its +z side.
RobberHeist BuildRobberHeist(engine::World& world, engine::Scene& scene, const glm::vec3& origin);
