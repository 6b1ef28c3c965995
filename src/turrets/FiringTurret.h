// The firing cycle and the settings every turret kind shares: the per-frame step, boarding by
// the trigger, leaving, delivery and spending of boxes, aiming (the player's drags within
// ±70°, or an AI turret turning to its zombie), the warm-up after boarding, the cadence of
// shots and the recoil kick. A kind only says what one shot fires (Shoot) and, for the laser
// turret, how the drag is read and how the character is told it has boarded.
//
// A shot of a kind is: place its projectile, fire it, CountShot() (one shot off, the recoil
// kick), its muzzle effects if any, then ReportShot() (the player's read-outs and haptic, and
// the spent box given back).
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "turrets/BaseTurret.h"

class EnemyController;

class FiringTurret : public BaseTurret {
public:
    // --- settings ------------------------------------------------------------------------------
    // Height between layers of stacked boxes.
    float spawnPointColumnYSpacing = 2.f;
    // The part a shot kicks back, and how.
    engine::Ref<engine::Transform> shootRecoilRoot;
    engine::AnimationCurve shootRecoilCurve;
    float shootRecoilIntensity = 0.f;
    float shootRecoilTime = 0.f;
    // Seconds after the player boards before the first shot.
    float shootStartingDelay = 2.f;

    // --- run-time state --------------------------------------------------------------------------
    // The zombie an AI turret tracks, kept until it dies.
    engine::Ref<EnemyController> target;
    float shootTimeCounter = 0.f;
    float shootStartingTimeCounter = 0.f;
    bool isReadyToShoot = false;
    // The next free box slot: index into AmmoPoints, and layer.
    int currAmmoPointRaw = 0;
    int currAmmoPointColumn = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The character that got off last may board again once it has left the trigger.
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

    void CharacterMount(CharacterHandler* character) override;
    void CharacterDismount(CharacterHandler* character) override;
    void GiveAmmo(BaseStackItem* ammo) override;
    glm::vec3 GetAmmoPos() override;
    void SetAI(CharacterHandler* ai) override;

    // Advances the warm-up and the shot counter and fires when both allow.
    void ShootCheck();
    void CheckShootStartDelay();
    void RotateTurret();
    void ShootRecoil();
    // The tracked zombie died: forget it.
    void EnemyDie();

    // Steps the slot cursor back after a box is removed.
    void StepAmmoCursorBack();

protected:
    FiringTurret() = default;
    FiringTurret(const FiringTurret& other);

    // Puts a pooled projectile at the muzzle with the muzzle's world orientation, free of it.
    void PlaceAtShootPoint(engine::Transform* projectile) const;
    // AmmoCount − 1 and the recoil kick.
    void CountShot();
    // The player's read-outs and haptic, then a spent box.
    void ReportShot();
    // Removes the newest box once its shots are spent.
    void SpendAmmoIfDue();

    // How the character is told it has boarded (the laser turret asks the character itself).
    virtual void PutCharacterOnGun(CharacterHandler* character);
    // Whether a finger turns the turret this frame, and the horizontal drag in centimetres.
    virtual bool IsAimTouching() const;
    virtual float AimDragCm() const;

private:
    void ManualRotate();
    void AIRotate();

    engine::Subscription targetDeath_;
    // Got off by a swipe and still on the platform: walking on across it boards nothing.
    engine::Ref<CharacterHandler> dismounted_;
};
