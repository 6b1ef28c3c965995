// The player and base upgrade desks of a base: a kiosk with a counter, a screen and a sign,
// and a pad on the ground in front of it that the player stands on. The player desk is blue,
// the base desk violet, each with its own sign, so they are told apart at a glance.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {
class World;
}  // namespace engine

class BaseController;
class BaseUpgradeDesk;
class PlayerUpgradeDesk;

// Where the desks stand in a base's yard (base space), at the back corners of the yard, clear
// of the factories' pick-up pads and the drone pads. The base's tutorial points for the desks
// are moved onto them.
inline constexpr glm::vec3 kPlayerDeskLocal{-9.f, 0.f, -6.f};
inline constexpr glm::vec3 kBaseDeskLocal{9.f, 0.f, -6.f};
// The pad the player stands on (the desk's trigger), in metres.
inline constexpr float kDeskPadSize = 2.6f;
// The colours the two desks are told apart by; each desk's panel (and the menu's list of the
// character's upgrades) wears its desk's colour too.
inline constexpr engine::Color kPlayerDeskColor{0.2f, 0.5f, 0.95f, 1.f};
inline constexpr engine::Color kBaseDeskColor{0.62f, 0.32f, 0.86f, 1.f};

struct UpgradeDesks {
    PlayerUpgradeDesk* playerDesk = nullptr;
    BaseUpgradeDesk* baseDesk = nullptr;
};

// Both desks under the base, added to its buildings. Opens its own activation batch.
UpgradeDesks BuildUpgradeDesksFor(engine::World& world, BaseController* base);

// The level content's hook, called for every base once its yard, wall, turrets and factories
// are built; `isLastBase` is true for the base at the back of the level.
void BuildUpgradeDesks(engine::World& world, BaseController* base, bool isLastBase);
