#include "bases/AITurretArea.h"

#include "bases/BaseController.h"
#include "bases/BaseLinks.h"
#include "bases/BuildingStatus.h"
#include "bases/HelperPayment.h"
#include "characters/CharacterHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/HapticManager.h"
#include "game/session/GameManager.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"
#include "turrets/BaseTurret.h"

namespace {

constexpr float kTurretAreaTimerAllowance = 1e-4f;

}  // namespace

void AITurretArea::Start() {
    baseController = gameObject()->GetComponentInParent<BaseController>(true);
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
    payTimer = payInterval;
    payAmount = aiCost * HelperPayment::kStepShare;
    engine::Ref<AITurretArea> self(this);
    levelCompleteSub_ = GameManager::OnLevelComplete.Subscribe([self] {
        if (self) self->OnLevelCompleted();
    });
    if (!isStatusRegistered) {
        if (BuildingStatus* s = status.get()) {
            statusDestroyedSub_ = s->OnDestroyed.Subscribe([self] {
                if (self) self->Destroy();
            });
            statusRepairedSub_ = s->OnRepaired.Subscribe([self] {
                if (self) self->Repair();
            });
            isStatusRegistered = true;
        }
    }
    const BaseController* base = baseController.get();
    const bool baseLost = (base && base->IsDestroyed()) || (status && status->IsDestroyed());
    const bool opened = KorvelPrefs::GetBool(SaveKeys::IsTurretAreaOpened(id), false);
    if (!opened || baseLost) {
        paidAmount =
            HelperPayment::LoadPaidAmount(SaveKeys::TurretAreaPaidAmount(id), aiCost, payAmount);
        SetLabelVisible(true);
        HelperPayment::ShowProgress(fillImage.get(), remainingCoinText.get(), paidAmount, aiCost);
        // The base fell before this area listened (a loss read from the save at start).
        if (baseLost && !isDestroyed) Destroy();
    } else {
        OpenTurret();
    }
}

void AITurretArea::SetLabelVisible(bool visible) {
    if (engine::Canvas* c = canvas.get()) c->SetEnabled(visible);
}

bool AITurretArea::IsOpened() const {
    const BaseTurret* turret = currentTurret.get();
    return turret && turret->gameObject()->activeSelf() && ai;
}

bool AITurretArea::TakesPayments() const {
    return !isDestroyed && isUsable && HelperPayment::IsPaymentAllowed();
}

void AITurretArea::OnTriggerStay(engine::Collider& other) {
    if (!HelperPayment::IsPlayerCollider(other) || !TakesPayments()) return;
    payTimer += engine::Time::fixedDeltaTime();
    if (payTimer < payInterval - kTurretAreaTimerAllowance) return;
    payTimer = 0.f;
    PaymentStep();
}

void AITurretArea::PaymentStep() {
    const std::string key = SaveKeys::TurretAreaPaidAmount(id);
    if (!HelperPayment::PayStep(paidAmount, payAmount, aiCost, key, transform()->position())) {
        return;
    }
    HelperPayment::ShowProgress(fillImage.get(), remainingCoinText.get(), paidAmount, aiCost);
    if (paidAmount < aiCost) return;
    paidAmount = 0.f;
    HelperPayment::ShowProgress(fillImage.get(), remainingCoinText.get(), paidAmount, aiCost);
    OpenTurret();
    engine::Prefs::SetFloat(key, 0.f);
    BaseLinks::ReportTurretHelperActivated();
}

void AITurretArea::OpenTurret() {
    BaseTurret* turret = currentTurret.get();
    CharacterHandler* tpl = aiTemplate.get();
    if (!turret || !tpl) {
        engine::LogError("AITurretArea " + std::to_string(id) +
                         (turret ? ": no shooter template" : ": no turret of its type"));
        return;
    }
    engine::Transform* spawn = aiSpawnPoint.get();
    const glm::vec3 at = spawn ? spawn->position() : transform()->position();
    const glm::quat rot = spawn ? spawn->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    engine::GameObject* copy = gameObject()->world()->Instantiate(tpl->gameObject(), at, rot);
    CharacterHandler* shooter = copy->GetComponent<CharacterHandler>();
    ai = shooter;
    shooter->Initialize();
    copy->transform()->SetPositionAndRotation(at, rot);
    copy->SetActive(true);

    if (engine::Collider* c = collider.get()) c->SetEnabled(false);
    SetLabelVisible(false);
    turret->gameObject()->SetActive(true);
    turret->SetAI(shooter);
    KorvelPrefs::SetBool(SaveKeys::IsTurretAreaOpened(id), true);
    HapticManager::PurchasedAIHaptic();
}

void AITurretArea::Destroy() {
    isDestroyed = true;
    if (CharacterHandler* shooter = ai.get()) {
        shooter->transform()->SetParent(nullptr, true);
        shooter->SetCurrentState(CharacterHandler::States::Die);
    }
    ai.Reset();
    if (engine::Collider* c = collider.get()) c->SetEnabled(false);
    if (BaseTurret* turret = currentTurret.get()) {
        turret->Destroy(0.f);
        turret->gameObject()->SetActive(false);
    }
    KorvelPrefs::SetBool(SaveKeys::IsTurretAreaOpened(id), false);
    engine::Prefs::SetFloat(SaveKeys::TurretAreaPaidAmount(id), 0.f);
}

void AITurretArea::Repair() {
    // A repaired area takes payments again (the loss had stopped them).
    isDestroyed = false;
    SetLabelVisible(true);
    if (engine::Collider* c = collider.get()) c->SetEnabled(true);
    if (BaseTurret* turret = currentTurret.get()) turret->Repair(0.f);
    StartSteps();
}

void AITurretArea::OnLevelCompleted() {
    KorvelPrefs::SetBool(SaveKeys::IsTurretAreaOpened(id), false);
    engine::Prefs::SetFloat(SaveKeys::TurretAreaPaidAmount(id), 0.f);
}
