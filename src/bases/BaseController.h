// One base of the level: a fortified yard with its wall, its buildings, the entrance sensors
// the characters recognise it by ("Base" triggers on the base's body), the tutorial points and
// the retreat run points. When the wall of a base that is not the last falls, the base is lost
// for good: its buildings collapse from the forest side back, the loss is saved, and the nest
// advances to the fallen wall. The last base is never lost; while its wall is down the zombies
// speed up.
#pragma once

#include <array>
#include <vector>

#include "bases/WallController.h"
#include "engine/core/Event.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/SharedTypes.h"

class AICarrierArea;
class AITurretArea;
class BaseTurret;
class BuildingStatus;
class CoinDroneBase;
class RepairArea;
namespace engine {
class Collider;
}

class BaseController : public engine::Component {
    LW_COMPONENT(BaseController)

    // --- scene settings -------------------------------------------------------------------
    BaseType baseType = BaseType::Base1;
    bool isLastBase = false;
    std::vector<engine::Ref<BuildingStatus>> allBuildings;
    engine::Ref<WallController> wall;
    engine::Ref<BaseTurret> baseTurret;
    engine::Ref<CoinDroneBase> coinDroneBase;
    engine::Ref<RepairArea> repairArea;
    engine::Ref<AITurretArea> aiTurretArea;
    engine::Ref<AICarrierArea> aiCarrierArea;

    engine::Ref<engine::Transform> tpMainTurret, tpHelperTurret, tpRepairWall, tpPlayerUpgrade,
        tpBaseUpgrade, tpAmmoFactory, tpAmmoWorker, tpCoinDrone, tpWarDrone, tpNuke;
    engine::Ref<engine::Transform> playerFirstRunPoint;
    engine::Ref<engine::Transform> playerSecondRunPoint;
    engine::Ref<engine::Transform> playerStartPoint;

    // Searched for zombies; a disabled collider used only for its box.
    engine::Ref<engine::BoxCollider> zombieSensorBounds;
    engine::Ref<engine::BoxCollider> baseEnterenceSensorBack;
    engine::Ref<engine::BoxCollider> baseEnterenceSensorForward;
    std::vector<engine::Ref<engine::Transform>> droneParkPoints;
    float sensorTimeInterval = 0.5f;

    // --- run-time -------------------------------------------------------------------------
    std::vector<engine::Ref<BaseTurret>> turrets;  // filled by the turrets themselves
    float sensorTimer = 0.f;

    // --- properties -----------------------------------------------------------------------
    BaseType GetBaseType() const { return baseType; }
    WallController* Wall() const { return wall.get(); }
    engine::Transform* PlayerStartPoint() const { return playerStartPoint.get(); }
    engine::Transform* PlayerFirstRunPoint() const { return playerFirstRunPoint.get(); }
    engine::Transform* PlayerSecondRunPoint() const { return playerSecondRunPoint.get(); }
    const std::vector<engine::Ref<engine::Transform>>& DroneParkPoints() const {
        return droneParkPoints;
    }
    bool IsLastBase() const { return isLastBase; }
    bool IsDestroyed() const { return isDestroyed_; }
    void SetIsDestroyed(bool value) { isDestroyed_ = value; }
    bool IsAnyEnemyInside() const { return isAnyEnemyInside_; }
    void SetIsAnyEnemyInside(bool value) { isAnyEnemyInside_ = value; }

    engine::Transform* TutorialPointMainTurret() const { return tpMainTurret.get(); }
    engine::Transform* TutorialPointHelperTurret() const { return tpHelperTurret.get(); }
    engine::Transform* TutorialPointRepairWall() const { return tpRepairWall.get(); }
    engine::Transform* TutorialPointPlayerUpgrade() const { return tpPlayerUpgrade.get(); }
    engine::Transform* TutorialPointBaseUpgrade() const { return tpBaseUpgrade.get(); }
    engine::Transform* TutorialPointAmmoFactory() const { return tpAmmoFactory.get(); }
    engine::Transform* TutorialPointAmmoWorker() const { return tpAmmoWorker.get(); }
    engine::Transform* TutorialPointCoinDrone() const { return tpCoinDrone.get(); }
    engine::Transform* TutorialPointWarDrone() const { return tpWarDrone.get(); }
    engine::Transform* TutorialPointNuke() const { return tpNuke.get(); }

    // The player's coins cover what is left to pay at the helper area.
    bool CanAffordAICarrier() const;
    bool CanAffordAITurret() const;
    // The coin-drone pad's own flag.
    bool IsCoinDroneAwake() const;

    // --- operations -----------------------------------------------------------------------
    // Each turret registers itself once (duplicates are ignored).
    void AddTurret(BaseTurret* turret);
    // The registered turret with the least ammunition, the first registered on ties.
    BaseTurret* GetTurret() const;
    // Marks the base not lost and repairs every building and the wall.
    void Repair();

    // Handlers of the wall's fall and of the level's completion.
    void OnWallDestroyed();
    void OnLevelComplete();

    // Seconds each building waits before it starts to collapse, by its world z: the building
    // nearest the forest (largest z) goes at once, the one farthest back 3 s later.
    static std::vector<float> CollapseDelays(const std::vector<float>& zs);
    static constexpr float CollapseSpread = 3.f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void LoadSavedLoss();
    void SearchZombies();

    bool isDestroyed_ = false;
    bool isAnyEnemyInside_ = false;
    bool registered_ = false;
    std::vector<engine::Subscription> subscriptions_;

    static inline std::array<engine::Collider*, 20> zombieResults_{};
};
