/*
 * Runs a turret from boarding to the last spent box. Update drives it: a manual turret checks its
 * shot and then its drag, while an AI turret first finds a target and does both only with
 * ammunition left. ShootCheck calls the kind's Shoot, which comes back through CountShot and
 * ReportShot, so AmmoCount, the box stack and the read-outs change together. GetAmmoPos and
 * StepAmmoCursorBack move one slot cursor in opposite directions and must stay in step with the
 * boxes delivered and removed.
 */
#include "turrets/FiringTurret.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "characters/input/InputManager.h"
#include "enemies/EnemyController.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "turrets/TurretLinks.h"

namespace {
// Degrees to either side of straight ahead; applies to the player's drag only, not to AIRotate.
constexpr float kYawLimit = 70.f;
constexpr float kShaftReturnTime = 0.2f;
}  // namespace

// Counters, target, slot cursor and the remembered dismounted character are not copied, so a copy
// starts its cycle afresh.
FiringTurret::FiringTurret(const FiringTurret& other)
    : BaseTurret(other),
      spawnPointColumnYSpacing(other.spawnPointColumnYSpacing),
      shootRecoilRoot(other.shootRecoilRoot),
      shootRecoilCurve(other.shootRecoilCurve),
      shootRecoilIntensity(other.shootRecoilIntensity),
      shootRecoilTime(other.shootRecoilTime),
      shootStartingDelay(other.shootStartingDelay) {}

// --- start-up and the per-frame step --------------------------------------------------------

void FiringTurret::Start() {
    TurretLinks::RegisterWithBase(this);
    // Starts the counter full, so the first shot does not wait an extra interval.
    shootTimeCounter = ShootInterval();
    CloseInSufficientAmmoImage(0.f, true);
    if (IsAITurret) {
        // An AI turret has no warm-up; CheckShootStartDelay skips it, so nothing else would set
        // this.
        isReadyToShoot = true;
        SetTrajectoryLineVisible(false);
    }
}

void FiringTurret::Update() {
    if (IsDestroyed()) return;
    if (!IsAITurret) {
        ShootCheck();
        RotateTurret();
        return;
    }
    if (!target) {
        // Drops the subscription to the former target before a new one is taken.
        targetDeath_.Reset();
        if (EnemyController* nearest = TurretLinks::GetNearestEnemy(transform())) {
            target = nearest;
            targetDeath_ = TurretLinks::SubscribeEnemyDie(nearest, [this] { EnemyDie(); });
        }
    }
    // Without ammunition the turret neither fires nor turns, though it keeps its target.
    if (target && AmmoCount > 0) {
        ShootCheck();
        RotateTurret();
    }
    if (TurretLinks::Get(BoardedCharacter)) {
        if (AmmoCount <= 0) {
            ShowInSufficientAmmoImage();
        } else {
            CloseInSufficientAmmoImage(0.f, false);
        }
    }
}

void FiringTurret::OnDestroy() {
    targetDeath_.Reset();
}

// Clearing target makes the next Update look for the nearest enemy again.
void FiringTurret::EnemyDie() {
    targetDeath_.Reset();
    target.Reset();
}

// --- boarding and leaving -----------------------------------------------------------------------

void FiringTurret::OnTriggerEnter(engine::Collider& other) {
    if (IsAITurret || IsDestroyed() || !IsUsable) return;
    if (!other.CompareTag("Character")) return;
    if (TurretLinks::Get(BoardedCharacter)) return;
    CharacterHandler* character = TurretLinks::CharacterOf(&other);
    if (!character) return;
    if (TurretLinks::TypeOf(character) == CharacterType::CarrierAI) return;
    // Whoever just got off is still inside the trigger; this keeps them from being boarded again
    // until OnTriggerExit clears the note.
    if (TurretLinks::Get(dismounted_) == character) return;

    CharacterMount(character);
    // Fills the counter, so the first shot comes as soon as the warm-up ends.
    shootTimeCounter = ShootInterval();
    if (!TurretLinks::IsPlayer(character)) return;
    const bool carries = TurretLinks::StackCount(character) > 0;
    // The bar shows the warm-up, so it opens only if there is something to fire, or a box in hand
    // to deliver, and a wave to fire at.
    if ((AmmoCount > 0 || carries) && TurretLinks::IsAnyWaveAlive()) TurretLinks::ShootBarOpen();
    TurretLinks::BulletTextOpen();
    TurretLinks::BulletTextUpdate(AmmoCount);
    if (AmmoCount <= 0 && !carries) TurretLinks::ReloadTextShow();
}

void FiringTurret::OnTriggerExit(engine::Collider& other) {
    if (!TurretLinks::Get(dismounted_) || !other.CompareTag("Character")) return;
    if (TurretLinks::CharacterOf(&other) == TurretLinks::Get(dismounted_)) dismounted_.Reset();
}

