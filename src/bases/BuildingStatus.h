// The intact and broken looks of one building (turret, factory, pay area, drone pad) and
// whether it is out of service. A delayed switch marks the building at once, so it stops
// serving the player before it visibly collapses; the look and the events follow later.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"

class BuildingStatus : public engine::Component {
    LW_COMPONENT(BuildingStatus)

    engine::Ref<engine::GameObject> regularVisual;  // shown while intact
    engine::Ref<engine::GameObject> brokenVisual;   // shown while broken
    // The rest of the standing building (a shed, a gun, the props on a pad): hidden with the
    // regular look, so a broken building is a heap of rubble and nothing stands on it.
    std::vector<engine::Ref<engine::MeshRenderer>> standingLook;
    // Lines drawn from the standing building (a turret's aim line): switched off when it
    // breaks; whatever uses them switches them on again.
    std::vector<engine::Ref<engine::LineRenderer>> standingLines;
    engine::Ref<engine::ParticleSystem> destroyParticle;
    engine::Ref<engine::ParticleSystem> repairParticle;

    // Raised when the broken / intact look is put up (listeners: pay areas, drone pads).
    engine::Event<> OnDestroyed{"OnBuildingDestroyed"};
    engine::Event<> OnRepaired{"OnBuildingRepaired"};

    bool IsDestroyed() const { return isDestroyed_; }
    void SetIsDestroyed(bool value) { isDestroyed_ = value; }

    // At once when isInstant or the building is not active in the scene; otherwise the
    // switch routine: mark now, wait `delay`, play the particle, wait 1 s, switch the look.
    // A new switch replaces one still running.
    void Destroy(float delay, bool isInstant);
    void Repair(float delay, bool isInstant);

    // Shows the broken or the intact look and raises OnDestroyed / OnRepaired.
    void SetVisual(bool isBroken);

    // Fills standingLook (and standingLines) with the meshes of the building as built: every mesh
    // under its object except the broken look, switched-off parts (templates, goods not yet bought)
    // and buildings of their own inside it. Builders call it once the building stands.
    void CollectStandingLook();

private:
    void Switch(float delay, bool isInstant, bool isBroken);
    engine::Routine SwitchRoutine(float delay, bool isBroken);

    engine::RoutineHandle switchRoutine_;
    bool isDestroyed_ = false;
};
