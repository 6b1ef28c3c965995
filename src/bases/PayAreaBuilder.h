// The helper pay areas of a base: the carrier area (at the base's ammo-worker point) and the
// helper-turret area (at its helper-turret point), with their pads, price rings, labels,
// helper templates and, on the turret area, the three hidden helper turrets.
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "game/SharedTypes.h"

namespace engine {
class World;
}  // namespace engine

class AICarrierArea;
class AITurretArea;
class AmmoFactory;
class BaseController;

// Coins for a carrier and for the helper turret in each base. A first wave on the first level
// brings in roughly 150 coins, so the first carrier is bought after about one wave and the
// helper turret after two; the bases further back cost more, as the player arrives there
// with upgrades and a longer level behind.
struct PayAreaPrices {
    float carrier = 150.f;
    float turret = 300.f;
};
PayAreaPrices DefaultPayAreaPrices(BaseType baseType);

// A carrier area under the base at `localPosition` (in the base's space) whose carriers load
// at `factory`; its id names the saved keys. Sets base->aiCarrierArea.
AICarrierArea* BuildCarrierArea(engine::World& world, BaseController* base, AmmoFactory* factory,
                                const glm::vec3& localPosition, float cost, int id);
// A helper-turret area under the base with a hidden turret of each kind; `turretType` picks
// the one that opens. Sets base->aiTurretArea.
AITurretArea* BuildTurretArea(engine::World& world, BaseController* base, StackType turretType,
                              const glm::vec3& localPosition, float cost, int id);

// Called by the level content for every base once its yard, wall, turrets and factories are
// built; `isLastBase` is true for the base at the back of the level. The areas stand at the
// base's tutorial points for them; the carriers load at the factory of the base's main turret
// and the helper turret is of that turret's kind.
void BuildPayAreas(engine::World& world, BaseController* base, bool isLastBase);

// What a base's pay areas sell, each at its price: an area with no price is not built.
struct PayAreaSale {
    std::optional<float> carrier;
    std::optional<float> turret;
};
// The same for a level whose data names what the base sells.
void BuildPayAreas(engine::World& world, BaseController* base, const PayAreaSale& sale);
