#include "enemies/EnemyLinks.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/audio/HapticManager.h"

namespace EnemyLinks {

// The character controller, the walls, the coins and the bases are wired in here as they
// join the game; until then each link does nothing (no player, no wall, no coin).

CharacterHandler* Player() { return nullptr; }

bool PlayerPosition(glm::vec3& /*out*/) { return false; }

float PlayerSpeed() { return 0.f; }

void PlayerTakeDamage() {}

BaseType PlayerBaseType() { return BaseType::Base1; }

bool IsPlayerCollider(const engine::Collider& other) {
    if (!other.CompareTag("Character")) return false;
    const engine::Rigidbody* body = other.attachedRigidbody();
    const int playerLayer = engine::LayerMask::NameToLayer("Player");
    return body && playerLayer >= 0 && body->gameObject()->layer() == playerLayer;
}

engine::Ref<WallController> WallOf(const engine::Collider& /*other*/) { return {}; }

bool IsWallAlive(const engine::Ref<WallController>& /*wall*/) { return false; }

void WallTakeDamage(const engine::Ref<WallController>& /*wall*/, float /*damage*/) {}

engine::Subscription ListenWallDestroyed(const engine::Ref<WallController>& /*wall*/,
                                         std::function<void()> /*onDestroyed*/) {
    return {};
}

void DropCoinObject(const glm::vec3& /*position*/) {}

void CreditCoins(int /*count*/) {}

void RegisterForestWithBases(EnemyForest* /*forest*/) {}

void NotifyBattleStarted() {}

void ButtonHaptic() { HapticManager::ButtonHaptic(); }

}  // namespace EnemyLinks
