// An ammunition factory of a base: it makes one box whenever a character standing in its
// trigger is due for the next one (the character sets the rate and the limit). The boxes
// come from the pool under "ArrowBox", "BulletBox" or "LaserBox".
//
// Also the resource factory (resource boxes; nothing in play calls it) and the scene's ammo
// manager, which has no behaviour.
#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/visual/PrimitiveType.h"
#include "game/AmmoBoxKinds.h"
#include "game/SharedTypes.h"

namespace engine {
class Transform;
class World;
}  // namespace engine
class AmmoBoxStackItem;
class BuildingStatus;

// AmmoBoxPoolKey, the pool key of each kind's boxes, comes with game/AmmoBoxKinds.h.

class AmmoFactory : public engine::Component {
    LW_COMPONENT(AmmoFactory)
    ::StackType stackType = ::StackType::Arrow;  // Arrow, Bullet or Laser
    engine::Ref<engine::Transform> stackCreatePoint;
    engine::Ref<BuildingStatus> status;
    engine::Ref<engine::Transform> CarrierAIStopPoint;

    ::StackType StackType() const { return stackType; }
    // A new box from the pool at stackCreatePoint; none (taking nothing) for None or Resource.
    AmmoBoxStackItem* GetAmmo();
};

class ResourceFactory : public engine::Component {
    LW_COMPONENT(ResourceFactory)
    ::StackType stackType = ::StackType::Resource;
    engine::Ref<engine::Transform> stackCreatePoint;
    engine::Ref<BuildingStatus> status;

    ::StackType StackType() const { return stackType; }
    // A resource box whatever stackType says.
    AmmoBoxStackItem* GetAmmo();
};

class AmmoManager : public engine::Component {
    LW_COMPONENT(AmmoManager)
};

// A factory building: a coloured shed with a chute, its create point, a carrier stop point in
// front (-z side, towards the yard) and a trigger tagged "AmmoFactory" covering the front.
// `position` is the factory's centre on the ground.
AmmoFactory* BuildAmmoFactory(engine::World& world, StackType type, const glm::vec3& position,
                              engine::Transform* parent = nullptr);