void FiringTurret::CharacterMount(CharacterHandler* character) {
    BaseTurret::CharacterMount(character);
    // Set before the character enters its gun state, so the turret already counts as occupied by
    // then.
    TurretLinks::Set(BoardedCharacter, character);
    PutCharacterOnGun(character);
}

void FiringTurret::PutCharacterOnGun(CharacterHandler* character) {
    // A character running back to the next base is noted as boarded but keeps running.
    if (TurretLinks::IsRunningAway(character)) return;
    TurretLinks::PutInGunState(character, this);
}

void FiringTurret::CharacterDismount(CharacterHandler* character) {
    BaseTurret::CharacterDismount(character);
    BoardedCharacter.Reset();
    if (!IsAITurret && character) TurretLinks::Set(dismounted_, character);
    if (engine::Transform* shaft = Shaft.get()) {
        // Turns the shaft back to straight ahead, the identity rotation, in 0.2 s.
        engine::Tween::Rotate(shaft, glm::quat(1.f, 0.f, 0.f, 0.f), kShaftReturnTime);
    }
    if (!IsAITurret) {
        TurretLinks::ShootBarClose();
        TurretLinks::BulletTextClose();
        // Both are cleared so that the next boarding goes through the whole warm-up again.
        shootStartingTimeCounter = 0.f;
        isReadyToShoot = false;
    }
}

void FiringTurret::SetAI(CharacterHandler* ai) {
    TurretLinks::Set(BoardedCharacter, ai);
    CharacterMount(ai);
}

// --- boxes ---------------------------------------------------------------------------------------

glm::vec3 FiringTurret::GetAmmoPos() {
    if (AmmoPoints.empty()) return transform()->position();
    // Keeps the index in range if the cursor and the slot list disagree.
    const int raw = std::clamp(currAmmoPointRaw, 0, static_cast<int>(AmmoPoints.size()) - 1);
    engine::Transform* slot = AmmoPoints[static_cast<std::size_t>(raw)].get();
    const glm::vec3 base = slot ? slot->position() : transform()->position();
    const glm::vec3 pos =
        base + glm::vec3(0.f, 1.f, 0.f) * (spawnPointColumnYSpacing * currAmmoPointColumn);
    // Asking for a position also claims it, so call this once per box. With 3 slots and a spacing
    // of 0.6, boxes 1 to 3 lie on the ground, 4 to 6 at 0.6, and the seventh goes to slot 0 at
    // 1.2.
    ++currAmmoPointRaw;
    if (currAmmoPointRaw >= static_cast<int>(AmmoPoints.size())) {
        currAmmoPointRaw = 0;
        ++currAmmoPointColumn;
    }
    return pos;
}

// Exact reverse of the step in GetAmmoPos: with 3 slots, slot 0 of layer 1 goes back to slot 2 of
// layer 0.
void FiringTurret::StepAmmoCursorBack() {
    --currAmmoPointRaw;
    if (currAmmoPointRaw < 0) {
        currAmmoPointRaw = static_cast<int>(AmmoPoints.size()) - 1;
        --currAmmoPointColumn;
    }
}

void FiringTurret::GiveAmmo(BaseStackItem* ammo) {
    if (static_cast<int>(Ammos.size()) >= ammoBoxStackLimit) return;
    // Tested before the new shots are added, so it catches only the delivery that ends an empty
    // spell.
    if (!IsAITurret && AmmoCount <= 0) {
        TurretLinks::ReloadTextClose();
        if (TurretLinks::Get(BoardedCharacter) && !isReadyToShoot &&
            TurretLinks::IsAnyWaveAlive()) {
            TurretLinks::ShootBarOpen();
        }
    }
    TurretLinks::AppendBox(Ammos, ammo);
    AmmoCount += AmmoCountPerBox;
    if (!IsAITurret) TurretLinks::BulletTextUpdate(AmmoCount);
}

void FiringTurret::SpendAmmoIfDue() {
    // A scene value below 1 would divide by zero; such a turret spends a box every shot.
    const int perBox = std::max(1, AmmoCountPerBox);
    // Relies on CountShot having run. With 10 shots per box and 30 loaded, a box goes when the
    // count reaches 20, then 10, then 0; at 29 nothing happens.
    if (AmmoCount % perBox != 0 || Ammos.empty()) return;
    TurretLinks::ReturnNewestBox(Ammos);
    StepAmmoCursorBack();
}

// --- the firing cycle
// -----------------------------------------------------------------------------

void FiringTurret::ShootCheck() {
    if (!TurretLinks::Get(BoardedCharacter) || AmmoCount <= 0) return;
    // Between waves both the warm-up and the shot counter stand still.
    if (!TurretLinks::IsAnyWaveAlive() || !TurretLinks::IsGameplay()) return;
    CheckShootStartDelay();
    // Counts during the warm-up too, so the interval has usually passed when isReadyToShoot turns
    // true.
    shootTimeCounter += engine::Time::deltaTime();
    if (shootTimeCounter >= ShootInterval() && isReadyToShoot) {
        // The overshoot is dropped, not carried over: firing at 0.72 s of a 0.7 s interval starts
        // the next one from zero.
        shootTimeCounter = 0.f;
        Shoot();
    }
}

