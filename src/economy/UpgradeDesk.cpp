/*
 * Turns the player's stepping on and off a desk trigger into opening and closing its panel, and
 * tells the wave UI each time. The isOpen flag links the two: it stays set until the desk itself
 * closes the panel, so a panel dismissed meanwhile does not pop up again while the player stands
 * there.
 */
#include "economy/UpgradeDesk.h"

#include "bases/BuildingStatus.h"
#include "characters/input/InputManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "hud/UIEnemyWaveHandler.h"

bool UpgradeDesk::IsBroken() const {
    const BuildingStatus* s = status.get();
    return s && s->IsDestroyed();
}

bool UpgradeDesk::IsPlayerBody(const engine::Collider& other) {
    if (!other.CompareTag(CharacterTag)) return false;
    const int playerLayer = engine::LayerMask::NameToLayer(PlayerLayer);
    // A negative index, meaning no such layer, matches no collider.
    return playerLayer >= 0 && other.layer() == playerLayer;
}

void UpgradeDesk::OnTriggerStay(engine::Collider& other) {
    if (IsBroken() || !isUsable || !IsPlayerBody(other)) return;
    if (InputManager::ScreenTouchingRegardless() || isOpen) return;
    isOpen = true;
    OpenPanel();
    if (UIEnemyWaveHandler* wave = UIEnemyWaveHandler::Instance()) wave->OnUpgradePanelOpened();
}

void UpgradeDesk::OnTriggerExit(engine::Collider& other) {
    if (IsBroken() || !IsPlayerBody(other) || !isOpen) return;
    CloseFromDesk();
}

void UpgradeDesk::CloseFromDesk() {
    isOpen = false;
    ClosePanel();
    if (UIEnemyWaveHandler* wave = UIEnemyWaveHandler::Instance()) wave->OnUpgradePanelClosed();
}

void UpgradeDesk::OnBuildingDestroyed() {
    // Calls CloseFromDesk directly, because OnTriggerExit ignores a desk whose building is
    // destroyed.
    if (isOpen) CloseFromDesk();
}

void UpgradeDesk::Start() {
    if (BuildingStatus* s = status.get()) {
        destroyedSub_ = s->OnDestroyed.Subscribe([this] { OnBuildingDestroyed(); });
    }
}
