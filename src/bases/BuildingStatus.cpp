#include "bases/BuildingStatus.h"

void BuildingStatus::Destroy(float delay, bool isInstant) { Switch(delay, isInstant, true); }

void BuildingStatus::Repair(float delay, bool isInstant) { Switch(delay, isInstant, false); }

void BuildingStatus::Switch(float delay, bool isInstant, bool isBroken) {
    // A switch still waiting would otherwise flip the look back after this one.
    if (switchRoutine_) {
        StopCoroutine(switchRoutine_);
        switchRoutine_ = {};
    }
    if (isInstant || !gameObject()->activeInHierarchy()) {
        SetVisual(isBroken);
        return;
    }
    switchRoutine_ = StartCoroutine(SwitchRoutine(delay, isBroken));
}

engine::Routine BuildingStatus::SwitchRoutine(float delay, bool isBroken) {
    isDestroyed_ = isBroken;
    co_await engine::WaitForSeconds(delay);
    if (engine::ParticleSystem* p = (isBroken ? destroyParticle : repairParticle).get()) {
        p->Play();
    }
    co_await engine::WaitForSeconds(1.f);
    switchRoutine_ = {};
    SetVisual(isBroken);
}

void BuildingStatus::SetVisual(bool isBroken) {
    if (engine::GameObject* broken = brokenVisual.get()) broken->SetActive(isBroken);
    if (engine::GameObject* regular = regularVisual.get()) regular->SetActive(!isBroken);
    isDestroyed_ = isBroken;
    if (isBroken) {
        OnDestroyed.Invoke();
    } else {
        OnRepaired.Invoke();
    }
}