void FiringTurret::CheckShootStartDelay() {
    if (IsAITurret || isReadyToShoot) return;
    shootStartingTimeCounter += engine::Time::deltaTime();
    // With a 2 s delay, 0.5 s fills the bar to 0.25. A delay of zero or less skips the division
    // and counts as full.
    const float ratio = shootStartingDelay > 0.f
                            ? std::clamp(shootStartingTimeCounter / shootStartingDelay, 0.f, 1.f)
                            : 1.f;
    TurretLinks::ShootBarFill(ratio);
    if (shootStartingTimeCounter >= shootStartingDelay) {
        isReadyToShoot = true;
        shootStartingTimeCounter = 0.f;
        TurretLinks::ShootBarClose();
    }
}

void FiringTurret::PlaceAtShootPoint(engine::Transform* projectile) const {
    engine::Transform* muzzle = ShootPoint.get();
    if (!projectile || !muzzle) return;
    // Detached first, so the pose set next is a world pose and later turns of the shaft do not
    // drag the projectile along.
    projectile->SetParent(nullptr, false);
    projectile->SetPositionAndRotation(muzzle->position(), muzzle->rotation());
}

void FiringTurret::CountShot() {
    AmmoCount -= 1;
    ShootRecoil();
}

void FiringTurret::ReportShot() {
    TurretLinks::ShotSound(StackType);
    if (!IsAITurret) {
        TurretLinks::BulletTextUpdate(AmmoCount);
        TurretLinks::ShootHaptic();
        if (AmmoCount <= 0) TurretLinks::ReloadTextShow();
    }
    // Comes last, after the read-outs; it needs the count already lowered by CountShot.
    SpendAmmoIfDue();
}

void FiringTurret::ShootRecoil() {
    engine::Transform* root = shootRecoilRoot.get();
    if (!root || shootRecoilTime <= 0.f) return;
    // Local back, in the parent's space: -z of the part's own orientation there.
    const glm::vec3 back = root->localRotation() * glm::vec3(0.f, 0.f, -1.f);
    // The move is relative to where the part stands, scaled by the curve; the curve must end at 0
    // or the gun would creep further with each shot.
    engine::Tween::LocalMove(root, back * shootRecoilIntensity, shootRecoilTime)
        .SetRelative()
        .SetEase(shootRecoilCurve);
}

// --- aiming
// ------------------------------------------------------------------------------------------

bool FiringTurret::IsAimTouching() const {
    return InputManager::ScreenTouchingRegardless();
}

float FiringTurret::AimDragCm() const {
    return InputManager::DragDeltaCm().x;
}

void FiringTurret::RotateTurret() {
    if (IsAITurret) {
        AIRotate();
    } else {
        ManualRotate();
    }
}

void FiringTurret::ManualRotate() {
    engine::Transform* shaft = Shaft.get();
    if (!shaft || !TurretLinks::Get(BoardedCharacter)) return;
    if (!IsAimTouching() || TurretLinks::IsPlayerMountAnimation()) return;
    const glm::vec3 euler = shaft->localEulerAngles();
    float yaw = euler.y;
    // Angles can come back as 0 to 360. A yaw of 350 becomes -10, and a 2 cm drag at speed 12
    // takes it to 14; unwrapped, 350 would be clamped to 70 and the gun would jump.
    if (yaw >= 180.f) yaw -= 360.f;
    yaw = std::clamp(yaw + RotateSpeed * AimDragCm(), -kYawLimit, kYawLimit);
    shaft->SetEulerAngles({euler.x, yaw, euler.z});
}

void FiringTurret::AIRotate() {
    engine::Transform* shaft = Shaft.get();
    EnemyController* enemy = target.get();
    if (!shaft || !enemy) return;
    glm::vec3 dir = TurretLinks::EnemyPosition(enemy) - shaft->position();
    // Height is ignored, so the turret only yaws towards its target.
    dir.y = 0.f;
    // An enemy right above or below the shaft gives no direction, and normalising a zero vector
    // would yield NaN.
    if (glm::dot(dir, dir) < 1e-8f) return;
    const glm::quat look = engine::LookRotation(glm::normalize(dir));
    // Share of the remaining turn made this frame: speed 5 at 0.02 s gives 0.1. Capped at 1 so
    // that a long frame cannot overshoot.
    const float k = std::clamp(engine::Time::deltaTime() * RotateSpeed, 0.f, 1.f);
    // Componentwise lerp the short way round, normalised.
    glm::quat from = shaft->rotation();
    glm::quat to = look;
    // A quaternion and its negative are the same rotation; flipping the sign picks the shorter way
    // round.
    if (glm::dot(from, to) < 0.f) to = -to;
    shaft->SetRotation(
        glm::normalize(glm::quat(from.w + (to.w - from.w) * k, from.x + (to.x - from.x) * k,
                                 from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k)));
}
