// The pay area of a base where the player buys a helper turret: paid for like the carrier
// area, it opens once: the turret of its kind stands up on the area with a shooter on it that
// aims at the nearest zombie by itself. The paid coins and the opened turret are saved per
// area id; a lost base or a completed level clears them.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/SharedTypes.h"

namespace engine {
class Canvas;
class Collider;
class Image;
class Label;
class Transform;
}  // namespace engine
class BaseController;
class BaseTurret;
class BuildingStatus;
class CharacterHandler;

class AITurretArea : public engine::Component {
    LW_COMPONENT(AITurretArea)

    // --- settings ----------------------------------------------------------------------------
    float aiCost = 0.f;
    float payInterval = 0.01f;
    StackType turretType = StackType::Arrow;   // Arrow, Bullet or Laser
    int id = 0;                                // names the saved keys; unique among turret areas
    engine::Ref<CharacterHandler> aiTemplate;  // inactive shooter to copy
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Label> remainingCoinText;
    // The three candidate turrets standing (hidden) on the area.
    engine::Ref<BaseTurret> arrowTurret;
    engine::Ref<BaseTurret> bulletTurret;
    engine::Ref<BaseTurret> laserTurret;
    engine::Ref<BuildingStatus> status;
    engine::Ref<engine::Transform> aiSpawnPoint;  // the turret's seat
    engine::Ref<engine::Transform> regularVisual;
    engine::Ref<engine::Transform> brokenVisual;
    bool isUsable = true;

    // --- run-time ----------------------------------------------------------------------------
    engine::Ref<BaseTurret> currentTurret;
    engine::Ref<CharacterHandler> ai;
    engine::Ref<BaseController> baseController;
    float payAmount = 0.f;
    float paidAmount = 0.f;
    float payTimer = 0.f;
    bool isDestroyed = false;
    bool isStatusRegistered = false;

    float RemainingAmount() const { return aiCost - paidAmount; }
    void SetUsable(bool usable) { isUsable = usable; }
    bool IsOpened() const;
    bool TakesPayments() const;

    // Puts up the turret with its shooter and saves it as opened.
    void OpenTurret();
    void PaymentStep();

    void Destroy();
    void Repair();
    void OnLevelCompleted();

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void StartSteps();
    void SetLabelVisible(bool visible);

    engine::Subscription levelCompleteSub_;
    engine::Subscription statusDestroyedSub_;
    engine::Subscription statusRepairedSub_;
};
