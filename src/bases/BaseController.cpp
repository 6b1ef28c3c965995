/*
 * Runs one base from registration to loss: it searches the yard for zombies on a timer and turns
 * the fall of its wall into the base's loss. Start subscribes to the wall and to level completion,
 * then restores a saved loss. OnWallDestroyed stores that loss, LoadSavedLoss reads it at the next
 * start and OnLevelComplete sets it back to false. Calls into subsystems such as the nest and the
 * coins go through BaseLinks.
 */
#include "bases/BaseController.h"

#include <algorithm>
#include <span>

#include "bases/BaseLinks.h"
#include "bases/BaseManager.h"
#include "bases/BuildingStatus.h"
#include "bases/RepairArea.h"
#include "bases/WallController.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/session/GameManager.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"
#include "turrets/BaseTurret.h"

namespace {

// Saving, loading and clearing all build the key here, so they meet on the same entry for a base
// type.
std::string LossKey(BaseType type) {
    return SaveKeys::IsBaseDestroyed(ToString(type));
}

void SetColliderEnabled(const engine::Ref<engine::BoxCollider>& c, bool on) {
    if (engine::BoxCollider* box = c.get()) box->SetEnabled(on);
}

}  // namespace

void BaseController::Awake() {
    // Registered before any Start, so the player's first state finds its start base.
    if (BaseManager* manager = BaseManager::Instance()) {
        manager->AddBase(this);
        registered_ = true;
    }
}

void BaseController::Start() {
    if (!registered_) {
        if (BaseManager* manager = BaseManager::Instance()) manager->AddBase(this);
    }
    if (WallController* w = wall.get()) {
        subscriptions_.push_back(w->OnDestroyed.Subscribe([this] { OnWallDestroyed(); }));
    }
    subscriptions_.push_back(GameManager::OnLevelComplete.Subscribe([this] { OnLevelComplete(); }));

    LoadSavedLoss();

    if (isLastBase) {
        if (engine::BoxCollider* back = baseEnterenceSensorBack.get()) {
            back->gameObject()->SetActive(false);
        }
    } else {
        if (engine::BoxCollider* back = baseEnterenceSensorBack.get()) {
            back->gameObject()->SetActive(true);
        }
        SetColliderEnabled(baseEnterenceSensorForward, true);
    }
}

void BaseController::LoadSavedLoss() {
    // The level's last base is never lost, whatever a key left by another level says; every
    // base in front of it keeps its loss (the first level has three bases, like the others).
    if (isLastBase) return;

    isDestroyed_ = KorvelPrefs::GetBool(LossKey(baseType), false);
    if (!isDestroyed_) return;

    // A saved loss is applied without collapse delays, and NotifyBaseLost is not called from here,
    // as it would report an old loss as a new one.
    if (WallController* w = wall.get()) w->DisableWall();
    for (const auto& b : allBuildings) {
        if (BuildingStatus* building = b.get()) building->SetVisual(true);
    }
    if (!isLastBase) {
        if (WallController* w = wall.get()) {
            BaseLinks::MoveNest(w->transform()->position());
        }
    }
}

void BaseController::Update() {
    if (zombieSensorBounds) {
        sensorTimer += engine::Time::deltaTime();
        if (sensorTimer > sensorTimeInterval) {
            // Subtracting keeps the overshoot: with an interval of 0.5 s, a timer of 0.52 falls to
            // 0.02, so the searches do not drift. After a long frame the rest is worked off at one
            // search per frame.
            sensorTimer -= sensorTimeInterval;
            SearchZombies();
        }
    }
}

