/*
 * Sells carriers on a pay area and brings the sold ones back after a restart. Start waits, then
 * StartSteps restores the part payment and either closes the area of a lost base or starts
 * RespawnRoutine. A full payment in PaymentStep and each respawn both end in OpenAI, whose flag
 * decides whether the saved number grows. Two saved values per area id, the paid amount and the
 * carrier count, carry the state between runs; Destroy and OnLevelCompleted set both to zero.
 */
#include "bases/AICarrierArea.h"

#include <algorithm>

#include "bases/AmmoFactory.h"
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
#include "toolkit/save/SaveKeys.h"

namespace {

// Reads the saved number held within 0 to kMaxSavedCarriers: -3 gives 0 and 70 gives 50, each with
// a warning. The save itself is not rewritten here.
int CarrierAreaSavedCount(int id) {
    const int saved = engine::Prefs::GetInt(SaveKeys::CarrierAreaSpawnedAIAmount(id), 0);
    if (saved < 0 || saved > AICarrierArea::kMaxSavedCarriers) {
        engine::LogWarning("Saved " + SaveKeys::CarrierAreaSpawnedAIAmount(id) + " = " +
                           std::to_string(saved) + " is out of range; using " +
                           std::to_string(std::clamp(saved, 0, AICarrierArea::kMaxSavedCarriers)));
    }
    return std::clamp(saved, 0, AICarrierArea::kMaxSavedCarriers);
}

}  // namespace

void AICarrierArea::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine AICarrierArea::StartRoutine() {
    // The base has read its saved loss by then.
    co_await engine::WaitForSeconds(kStartDelay);
    StartSteps();
}

// Runs at the start and again from Repair. Destroy has zeroed the saved count by the time of a
// repair, so a repaired area starts without its old carriers.
void AICarrierArea::StartSteps() {
    BeginPayments();
    ReadSavedPaidAmount();

    const bool baseLost = IsBaseLost();
    SetLabelVisible(!baseLost);
    if (baseLost) {
        // The base fell before this area listened (a loss read from the save at start).
        Destroy();
        return;
    }
    if (CarrierAreaSavedCount(id) > 0) {
        // Hidden at once rather than by the first OpenAI, because the respawn may still have to
        // wait for gameplay to begin.
        if (engine::Transform* look = regularVisual.get()) look->gameObject()->SetActive(false);
        StartCoroutine(RespawnRoutine());
    }
}

engine::Routine AICarrierArea::RespawnRoutine() {
    co_await engine::WaitUntil([] { return GameManager::CurrentState() == GameStates::Gameplay; });
    // The count is read once, before the loop, so a carrier bought while the respawn runs is not
    // created a second time. With 3 saved, they appear at 0, 2 and 4 seconds.
    const int count = CarrierAreaSavedCount(id);
    for (int i = 0; i < count; ++i) {
        if (i > 0) co_await engine::WaitForSeconds(kRespawnInterval);
        // A loss during the respawn ends it.
        if (status && status->IsDestroyed()) co_return;
        OpenAI(false);
    }
}

std::string AICarrierArea::PaidAmountKey() const {
    return SaveKeys::CarrierAreaPaidAmount(id);
}

bool AICarrierArea::TakesPayments() const {
    const bool destroyed = status && status->IsDestroyed();
    return isBuyable && !destroyed && isUsable && HelperPayment::IsPaymentAllowed();
}

void AICarrierArea::OnTriggerExit(engine::Collider& other) {
    // Only the player's leaving allows the next sale; a carrier walking off the area changes
    // nothing.
    if (HelperPayment::IsPlayerCollider(other)) isBuyable = true;
    HelperPayArea::OnTriggerExit(other);
}

void AICarrierArea::PaymentStep() {
    if (!TakePaymentStep()) return;
    OpenAI(true);
    // The price has been used up, so the saved part payment goes back to zero; otherwise a restart
    // would count it towards the next carrier.
    engine::Prefs::SetFloat(PaidAmountKey(), 0.f);
    isBuyable = false;
    BaseLinks::ReportAmmoHelperActivated();
}

// Copies the template, moves the copy to this area's scene, hands it its targets before Initialize
// and activates it last, so it becomes active with targets and place already set. Returns null
// without a template.
CharacterHandler* AICarrierArea::OpenAI(bool isAIAmountIncreaseable) {
    if (engine::Transform* look = regularVisual.get()) look->gameObject()->SetActive(false);
    CharacterHandler* tpl = aiTemplate.get();
    engine::Transform* spawn = aiSpawnPoint.get();
    if (!tpl) {
        engine::LogError("AICarrierArea " + std::to_string(id) + ": no carrier template");
        return nullptr;
    }
    const glm::vec3 at = spawn ? spawn->position() : transform()->position();
    // glm takes w first, so this is the identity rotation.
    const glm::quat rot = spawn ? spawn->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    engine::GameObject* copy = gameObject()->world()->Instantiate(tpl->gameObject(), at, rot);
    // The carrier belongs to the level it was bought in and goes with its scene: left at the root
    // of the scene that stays loaded it would outlive the level.
    gameObject()->world()->MoveToScene(copy, gameObject()->scene());
    CharacterHandler* carrier = copy->GetComponent<CharacterHandler>();
    aiList.emplace_back(carrier);
    carrier->SetAITargets(aiMidPoint.get(), ammoFactory.get(), baseController.get());
    carrier->Initialize();
    // The pose is set again after Initialize, so the carrier starts at the spawn point even if its
    // setup moved it.
    copy->transform()->SetPositionAndRotation(at, rot);
    copy->SetActive(true);
    if (isAIAmountIncreaseable) {
        const std::string key = SaveKeys::CarrierAreaSpawnedAIAmount(id);
        // Only a purchase adds to the saved number, for example from 2 to 3. Counting respawns as
        // well would make the number grow with each restart.
        engine::Prefs::SetInt(key, CarrierAreaSavedCount(id) + 1);
        HapticManager::PurchasedAIHaptic();
        SoundManager::PlaySound(Sounds::Purchase);
    }
    return carrier;
}

void AICarrierArea::Destroy() {
    for (const auto& ref : aiList) {
        // Carriers that no longer exist leave an empty reference and are skipped.
        if (CharacterHandler* carrier = ref.get()) {
            carrier->transform()->SetParent(nullptr, true);
            carrier->SetCurrentState(CharacterHandler::States::Die);
        }
    }
    aiList.clear();
    if (engine::Collider* c = collider.get()) c->SetEnabled(false);
    engine::Prefs::SetFloat(SaveKeys::CarrierAreaPaidAmount(id), 0.f);
    engine::Prefs::SetInt(SaveKeys::CarrierAreaSpawnedAIAmount(id), 0);
}

void AICarrierArea::Repair() {
    SetLabelVisible(true);
    // The collider comes back before StartSteps, because StartSteps calls Destroy if the base
    // still counts as lost, and that must have the last word.
    if (engine::Collider* c = collider.get()) c->SetEnabled(true);
    StartSteps();
}

// Clears only the saved values; carriers already walking about are left as they are.
void AICarrierArea::OnLevelCompleted() {
    engine::Prefs::SetFloat(SaveKeys::CarrierAreaPaidAmount(id), 0.f);
    engine::Prefs::SetInt(SaveKeys::CarrierAreaSpawnedAIAmount(id), 0);
}
