/*
 * Holds the state and defaults that the turret kinds share: shot interval and damage, the aim
 * line, the no-ammunition sign, and calls passed on to the building the turret belongs to.
 * ShootInterval and Damage are worked out on each call, so an upgrade takes effect without any
 * refresh here. Showing and closing the sign are guarded by the object's active state plus one
 * flag for each tween, so they can be called every frame. Ammo and AI hooks do nothing here and
 * are meant to be overridden.
 */
#include "turrets/BaseTurret.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/visual/LineRenderer.h"
#include "turrets/TurretLinks.h"

// Copies the settings by hand, so a new setting must be added here or a copy silently gets its
// default. Ammos, BoardedCharacter, the two sign flags and the tween handles are left out: a copy
// starts with no boxes, nobody aboard and no tween of its own.
BaseTurret::BaseTurret(const BaseTurret& other)
    : engine::Component(other),
      IsAITurret(other.IsAITurret),
      status(other.status),
      TurretBaseShootIntervalMultiplier(other.TurretBaseShootIntervalMultiplier),
      RotateSpeed(other.RotateSpeed),
      DamageMultiplier(other.DamageMultiplier),
      PenetrationCount(other.PenetrationCount),
      AmmoCount(other.AmmoCount),
      AmmoCountPerBox(other.AmmoCountPerBox),
      ammoBoxStackLimit(other.ammoBoxStackLimit),
      IsUsable(other.IsUsable),
      CharacterMountPoint(other.CharacterMountPoint),
      CharacterDismountPoint(other.CharacterDismountPoint),
      ShootPoint(other.ShootPoint),
      Shaft(other.Shaft),
      CarrierAIStopPoint(other.CarrierAIStopPoint),
      AmmoPoints(other.AmmoPoints),
      StackType(other.StackType),
      InsufficientAmmoParent(other.InsufficientAmmoParent),
      trajectoryLine(other.trajectoryLine) {}

float BaseTurret::ShootInterval() const {
    // Returns before the upgrade power is read, so gun-speed upgrades do not change an AI turret.
    if (IsAITurret) return kAIShootInterval;
    // The result is a time, so a smaller product fires faster: multiplier 0.5 and power 0.8 give a
    // shot every 0.4 s.
    return static_cast<float>(TurretBaseShootIntervalMultiplier * TurretLinks::GunSpeedPower());
}

float BaseTurret::Damage() const {
    if (IsAITurret) return kAIDamage;
    return static_cast<float>(DamageMultiplier * TurretLinks::GunPowerPower());
}

bool BaseTurret::IsDestroyed() const {
    return TurretLinks::IsBuildingDestroyed(status);
}

void BaseTurret::SetTrajectoryLineVisible(bool visible) {
    if (engine::LineRenderer* line = trajectoryLine.get()) line->SetEnabled(visible);
}

void BaseTurret::CharacterMount(CharacterHandler*) {
    if (!IsAITurret) SetTrajectoryLineVisible(true);
}

void BaseTurret::CharacterDismount(CharacterHandler*) {
    SetTrajectoryLineVisible(false);
}

void BaseTurret::GiveAmmo(BaseStackItem*) {}

glm::vec3 BaseTurret::GetAmmoPos() {
    return glm::vec3(0.f);
}

void BaseTurret::SetAI(CharacterHandler*) {}

bool BaseTurret::IsFull() const {
    // Compares boxes, not shots, so a half-spent box still takes up a place.
    return static_cast<int>(Ammos.size()) >= ammoBoxStackLimit;
}

void BaseTurret::ShowInSufficientAmmoImage() {
    engine::Transform* sign = InsufficientAmmoParent.get();
    if (!sign) return;
    // Called on every frame an AI turret is out of ammunition; without this test each call would
    // restart the growth from zero.
    if (sign->gameObject()->activeSelf() || isInsufficientAmmoImageOpening) return;
    isInsufficientAmmoImageOpening = true;
    sign->gameObject()->SetActive(true);
    // The tween grows the sign from its current scale, so it has to start at zero.
    sign->SetLocalScale(glm::vec3(0.f));
    indicatorOpenTween_ =
        engine::Tween::Scale(sign, 1.f, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([this] {
            isInsufficientAmmoImageOpening = false;
        });
}

void BaseTurret::CloseInSufficientAmmoImage(float delay, bool isInstant) {
    engine::Transform* sign = InsufficientAmmoParent.get();
    if (!sign) return;
    if (!sign->gameObject()->activeSelf() || isInsufficientAmmoImageClosing) return;
    // Hides the sign at once, with no tween and no closing flag; FiringTurret::Start uses this
    // path.
    if (isInstant) {
        sign->gameObject()->SetActive(false);
        return;
    }
    isInsufficientAmmoImageClosing = true;
    engine::Ref<engine::Transform> ref(sign);
    indicatorCloseTween_ = engine::Tween::Scale(sign, 0.f, 0.5f)
                               .SetDelay(delay)
                               .SetEase(engine::Ease::InBack)
                               .OnComplete([this, ref] {
                                   isInsufficientAmmoImageClosing = false;
                                   // Runs only after the delay and the 0.5 s shrink, so the sign
                                   // is fetched again through the Ref and skipped if it is gone.
                                   if (engine::Transform* t = ref.get()) {
                                       t->gameObject()->SetActive(false);
                                   }
                               });
}

void BaseTurret::Destroy(float delay) {
    TurretLinks::DestroyBuilding(status, delay);
}

void BaseTurret::Repair(float delay) {
    TurretLinks::RepairBuilding(status, delay);
}
