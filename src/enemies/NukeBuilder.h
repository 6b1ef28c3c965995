// The launch pad of the nuclear strike with its launcher and warhead, in plain shapes and
// colours: a dark pad with a yellow hazard rim, the price ring on the ground and the price
// above it; beside it a launcher on a concrete plinth that turns and tilts, holding a white
// missile with a red nose and fins; the target out in the zombie field with the blast.
#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Transform;
class World;
}  // namespace engine

class BaseController;
class NukeBaseController;

struct NukePadSettings {
    glm::vec3 padPosition{0.f};                 // world; the paying sensor's centre on the ground
    glm::vec3 launcherOffset{-5.f, 0.f, -1.f};  // from the pad, world axes
    glm::vec3 targetPosition{0.f, 0.5f, 30.f};  // world; where the warhead goes
    // About three seconds from a base's back to the field. The steering must be quick for the
    // speed: a slower turn trails the line to the target and lands metres wide of it.
    float warheadMoveSpeed = 12.f;
    float warheadAimSpeed = 5.f;
    float warheadRotateSpeed = 2.f;
    BaseController* base = nullptr;  // whose loss closes the pad
};

// How far in front of its base's wall a pad's warhead lands.
inline constexpr float kNukeTargetBeforeWall = 16.f;

// A pad under `parent` (in an activation batch, so every field is set before it wakes).
NukeBaseController* BuildNukePadAt(engine::World& world, engine::Transform* parent,
                                   const NukePadSettings& settings);

// Called by the level content for every base once its yard, wall, turrets and factories are
// built. Every base gets a pad at its nuke tutorial point, so the strike can be bought from
// whichever base the player holds; the pads share the one saved paid amount. `isLastBase` is
// not needed for that.
void BuildNukePad(engine::World& world, BaseController* base, bool isLastBase);
