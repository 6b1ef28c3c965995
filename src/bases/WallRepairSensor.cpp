/*
 * Passes a physics step on to the wall only for a body with both the character tag and the player
 * layer, and only while no wave is alive.
 */
#include "bases/WallRepairSensor.h"

#include "bases/BaseLinks.h"
#include "bases/WallController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

void WallRepairSensor::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag(CharacterTag)) return;
    const int playerLayer = engine::LayerMask::NameToLayer(PlayerLayer);
    if (playerLayer < 0 || other.layer() != playerLayer) return;
    if (BaseLinks::IsAnyWaveAlive()) return;
    if (WallController* w = wall.get()) w->RepairCheck();
}
