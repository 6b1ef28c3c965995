/*
 * Swaps a building between its standing meshes and its rubble. Destroy and Repair both go through
 * Switch, which either applies SetVisual on the spot or starts a coroutine that ends in it.
 * CollectStandingLook has to run before a switch, since SetVisual hides just the meshes gathered
 * by then.
 */
#include "bases/BuildingStatus.h"

#include "engine/scene/Transform.h"

namespace {

// The test for a nested building sits on the child, not on t: the object the walk starts from
// carries a BuildingStatus itself and would end it at once.
void CollectLook(engine::Transform* t, const engine::GameObject* broken,
                 std::vector<engine::Ref<engine::MeshRenderer>>& meshes,
                 std::vector<engine::Ref<engine::LineRenderer>>& lines) {
    engine::GameObject* go = t->gameObject();
    if (go == broken || !go->activeSelf()) return;
    if (auto* mesh = go->GetComponent<engine::MeshRenderer>()) meshes.emplace_back(mesh);
    if (auto* line = go->GetComponent<engine::LineRenderer>()) lines.emplace_back(line);
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (child->gameObject()->GetComponent<BuildingStatus>()) continue;
        CollectLook(child, broken, meshes, lines);
    }
}

}  // namespace

void BuildingStatus::Destroy(float delay, bool isInstant) {
    Switch(delay, isInstant, true);
}

void BuildingStatus::Repair(float delay, bool isInstant) {
    Switch(delay, isInstant, false);
}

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
    // Cleared before SetVisual, whose events may lead a listener back into Destroy or Repair;
    // Switch would then stop the very routine that is running.
    switchRoutine_ = {};
    SetVisual(isBroken);
}

void BuildingStatus::CollectStandingLook() {
    standingLook.clear();
    standingLines.clear();
    CollectLook(transform(), brokenVisual.get(), standingLook, standingLines);
}

void BuildingStatus::SetVisual(bool isBroken) {
    if (engine::GameObject* broken = brokenVisual.get()) broken->SetActive(isBroken);
    if (engine::GameObject* regular = regularVisual.get()) regular->SetActive(!isBroken);
    for (const auto& m : standingLook) {
        if (engine::MeshRenderer* mesh = m.get()) mesh->visible = !isBroken;
    }
    if (isBroken) {
        for (const auto& l : standingLines) {
            if (engine::LineRenderer* line = l.get()) line->SetEnabled(false);
        }
    }
    // Set before the events, so a listener that asks IsDestroyed gets the new state. On the
    // instant path nothing earlier has set it.
    isDestroyed_ = isBroken;
    if (isBroken) {
        OnDestroyed.Invoke();
    } else {
        OnRepaired.Invoke();
    }
}
