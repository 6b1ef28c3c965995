#include "turrets/TurretLinks.h"

#include "enemies/BloodParticle.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/HapticManager.h"
#include "game/session/GameManager.h"
#include "toolkit/pool/ObjectPooler.h"

// The subsystems below are wired here as they arrive; until then each call answers with the
// value that keeps a turret quiet.
namespace TurretLinks {

CharacterHandler* Get(const engine::Ref<CharacterHandler>&) { return nullptr; }
void Set(engine::Ref<CharacterHandler>& ref, CharacterHandler*) { ref.Reset(); }
void AppendBox(std::vector<engine::Ref<BaseStackItem>>&, BaseStackItem*) {}
void ReturnNewestBox(std::vector<engine::Ref<BaseStackItem>>& boxes) {
    if (!boxes.empty()) boxes.pop_back();
}

bool IsGameplay() { return GameManager::CurrentState() == GameStates::Gameplay; }

// Asked every frame by every turret: a missing registry reads as "no wave" without a log line.
bool IsAnyWaveAlive() {
    return EnemyManager::HasInstance() && EnemyManager::Instance()->IsAnyWaveAlive();
}

EnemyController* GetNearestEnemy(engine::Transform* from) {
    if (!from || !EnemyManager::HasInstance()) return nullptr;
    return EnemyManager::Instance()->GetNearestEnemy(from);
}

glm::vec3 EnemyPosition(EnemyController* enemy) {
    return enemy ? enemy->transform()->position() : glm::vec3(0.f);
}

engine::Subscription SubscribeEnemyDie(EnemyController* enemy, std::function<void()> handler) {
    if (!enemy) return {};
    return enemy->OnEnemyDie.Subscribe(std::move(handler));
}

bool HitEnemy(engine::Collider* collider, float damage) {
    if (!collider) return false;
    engine::GameObject* owner = collider->attachedRigidbody()
                                    ? collider->attachedRigidbody()->gameObject()
                                    : collider->gameObject();
    EnemyController* enemy = owner->GetComponentInParent<EnemyController>();
    if (!enemy) return false;
    enemy->GetHit(damage);
    return true;
}

void PlayBloodParticle(const glm::vec3& position, const glm::quat& rotation) {
    if (!ObjectPooler::HasInstance()) return;
    if (BloodParticle* blood = ObjectPooler::GetPooledObject<BloodParticle>()) {
        blood->PlayParticle(position, rotation);
    }
}

double GunSpeedPower() { return 1.0; }
double GunPowerPower() { return 1.0; }

void RegisterWithBase(BaseTurret*) {}
bool IsBuildingDestroyed(const engine::Ref<BuildingStatus>&) { return false; }
void DestroyBuilding(const engine::Ref<BuildingStatus>&, float) {}
void RepairBuilding(const engine::Ref<BuildingStatus>&, float) {}

CharacterHandler* CharacterOf(engine::Collider*) { return nullptr; }
CharacterType TypeOf(CharacterHandler*) { return CharacterType::CarrierAI; }
bool IsPlayer(CharacterHandler*) { return false; }
bool IsRunningAway(CharacterHandler*) { return false; }
int StackCount(CharacterHandler*) { return 0; }
bool IsPlayerMountAnimation() { return false; }
void PutInGunState(CharacterHandler*, BaseTurret*) {}
void BoardCharacter(CharacterHandler*, BaseTurret*) {}

void ShootBarOpen() {}
void ShootBarClose() {}
void ShootBarFill(float) {}
void BulletTextOpen() {}
void BulletTextClose() {}
void BulletTextUpdate(int) {}
void ReloadTextShow() {}
void ReloadTextClose() {}
void ShootHaptic() { HapticManager::ShootHaptic(); }

void ReportMainTurretReached() {}

}  // namespace TurretLinks
