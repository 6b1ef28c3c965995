#include "enemies/NukeSensor.h"

#include "enemies/NukeBaseController.h"
#include "enemies/NukeLinks.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"

bool NukeSensor::IsPlayer(const engine::Collider& other) const {
    if (!other.CompareTag(CharacterTag)) return false;
    const int playerLayer = engine::LayerMask::NameToLayer(PlayerLayer);
    return playerLayer >= 0 && other.gameObject()->layer() == playerLayer;
}

void NukeSensor::OnTriggerEnter(engine::Collider& other) {
    // Once per visit, not once per payment step: a hundred lines a second told nothing.
    if (IsPlayer(other)) engine::Log("girdi");
}

void NukeSensor::OnTriggerStay(engine::Collider& other) {
    if (NukeLinks::CurrentGameState() != GameStates::Gameplay || !IsPlayer(other)) return;
    NukeBaseController* pad = nukeBaseController.get();
    if (NukeLinks::IsAnySideTouching()) {
        // Standing here still steering: the pad says why it takes nothing yet.
        if (pad) pad->ShowRefusal(NukeBaseController::LiftToPayText);
        return;
    }
    if (pad) pad->PayCheck();
    NukeLinks::ReportNukeReached();
}

void NukeSensor::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (NukeBaseController* pad = nukeBaseController.get()) pad->ClearRefusal();
}
