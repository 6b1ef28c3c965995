// A gun on a turning shaft behind a base wall: the part every turret kind shares. A character
// boards by walking into the turret's trigger (an AI turret is boarded by SetAI instead); the
// player then turns the shaft by dragging, and the turret fires while it holds ammunition.
// Delivered boxes sit in a stack beside the turret (ground slots first, then layer on layer)
// until their shots are spent; the newest box goes first.
//
// The firing cycle (warm-up, cadence, a shot) lives in FiringTurret; the three kinds
// (BulletTurretController, ArrowTurretController, LaserTurretController) differ in their shot.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/SharedTypes.h"

namespace engine {
class Collider;
class LineRenderer;
class Transform;
}  // namespace engine

class BaseStackItem;
class BuildingStatus;
class CharacterHandler;

class BaseTurret : public engine::Component {
public:
    // --- scene settings ----------------------------------------------------------------------
    // Manned by a shooter helper: aims by itself, fires every 0.7 s for 40 damage.
    bool IsAITurret = false;
    engine::Ref<BuildingStatus> status;
    // Times the gun-speed upgrade power into the shot interval.
    float TurretBaseShootIntervalMultiplier = 1.f;
    // Manual: degrees of yaw per centimetre of horizontal drag. AI: turning-rate factor.
    float RotateSpeed = 1.f;
    // Times the gun-power upgrade power into the damage of one shot.
    float DamageMultiplier = 1.f;
    // How many zombies one shot may hit.
    int PenetrationCount = 1;
    // Shots left (run-time; may be preset in the scene).
    int AmmoCount = 0;
    // Shots one delivered box adds; at least 1.
    int AmmoCountPerBox = 1;
    int ammoBoxStackLimit = 16;
    // Whether a character may board by walking in.
    bool IsUsable = true;
    engine::Ref<engine::Transform> CharacterMountPoint;
    engine::Ref<engine::Transform> CharacterDismountPoint;
    // Muzzle: projectiles start here with its orientation.
    engine::Ref<engine::Transform> ShootPoint;
    // The turning part; a boarded character rides on it.
    engine::Ref<engine::Transform> Shaft;
    engine::Ref<engine::Transform> CarrierAIStopPoint;
    // Ground-level slots of the first layer of boxes; never empty in a scene.
    std::vector<engine::Ref<engine::Transform>> AmmoPoints;
    // Run-time: delivered boxes not yet spent, in delivery order.
    std::vector<engine::Ref<BaseStackItem>> Ammos;
    // The kind of box this turret takes.
    ::StackType StackType = ::StackType::None;
    // Run-time: the character on the turret.
    engine::Ref<CharacterHandler> BoardedCharacter;
    // Root of the no-ammunition sign over an AI turret.
    engine::Ref<engine::Transform> InsufficientAmmoParent;
    // The aim line shown while the player is on the turret.
    engine::Ref<engine::LineRenderer> trajectoryLine;
    // Run-time: an indicator tween is running.
    bool isInsufficientAmmoImageOpening = false;
    bool isInsufficientAmmoImageClosing = false;

    // --- properties ----------------------------------------------------------------------------
    // Seconds between shots: 0.7 for an AI turret, else the multiplier times the gun-speed
    // power, read anew on every use.
    float ShootInterval() const;
    // Damage of one shot: 40 for an AI turret, else the multiplier times the gun-power power.
    float Damage() const;
    bool IsDestroyed() const;

    static constexpr float kAIShootInterval = 0.7f;
    static constexpr float kAIDamage = 40.f;

    // --- virtual operations ----------------------------------------------------------------------
    // Shows the aim line (manual turrets).
    virtual void CharacterMount(CharacterHandler* character);
    // Hides the aim line.
    virtual void CharacterDismount(CharacterHandler* character);
    virtual void Shoot() {}
    virtual void GiveAmmo(BaseStackItem* ammo);
    // Where the next delivered box flies to (advances the slot cursor).
    virtual glm::vec3 GetAmmoPos();
    virtual void SetAI(CharacterHandler* ai);
    virtual bool IsFull() const;
    virtual void ShowInSufficientAmmoImage();
    virtual void CloseInSufficientAmmoImage(float delay, bool isInstant);

    // --- non-virtual operations ------------------------------------------------------------------
    void Destroy(float delay);
    void Repair(float delay);
    void SetUsable(bool isUsable) { IsUsable = isUsable; }

protected:
    BaseTurret() = default;
    BaseTurret(const BaseTurret& other);

    void SetTrajectoryLineVisible(bool visible);

private:
    engine::TweenHandle indicatorOpenTween_;
    engine::TweenHandle indicatorCloseTween_;
};
