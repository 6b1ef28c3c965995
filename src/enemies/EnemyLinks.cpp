#include "enemies/EnemyLinks.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "economy/CurrencyFlowObject.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "game/audio/HapticManager.h"
#include "game/settings/SettingsManager.h"
#include "toolkit/pool/ObjectPooler.h"

namespace EnemyLinks {

// The character controller, the walls and the bases are wired in here as they join the
// game; until then those links do nothing (no player, no wall).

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

void DropCoinObject(const glm::vec3& position) {
    auto* coin = ObjectPooler::GetPooledObject<CurrencyFlowObject>("CoinObject");
    if (!coin) return;
    coin->transform()->SetPosition(position);
    if (CoinHandler* handler = coin->gameObject()->GetComponent<CoinHandler>()) {
        if (CoinManager* coins = CoinManager::Instance()) coins->AddCoin(handler);
    }
    coin->AddForce();
}

void CreditCoins(int count) {
    const double value = PermaUpgradeManager::GetPower(UpgradeType::PlayerIncome) +
                         static_cast<double>(SettingsManager::GameSettings().BonusCoinAmount);
    CurrencyManager::CurrencyAdd(value * static_cast<double>(count), CurrencyType::Coin);
}

void RegisterForestWithBases(EnemyForest* /*forest*/) {}

void NotifyBattleStarted() {}

void ButtonHaptic() { HapticManager::ButtonHaptic(); }

}  // namespace EnemyLinks
