// Templates with procedural visuals for the content code: the player (a capsule body with a
// head, a backpack base point for the pile and the drone follow slots), the helpers, the
// boxes by kind and the payment coin, and the pool templates of all of them.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "game/AmmoBoxKinds.h"
#include "game/SharedTypes.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine
class AmmoBoxStackItem;
class CharacterHandler;
class ObjectPooler;
class PaymentCoin;

// AmmoBoxColor, the colour of a box of each kind, comes with game/AmmoBoxKinds.h.

// A character ready to play: body (Rigidbody, trigger capsule tagged "Character", layer
// "Player" for the player), visual root with body, head and backpack, pile, animation front
// with its IK controller and, for the player, four drone follow slots. Built active in an
// activation batch, so its creation step runs at once.
CharacterHandler* BuildCharacter(engine::World& world, CharacterType type,
                                 engine::Transform* parent = nullptr);
// The same, inactive, to be copied with Instantiate (helpers).
engine::GameObject* BuildCharacterTemplate(engine::World& world, CharacterType type,
                                           engine::Transform* parent = nullptr);
// The player, active.
CharacterHandler* BuildPlayerTemplate(engine::World& world, engine::Transform* parent = nullptr);

// Inactive pool templates (named by their pool key).
engine::GameObject* BuildAmmoBoxTemplate(engine::World& world, StackType type,
                                         engine::Transform* parent);
engine::GameObject* BuildPaymentCoinTemplate(engine::World& world, engine::Transform* parent);

// Registers the four box templates and the payment coin with the pool (which must not have
// started yet: templates are read at its Awake). Builds a pool when none is given.
ObjectPooler* BuildStackItemPool(engine::World& world, ObjectPooler* pool = nullptr);
