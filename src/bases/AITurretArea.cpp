/*
 * Sells one helper turret with its shooter on a pay area and puts it up again after a restart.
 * Start picks the turret for the area's type, then StartSteps either opens it from the save or
 * shows the label and goes on with the saved part payment. PaymentStep and the restart share
 * OpenTurret, which switches the area's collider off, so nothing more is paid in. Destroy clears
 * the save and sets isDestroyed, and Repair undoes that flag before it runs StartSteps again.
 */
#include "bases/AITurretArea.h"

#include "bases/BaseController.h"
#include "bases/BaseLinks.h"
#include "bases/BuildingStatus.h"
#include "bases/HelperPayment.h"
#include "characters/CharacterHandler.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/audio/HapticManager.h"
#include "game/audio/SoundManager.h"
#include "game/session/GameManager.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"
#include "turrets/BaseTurret.h"

void AITurretArea::Start() {
    baseController = gameObject()->GetComponentInParent<BaseController>(true);
    // The choice must be made before StartSteps, since OpenTurret and Destroy both work on
    // currentTurret. Types without a turret here, such as None or Resource, are logged and fall
    // back to the arrow turret.
    switch (turretType) {
        case StackType::Laser:
            currentTurret = laserTurret;
            break;
        case StackType::Bullet:
            currentTurret = bulletTurret;
            break;
        case StackType::Arrow:
            currentTurret = arrowTurret;
            break;
        default:
            engine::LogError("AITurretArea " + std::to_string(id) + ": turret type " +
                             ToString(turretType) + " has no turret; using the arrow turret");
            currentTurret = arrowTurret;
            break;
    }
    StartSteps();
}

void AITurretArea::StartSteps() {
    BeginPayments();
    const bool baseLost = IsBaseLost();
    const bool opened = KorvelPrefs::GetBool(SaveKeys::IsTurretAreaOpened(id), false);
    // A lost base outweighs a saved opening: the turret is not put up even if the save says it was
    // bought.
    if (!opened || baseLost) {
        SetLabelVisible(true);
        ReadSavedPaidAmount();
        // The base fell before this area listened (a loss read from the save at start).
        if (baseLost && !isDestroyed) Destroy();
    } else {
        OpenTurret();
    }
}

std::string AITurretArea::PaidAmountKey() const {
    return SaveKeys::TurretAreaPaidAmount(id);
}

// Opened means that the turret object is switched on and its shooter still exists; a chosen turret
// that is still hidden does not count.
bool AITurretArea::IsOpened() const {
    const BaseTurret* turret = currentTurret.get();
    return turret && turret->gameObject()->activeSelf() && ai;
}

bool AITurretArea::TakesPayments() const {
    return !isDestroyed && isUsable && HelperPayment::IsPaymentAllowed();
}

void AITurretArea::PaymentStep() {
    if (!TakePaymentStep()) return;
    OpenTurret();
    // The sound belongs to the sale, not to OpenTurret, so a turret restored from the save comes
    // up without it.
    SoundManager::PlaySound(Sounds::Purchase);
    engine::Prefs::SetFloat(PaidAmountKey(), 0.f);
    BaseLinks::ReportTurretHelperActivated();
}

void AITurretArea::OpenTurret() {
    BaseTurret* turret = currentTurret.get();
    CharacterHandler* tpl = aiTemplate.get();
    // Both parts are checked before anything is changed, so a failed opening leaves the label, the
    // collider and the save as they were.
    if (!turret || !tpl) {
        engine::LogError("AITurretArea " + std::to_string(id) +
                         (turret ? ": no shooter template" : ": no turret of its type"));
        return;
    }
    engine::Transform* spawn = aiSpawnPoint.get();
    const glm::vec3 at = spawn ? spawn->position() : transform()->position();
    const glm::quat rot = spawn ? spawn->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    engine::GameObject* copy = gameObject()->world()->Instantiate(tpl->gameObject(), at, rot);
    // The shooter belongs to the level it was bought in and goes with its scene: left at the root
    // of the scene that stays loaded it would outlive the level.
    gameObject()->world()->MoveToScene(copy, gameObject()->scene());
    CharacterHandler* shooter = copy->GetComponent<CharacterHandler>();
    ai = shooter;
    shooter->Initialize();
    // Placed again after Initialize, so the shooter is at the seat when it is activated even if
    // its setup moved it.
    copy->transform()->SetPositionAndRotation(at, rot);
    copy->SetActive(true);

    if (engine::Collider* c = collider.get()) c->SetEnabled(false);
    SetLabelVisible(false);
    turret->gameObject()->SetActive(true);
    // The turret is switched on first and then given its shooter.
    turret->SetAI(shooter);
    // From here on a restart takes the opening branch in StartSteps. When that branch itself
    // called this method, true is just written again.
    KorvelPrefs::SetBool(SaveKeys::IsTurretAreaOpened(id), true);
    HapticManager::PurchasedAIHaptic();
}

void AITurretArea::Destroy() {
    isDestroyed = true;
    // The shooter may be gone already or never have been bought; the rest of the closing runs
    // either way.
    if (CharacterHandler* shooter = ai.get()) {
        shooter->transform()->SetParent(nullptr, true);
        shooter->SetCurrentState(CharacterHandler::States::Die);
    }
    // Dropping the reference makes IsOpened false at once, without waiting for the shooter's
    // object to disappear.
    ai.Reset();
    if (engine::Collider* c = collider.get()) c->SetEnabled(false);
    if (BaseTurret* turret = currentTurret.get()) {
        turret->Destroy(0.f);
        turret->gameObject()->SetActive(false);
    }
    // With the opening cleared, the StartSteps call in Repair takes the unpaid branch, so after a
    // loss the turret has to be bought again from zero.
    KorvelPrefs::SetBool(SaveKeys::IsTurretAreaOpened(id), false);
    engine::Prefs::SetFloat(SaveKeys::TurretAreaPaidAmount(id), 0.f);
}

void AITurretArea::Repair() {
    // A repaired area takes payments again (the loss had stopped them).
    isDestroyed = false;
    SetLabelVisible(true);
    if (engine::Collider* c = collider.get()) c->SetEnabled(true);
    // The turret is repaired before StartSteps, which may close the area again if the base still
    // counts as lost.
    if (BaseTurret* turret = currentTurret.get()) turret->Repair(0.f);
    StartSteps();
}

// Only the save is cleared, so the next start finds nothing bought; the turret and shooter in the
// scene stay untouched.
void AITurretArea::OnLevelCompleted() {
    KorvelPrefs::SetBool(SaveKeys::IsTurretAreaOpened(id), false);
    engine::Prefs::SetFloat(SaveKeys::TurretAreaPaidAmount(id), 0.f);
}
