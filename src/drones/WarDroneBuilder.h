// The war-drone pad of a base, where the player buys a drone; the drone template (a small
// gunship: hull, canopy, stub wings, two barrels under the nose, a main and a tail rotor) and
// the pooled DroneBullet template.
#pragma once

#include <glm/vec3.hpp>

#include "game/SharedTypes.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

class BaseController;
class ObjectPooler;
class WarDrone;
class WarDroneBase;

struct WarDronePadSettings {
    float droneCost = 100.f;
    int id = 0;
};

// The price of the drone on a base's pad: dearer further back.
float DefaultWarDroneCost(BaseType baseType);
WarDronePadSettings DefaultWarDronePadSettings(BaseController* base);

// Called by the level content for every base once its yard, wall, turrets and factories are
// built; `isLastBase` is true for the base at the back of the level. The pad stands on the
// base's tpWarDrone point.
void BuildWarDronePad(engine::World& world, BaseController* base, bool isLastBase);

// A pad under `parent` at the local position, with its trigger, looks, price ring and an
// inactive drone template of its own.
WarDroneBase* BuildWarDronePadAt(engine::World& world, engine::Transform* parent,
                                 const glm::vec3& localPosition,
                                 const WarDronePadSettings& settings,
                                 BaseController* base = nullptr);

// An inactive drone template under `parent`.
WarDrone* BuildWarDroneTemplate(engine::World& world, engine::Transform* parent);

// The DroneBullet template (inactive) under the pool's object, added to its ItemsToPool.
void BuildDroneBulletTemplate(engine::World& world, ObjectPooler& pool);
