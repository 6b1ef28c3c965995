/*
 * Stateless bridges from the zombies and the nest to the rest of the game. The player and the
 * managers are looked up anew on each call, so nothing here goes stale when a scene changes. Where
 * the player, a wall or a manager is absent, the call does nothing or gives a neutral answer such
 * as false, 0, Base1 or an empty subscription.
 */
#include "enemies/EnemyLinks.h"

#include "bases/BaseController.h"
#include "bases/BaseManager.h"
#include "bases/WallController.h"
#include "characters/CharacterHandler.h"
#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "economy/CurrencyFlowObject.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "enemies/EnemyForest.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/settings/SettingsManager.h"
#include "toolkit/pool/ObjectPooler.h"
#include "tutorial/TutorialManager.h"

namespace EnemyLinks {

// The player is the session's character (GameManager::Player); with none, zombies stand where
// they are and a blow on the player does nothing.

CharacterHandler* Player() {
    return CharacterHandler::Player();
}

// out is written only when the result is true, so check the result before using it.
bool PlayerPosition(glm::vec3& out) {
    CharacterHandler* p = Player();
    if (!p) return false;
    out = p->transform()->position();
    return true;
}

float PlayerSpeed() {
    CharacterHandler* p = Player();
    return p ? p->CharacterSpeed() : 0.f;
}

void PlayerTakeDamage() {
    if (CharacterHandler* p = Player()) p->TakeDamage();
}

// Falls back to Base1 without a player or a current base; at Base1 the nest skips no horde wave.
BaseType PlayerBaseType() {
    CharacterHandler* p = Player();
    BaseController* base = p ? p->CurrentBase() : nullptr;
    return base ? base->GetBaseType() : BaseType::Base1;
}

bool IsPlayerCollider(const engine::Collider& other) {
    if (!other.CompareTag("Character")) return false;
    const engine::Rigidbody* body = other.attachedRigidbody();
    // An unknown layer name gives a negative number, which the test below refuses.
    const int playerLayer = engine::LayerMask::NameToLayer("Player");
    return body && playerLayer >= 0 && body->gameObject()->layer() == playerLayer;
}

// A wall may be built of several colliders under one body, so the component is sought on the
// body's object first and on the collider's own only when there is no body.
engine::Ref<WallController> WallOf(const engine::Collider& other) {
    const engine::Rigidbody* body = other.attachedRigidbody();
    const engine::GameObject* owner = body ? body->gameObject() : other.gameObject();
    return owner->GetComponent<WallController>();
}

// Alive means that the reference still points to a wall; its health is not asked.
bool IsWallAlive(const engine::Ref<WallController>& wall) {
    return static_cast<bool>(wall);
}

void WallTakeDamage(const engine::Ref<WallController>& wall, float damage) {
    if (WallController* w = wall.get()) w->TakeDamage(damage);
}

// For a wall already gone the subscription is empty and onDestroyed will not be called.
engine::Subscription ListenWallDestroyed(const engine::Ref<WallController>& wall,
                                         std::function<void()> onDestroyed) {
    WallController* w = wall.get();
    if (!w) return {};
    return w->OnDestroyed.Subscribe(std::move(onDestroyed));
}

void DropCoinObject(const glm::vec3& position) {
    auto* coin = ObjectPooler::GetPooledObject<CurrencyFlowObject>("CoinObject");
    if (!coin) return;
    // Placed before the push, so the coin flies off from the drop position.
    coin->transform()->SetPosition(position);
    if (CoinHandler* handler = coin->gameObject()->GetComponent<CoinHandler>()) {
        if (CoinManager* coins = CoinManager::Instance()) coins->AddCoin(handler);
    }
    coin->AddForce();
}

// The bonus is added per coin, before multiplying: power 3, bonus 2 and count 5 credit 25.
void CreditCoins(int count) {
    const double value = PermaUpgradeManager::GetPower(UpgradeType::PlayerIncome) +
                         static_cast<double>(SettingsManager::GameSettings().BonusCoinAmount);
    CurrencyManager::CurrencyAdd(value * static_cast<double>(count), CurrencyType::Coin);
}

void RegisterForestWithBases(EnemyForest* forest) {
    if (BaseManager* bases = BaseManager::Instance()) bases->SetEnemyForest(forest);
}

// The nest calls this at each accepted start, not just the first.
void NotifyBattleStarted() {
    TutorialManager::ReportIfAt(TutorialStates::StartBattle, &TutorialManager::IsBattleStarted);
}

void PlaySound(Sounds sound) {
    SoundManager::PlaySound(sound);
}

}  // namespace EnemyLinks
