#include "enemies/NukeSensor.h"

#include "enemies/NukeBaseController.h"
#include "enemies/NukeLinks.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"

void NukeSensor::OnTriggerStay(engine::Collider& other) {
    if (NukeLinks::IsAnySideTouching()) return;
    if (NukeLinks::CurrentGameState() != GameStates::Gameplay) return;
    if (!other.CompareTag(CharacterTag)) return;
    const int playerLayer = engine::LayerMask::NameToLayer(PlayerLayer);
    if (playerLayer < 0 || other.gameObject()->layer() != playerLayer) return;
    engine::Log("girdi");
    if (NukeBaseController* pad = nukeBaseController.get()) pad->PayCheck();
    NukeLinks::ReportNukeReached();
}
