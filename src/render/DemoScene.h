// A small scene to look at the renderer with: the ground, a base yard, the first wall, three
// turrets behind it, the player, and a few dozen zombies (capsules) on the field in front.
// The layout follows the level directions: +z towards the forest, y up.
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/core/Color.h"

namespace engine {
class World;
}

namespace render {

inline constexpr engine::Color kDemoWallColor{0.56f, 0.40f, 0.27f, 1.f};
inline constexpr engine::Color kDemoZombieColor{0.80f, 0.16f, 0.22f, 1.f};
inline constexpr float kDemoWallZ = 20.f;
inline constexpr int kDemoZombieCount = 40;

// Creates the objects in the world's active scene.
void BuildDemoScene(engine::World& world);

struct DemoCamera {
    glm::mat4 view;
    glm::mat4 projection;
};
// Behind and above the player, looking towards the forest and down at about 45 degrees.
DemoCamera MakeDemoCamera(float aspect);

}  // namespace render
