// Builders for the bases' objects with plain shapes and colours, for the level content:
// a base's body with its entrance sensors, run and park points; its wall with the repair spot
// and sign; the intact and broken looks of a building; a door between two bases; and the
// scene's BaseManager and WallManager. Each opens its own activation batch, so every field is
// set before the components wake. Positions are in the parent's space.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Color.h"
#include "game/SharedTypes.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BaseController;
class BaseManager;
class BuildingStatus;
class DoorController;
class WallController;
class WallManager;

// Where the places the player stands on lie in a yard, in the yard's own space (x across,
// z towards the forest, the yard's centre at 0). Apart from each other and from the walks
// between them (the content check holds a level to that); the turrets stand at z = 10 and
// the factories in the back row at z = -8 with their pads facing forward.
struct YardSpots {
    glm::vec3 playerStart{2.5f, 0.f, -3.f};
    glm::vec3 carrierArea{9.5f, 0.f, 3.5f};
    glm::vec3 helperTurretArea{-10.f, 0.f, 1.f};
    glm::vec3 coinDronePad{3.f, 0.f, 7.f};
    glm::vec3 warDronePad{4.5f, 0.f, -12.f};
    glm::vec3 playerDesk{10.5f, 0.f, -4.5f};
    glm::vec3 baseDesk{-9.f, 0.f, -3.f};
    glm::vec3 nukePad{-9.5f, 0.f, 5.f};
    glm::vec3 repairSpot{10.3f, 0.f, 11.5f};
    // Retreating into the yard: in at this x just behind the turrets, then to the start.
    float retreatX = -3.5f;
};

struct BaseSettings {
    BaseType baseType = BaseType::Base1;
    bool isLastBase = false;
    glm::vec3 position{0.f};  // the yard's centre on the ground
    glm::vec3 yardSize{24.f, 4.f, 28.f};
    YardSpots spots;
};

struct WallSettings {
    BaseType baseType = BaseType::Base1;
    glm::vec3 position{0.f, 0.f, 14.f};  // centre of the wall's foot
    float width = 24.f;
    float height = 3.f;
    float thickness = 1.f;
    glm::vec3 repairSpot{6.f, 0.f, -3.f};  // relative to the wall, on the yard side
    engine::Color color{0.55f, 0.5f, 0.45f, 1.f};
};

// The scene's registries.
BaseManager* BuildBaseManager(engine::Transform* parent, BaseType startBase);
WallManager* BuildWallManager(engine::Transform* parent);

// A base's body (kinematic, so the "Base" triggers are found on it) with the front and back
// entrance sensors, the zombie search box, the start, run, park and tutorial points. The wall
// and the buildings are added afterwards (BuildWallTemplate, AddBuilding).
BaseController* BuildBaseTemplate(engine::Transform* parent, const BaseSettings& settings);

// A wall under `base` (or under `parent` when base is null) with its visual, its "Wall"
// sensor in front, its solid bound, particles, the repair sign and the repair spot.
WallController* BuildWallTemplate(engine::Transform* parent, const WallSettings& settings,
                                  BaseController* base = nullptr);

// Gives `building` an intact look (a block of `color` and `size`), a broken look (a heap of
// rubble over its footprint), dust and repair particles, and a BuildingStatus whose standing
// look is every mesh the building has so far (call after building its shed, gun or props);
// adds it to the base's buildings if given.
BuildingStatus* AddBuildingStatus(engine::GameObject* building, const engine::Color& color,
                                  const glm::vec3& size, BaseController* base = nullptr);

// A heap of broken blocks over a footprint of `size` (x by z), up to `height` high: dark
// rubble with pieces of the building's `color`. Returns the heap's object (active).
engine::GameObject* BuildRubbleHeap(engine::Transform* parent, const glm::vec2& size, float height,
                                    const engine::Color& color);

// A door (leaf, blocking collider) with its "DoorUp" trigger on the side of the lost base
// (+z) and its "DoorExit" trigger on the far side.
DoorController* BuildDoorTemplate(engine::Transform* parent, const glm::vec3& position,
                                  float width = 6.f);
