/*
 * Stateless forwarding between the turret code and the other subsystems: a call checks what it was
 * given, passes one request on and keeps nothing for the next call. Calls that go through a
 * registry instance test HasInstance first, so a scene built without that registry still runs. A
 * projectile's strike passes through HitEnemy and then PlayBloodParticle. For a collider that may
 * be a character, CharacterOf finds the handler, and its result can go unchecked into the
 * character questions and mounting calls below.
 */
#include "turrets/TurretLinks.h"

#include "bases/BaseController.h"
#include "bases/BuildingStatus.h"
#include "characters/BaseStackItem.h"
#include "characters/CharacterHandler.h"
#include "economy/PermaUpgradeManager.h"
#include "enemies/BloodParticle.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/HapticManager.h"
#include "game/audio/SoundManager.h"
#include "game/session/GameManager.h"
#include "hud/UIReloadText.h"
#include "hud/UITurretBulletText.h"
#include "hud/UITurretShootBar.h"
#include "toolkit/pool/ObjectPooler.h"
#include "turrets/BaseTurret.h"
#include "tutorial/TutorialManager.h"

// The subsystems below are wired here as they arrive; until then each call answers with the
// value that keeps a turret quiet.
namespace TurretLinks {

CharacterHandler* Get(const engine::Ref<CharacterHandler>& ref) {
    return ref.get();
}
void Set(engine::Ref<CharacterHandler>& ref, CharacterHandler* character) {
    ref = character;
}

void AppendBox(std::vector<engine::Ref<BaseStackItem>>& boxes, BaseStackItem* box) {
    boxes.emplace_back(box);
}

// Newest means the back of the list, where AppendBox puts each delivery.
void ReturnNewestBox(std::vector<engine::Ref<BaseStackItem>>& boxes) {
    if (boxes.empty()) return;
    BaseStackItem* box = boxes.back().get();
    // The entry goes before the box is deactivated, so code reached through Deactivate already
    // sees the shorter list. An entry whose reference reads null is dropped too.
    boxes.pop_back();
    if (box) box->Deactivate();
}

bool IsGameplay() {
    return GameManager::CurrentState() == GameStates::Gameplay;
}

// Asked every frame by every turret: a missing registry reads as "no wave" without a log line.
bool IsAnyWaveAlive() {
    return EnemyManager::HasInstance() && EnemyManager::Instance()->IsAnyWaveAlive();
}

// Null means either no registry or no zombie found; the caller cannot tell which.
EnemyController* GetNearestEnemy(engine::Transform* from) {
    if (!from || !EnemyManager::HasInstance()) return nullptr;
    return EnemyManager::Instance()->GetNearestEnemy(from);
}

// The origin returned for none is also a valid place for a zombie, so test the pointer before
// aiming at the result.
glm::vec3 EnemyPosition(EnemyController* enemy) {
    return enemy ? enemy->transform()->position() : glm::vec3(0.f);
}

// Nothing here holds the subscription; it belongs to the caller. With no enemy the handler is
// dropped and never runs.
engine::Subscription SubscribeEnemyDie(EnemyController* enemy, std::function<void()> handler) {
    if (!enemy) return {};
    return enemy->OnEnemyDie.Subscribe(std::move(handler));
}

// True says that a zombie was found and GetHit was called, not that it lost health or died.
bool HitEnemy(engine::Collider* collider, float damage) {
    if (!collider) return false;
    // A collider may sit on a child object, so the object of its attached body is preferred; a
    // collider without a body stands for itself.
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
    // The pool may have no effect to give. The strike then just shows no blood, since both
    // projectile classes deal the damage before calling this.
    if (BloodParticle* blood = ObjectPooler::GetPooledObject<BloodParticle>()) {
        blood->PlayParticle(position, rotation);
    }
}

// Without the upgrade registry (a bare test scene) the powers read as 1.
double GunSpeedPower() {
    if (!PermaUpgradeManager::HasInstance()) return 1.0;
    return PermaUpgradeManager::GetPower(UpgradeType::GunSpeed);
}
double GunPowerPower() {
    if (!PermaUpgradeManager::HasInstance()) return 1.0;
    return PermaUpgradeManager::GetPower(UpgradeType::GunPower);
}

// A turret with no BaseController above it is left unregistered without a message. Repeated calls
// are not filtered here: each one reaches AddTurret.
void RegisterWithBase(BaseTurret* turret) {
    if (!turret) return;
    if (BaseController* base = turret->gameObject()->GetComponentInParent<BaseController>(true)) {
        base->AddTurret(turret);
    }
}

// No status reads as not destroyed, so a turret without a building keeps working.
bool IsBuildingDestroyed(const engine::Ref<BuildingStatus>& status) {
    BuildingStatus* s = status.get();
    return s && s->IsDestroyed();
}

// The delay is handed on unchanged, and the second argument is fixed at false here as in
// RepairBuilding, so callers cannot choose it.
void DestroyBuilding(const engine::Ref<BuildingStatus>& status, float delay) {
    if (BuildingStatus* s = status.get()) s->Destroy(delay, false);
}

void RepairBuilding(const engine::Ref<BuildingStatus>& status, float delay) {
    if (BuildingStatus* s = status.get()) s->Repair(delay, false);
}

// Unlike HitEnemy, this looks on the owner object alone and not up its parents, so the handler
// must sit on the same object as the body.
CharacterHandler* CharacterOf(engine::Collider* collider) {
    if (!collider) return nullptr;
    engine::GameObject* owner = collider->attachedRigidbody()
                                    ? collider->attachedRigidbody()->gameObject()
                                    : collider->gameObject();
    return owner->GetComponent<CharacterHandler>();
}

// None gives the same answer as a real CarrierAI. Where that difference matters, test the pointer
// or use IsPlayer, which is false for none.
CharacterType TypeOf(CharacterHandler* character) {
    return character ? character->characterType : CharacterType::CarrierAI;
}

bool IsPlayer(CharacterHandler* character) {
    return character && character->characterType == CharacterType::Player;
}

bool IsRunningAway(CharacterHandler* character) {
    return character && character->isPlayerRunningAway;
}

int StackCount(CharacterHandler* character) {
    return character ? character->GetStackCount() : 0;
}

bool IsPlayerMountAnimation() {
    CharacterHandler* player = CharacterHandler::Player();
    return player && player->isPlayerMountAnimation;
}

void PutInGunState(CharacterHandler* character, BaseTurret* turret) {
    if (!character) return;
    // The turret is set before the state is requested, so whatever runs on entering UseGun can
    // already read controlledTurret.
    character->controlledTurret = turret;
    character->SetCurrentState(CharacterHandler::States::UseGun);
}

void BoardCharacter(CharacterHandler* character, BaseTurret* turret) {
    if (character) character->OnTurretBoard(turret);
}

// The read-outs are optional in a scene: without one the call does nothing, quietly.
template <class T, class F>
void WithReadout(F&& f) {
    if (T::HasInstance()) f(*T::Instance());
}

void ShootBarOpen() {
    WithReadout<UITurretShootBar>([](auto& r) { r.Open(); });
}
void ShootBarClose() {
    WithReadout<UITurretShootBar>([](auto& r) { r.Close(); });
}
// The ratio is passed on as it is, with no clamping here.
void ShootBarFill(float ratio) {
    WithReadout<UITurretShootBar>([ratio](auto& r) { r.FillBar(ratio); });
}
void BulletTextOpen() {
    WithReadout<UITurretBulletText>([](auto& r) { r.Open(); });
}
void BulletTextClose() {
    WithReadout<UITurretBulletText>([](auto& r) { r.Close(); });
}
void BulletTextUpdate(int count) {
    WithReadout<UITurretBulletText>([count](auto& r) { r.UpdateBulletAmount(count); });
}
void ReloadTextShow() {
    WithReadout<UIReloadText>([](auto& r) { r.Show(); });
}
void ReloadTextClose() {
    WithReadout<UIReloadText>([](auto& r) { r.Close(); });
}
void ShootHaptic() {
    HapticManager::ShootHaptic();
}
void ShotSound(StackType kind) {
    // Bullet is the fallback: a kind that is neither Arrow nor Laser plays BulletShot.
    SoundManager::PlaySound(kind == StackType::Arrow   ? Sounds::ArrowShot
                            : kind == StackType::Laser ? Sounds::LaserShot
                                                       : Sounds::BulletShot);
}

void ReportMainTurretReached() {
    // The flag is handed over by address instead of being written here, which leaves the test of
    // the tutorial step to ReportIfAt.
    TutorialManager::ReportIfAt(TutorialStates::GoToTurret, &TutorialManager::IsReachedMainTurret);
}

}  // namespace TurretLinks
