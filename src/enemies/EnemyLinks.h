// Where the zombies and the nest reach the other parts of the game: the player's character,
// walls, coins and currencies, the bases, the tutorial and the haptics. Kept in one place so
// that each call into another subsystem is written once.
#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/SharedTypes.h"
#include "game/audio/AudioTypes.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class CharacterHandler;
class EnemyForest;
class WallController;

namespace EnemyLinks {

// --- the player's character -------------------------------------------------------------
CharacterHandler* Player();
// Where the zombies run to; false when there is no player.
bool PlayerPosition(glm::vec3& out);
float PlayerSpeed();
// A zombie's blow: kills the player unless a nuclear strike is under way.
void PlayerTakeDamage();
BaseType PlayerBaseType();
// A collider tagged "Character" whose attached body's object is on the layer "Player".
bool IsPlayerCollider(const engine::Collider& other);

// --- walls ------------------------------------------------------------------------------
// The wall behind a collider tagged "Wall" (on its attached body), or null.
engine::Ref<WallController> WallOf(const engine::Collider& other);
bool IsWallAlive(const engine::Ref<WallController>& wall);
void WallTakeDamage(const engine::Ref<WallController>& wall, float damage);
// Listens to the wall's OnDestroyed.
engine::Subscription ListenWallDestroyed(const engine::Ref<WallController>& wall,
                                         std::function<void()> onDestroyed);

// --- coins ------------------------------------------------------------------------------
// A pooled coin object at the position, registered for pick-up and pushed.
void DropCoinObject(const glm::vec3& position);
// (income power + bonus) x count coins, credited at once.
void CreditCoins(int count);

// --- the rest of the game -----------------------------------------------------------------
void RegisterForestWithBases(EnemyForest* forest);
// The tutorial's StartBattle step: the first wave marks the battle as started.
void NotifyBattleStarted();
void PlaySound(Sounds sound);

}  // namespace EnemyLinks