void BaseController::SearchZombies() {
    const engine::BoxCollider* box = zombieSensorBounds.get();
    const int enemyLayer = engine::LayerMask::NameToLayer("Enemy");
    // A negative layer cannot serve as the shift count below, so an unknown layer reads as an
    // empty yard.
    if (!box || enemyLayer < 0) {
        isAnyEnemyInside_ = false;
        return;
    }
    const glm::vec3 centre = transform()->TransformPoint(box->center());
    // The overlap takes half extents, hence the 0.5. The static result buffer is shared by all
    // bases and overwritten by the next search; only the count is used.
    const int found = engine::Physics::OverlapBoxNonAlloc(
        centre, box->size() * 0.5f, std::span<engine::Collider*>(zombieResults_),
        box->transform()->rotation(), 1 << enemyLayer);
    isAnyEnemyInside_ = found > 0;
}

// Maps z linearly onto the delay, one entry per input in the same order. For z values 10, 4 and
// -2, t is 1, 0.5 and 0, which gives 0, 1.5 and 3 s.
std::vector<float> BaseController::CollapseDelays(const std::vector<float>& zs) {
    std::vector<float> delays(zs.size(), CollapseSpread);
    if (zs.empty()) return delays;
    const auto [minIt, maxIt] = std::minmax_element(zs.begin(), zs.end());
    const float zMin = *minIt;
    const float zMax = *maxIt;
    // With one building, or all at the same z, the division below would be by zero; they keep the
    // full 3 s set above.
    if (!(zMax > zMin)) return delays;
    for (std::size_t i = 0; i < zs.size(); ++i) {
        const float t = (zs[i] - zMin) / (zMax - zMin);
        delays[i] = CollapseSpread * (1.f - t);
    }
    return delays;
}

void BaseController::OnWallDestroyed() {
    if (isLastBase) {
        BaseLinks::SetEnemySpeedIncreaseable();
        SetColliderEnabled(baseEnterenceSensorForward, false);
        return;
    }
    isDestroyed_ = true;
    BaseLinks::NotifyBaseLost();
    SetColliderEnabled(baseEnterenceSensorBack, false);
    SetColliderEnabled(baseEnterenceSensorForward, false);
    KorvelPrefs::SetBool(LossKey(baseType), true);

    // Missing buildings are left out of both lists, which keeps delays[i] matched to buildings[i].
    std::vector<BuildingStatus*> buildings;
    std::vector<float> zs;
    for (const auto& b : allBuildings) {
        if (BuildingStatus* building = b.get()) {
            buildings.push_back(building);
            zs.push_back(building->transform()->position().z);
        }
    }
    const std::vector<float> delays = CollapseDelays(zs);
    for (std::size_t i = 0; i < buildings.size(); ++i) buildings[i]->Destroy(delays[i], false);

    if (RepairArea* area = repairArea.get()) area->BaseDestroyed();
    if (WallController* w = wall.get()) {
        BaseLinks::MoveNest(w->transform()->position());
    }
}

void BaseController::OnLevelComplete() {
    KorvelPrefs::SetBool(LossKey(baseType), false);
}

void BaseController::Repair() {
    isDestroyed_ = false;
    for (const auto& b : allBuildings) {
        if (BuildingStatus* building = b.get()) building->Repair(0.f, false);
    }
    if (WallController* w = wall.get()) w->Repair();
}

bool BaseController::CanAffordAICarrier() const {
    return BaseLinks::CanAffordAICarrier(*this);
}

bool BaseController::CanAffordAITurret() const {
    return BaseLinks::CanAffordAITurret(*this);
}

bool BaseController::IsCoinDroneAwake() const {
    return BaseLinks::IsCoinDroneAwake(*this);
}

void BaseController::AddTurret(BaseTurret* turret) {
    if (!turret) return;
    for (const auto& t : turrets) {
        if (t.get() == turret) return;
    }
    turrets.emplace_back(turret);
}

BaseTurret* BaseController::GetTurret() const {
    BaseTurret* best = nullptr;
    for (const auto& t : turrets) {
        BaseTurret* turret = t.get();
        // Ammunition counts of 12, 5 and 5 pick the second turret, since an equal count does not
        // replace the best so far. Empty refs are skipped, and null is returned when no turret
        // remains.
        if (turret && (!best || turret->AmmoCount < best->AmmoCount)) best = turret;
    }
    return best;
}
