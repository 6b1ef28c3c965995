// The wall that closes a base towards the forest. Zombies that reach its "Wall" trigger beat
// on it; at zero health it falls (the base is lost unless it is the last one). Between waves
// the player heals it by standing at its repair spot, and the fallen wall of the last base is
// rebuilt there. Its maximum health is the power of the WallHealth upgrade, so buying that
// upgrade adds the gain to the present health.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/visual/ParticleSystem.h"
#include "game/SharedTypes.h"

class BaseController;

class WallController : public engine::Component {
    LW_COMPONENT(WallController)

    // --- scene settings -------------------------------------------------------------------
    engine::Ref<engine::Transform> wallVisual;  // hidden while broken; shaken by hits
    engine::Ref<engine::Collider> sensor;       // trigger tagged "Wall"
    engine::Ref<engine::Collider> bound;        // solid, blocks the way
    engine::Ref<engine::ParticleSystem> destroyParticle;
    engine::Ref<engine::ParticleSystem> repairParticle;
    engine::Ref<engine::Image> fillImage;  // health on the repair sign
    BaseType baseType = BaseType::Base1;
    float knockbackStrength = 0.3f;
    engine::AnimationCurve knockbackCurve = DefaultKnockbackCurve();
    engine::Ref<engine::CanvasGroup> repairWallCg;  // the repair sign
    float repairInterval = 0.05f;

    // --- run-time -------------------------------------------------------------------------
    float repairCounter = 0.f;
    float previousHealth = 0.f;  // the maximum health last seen
    float currHealth = 0.f;
    bool canDamageTake = true;
    engine::Ref<BaseController> baseController;

    // ratio = currHealth / maximum health.
    engine::Event<float> OnWallHit{"OnWallHit", {"ratio"}};
    engine::Event<> OnDestroyed{"OnWallDestroyed"};

    // --- derived --------------------------------------------------------------------------
    // Maximum health: the power of the WallHealth upgrade.
    float Health() const;
    // Health per second of repair ticks.
    float repairSpeed() const { return 0.8f * Health(); }
    bool IsWallDamaged() const { return currHealth < Health() - 1.f; }
    bool IsLastBase() const;

    // --- operations -----------------------------------------------------------------------
    void TakeDamage(float damageAmount);
    // currHealth / maximum health (0 when the maximum is not positive).
    float CalculateHealthRatio() const;
    // Rebuilds a fallen wall: particle now, the visual back (and hits taken) after 1 s.
    void Repair();
    // The base was loaded as lost: broken at once, sign hidden, colliders off, unregistered.
    void DisableWall();
    // One physics step at the repair spot (from the WallRepairSensor).
    void RepairCheck();
    // One repair tick.
    void RepairWallHealth();

    void Awake() override;
    void Update() override;

    static constexpr float FallDelay = 1.f;         // visual hidden after the fall particle
    static constexpr float KillEnemiesDelay = 1.f;  // zombies die after an ordinary wall falls
    static constexpr float KnockbackDuration = 0.1f;
    static constexpr float BusySignAlpha = 0.2f;  // the repair sign while a wave is alive
    // A shake that goes out and comes back.
    static engine::AnimationCurve DefaultKnockbackCurve();

private:
    void Fall();
    void SetVisualShown(bool shown);
    bool IsVisualShown() const;
    void SetSignAlpha(float alpha);
    // Tutorial rule: its wall cannot fall during the first steps.
    static bool IsTutorialWallGuarded();

    engine::Routine ShowVisualAfter(float delay, bool shown);

    engine::RoutineHandle visualRoutine_;
    engine::TweenHandle shakeTween_;
    glm::vec3 restLocalPosition_{0.f};
};
