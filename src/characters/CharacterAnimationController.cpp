/*
 * Turns character states into animator parameters, and keeps the aiming hands and the foot
 * particles in step with them. Running is a bool that stays set until PlayIdle, while dancing and
 * dying are triggers that first let go of any grip. Aiming goes through SetAimWeight, the one
 * place that changes the IK weight. Without an animator or IK controller the matching part is
 * skipped.
 */
#include "characters/CharacterAnimationController.h"

#include "characters/CharacterIKController.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/visual/ParticleSystem.h"

int CharacterAnimationController::RunId() {
    // The static local hashes the name once, on the first call, for all characters.
    static const int id = engine::Animator::StringToHash("Run");
    return id;
}
int CharacterAnimationController::RunSpeedId() {
    static const int id = engine::Animator::StringToHash("RunSpeed");
    return id;
}
int CharacterAnimationController::DanceId() {
    static const int id = engine::Animator::StringToHash("Dance");
    return id;
}
int CharacterAnimationController::DieId() {
    static const int id = engine::Animator::StringToHash("Die");
    return id;
}

void CharacterAnimationController::PlayRun() {
    if (engine::Animator* a = animator.get()) a->SetBool(RunId(), true);
}

void CharacterAnimationController::PlayIdle() {
    if (engine::Animator* a = animator.get()) a->SetBool(RunId(), false);
}

void CharacterAnimationController::SetRunSpeed(float speed) {
    if (engine::Animator* a = animator.get()) a->SetFloat(RunSpeedId(), speed);
}

void CharacterAnimationController::PlayDance() {
    // Releases the hands first, or they would stay on the handles during the dance.
    SetAimWeight(0.f);
    if (engine::Animator* a = animator.get()) a->SetTrigger(DanceId());
}

void CharacterAnimationController::PlayDie() {
    SetAimWeight(0.f);
    if (engine::Animator* a = animator.get()) a->SetTrigger(DieId());
}

void CharacterAnimationController::PlayIKFirePos() {
    SetAimWeight(1.f);
    // The hands take the handles of what the character has just mounted.
    CharacterIKController* ik = ikController.get();
    engine::Transform* character = transform();
    // Climbs from this object to the one with the Rigidbody, taken as the character's body; that
    // body's parent is what it is mounted on. If no Rigidbody is found, the climb ends at the
    // root, whose parent is null.
    while (character->parent() && !character->GetComponent<engine::Rigidbody>()) {
        character = character->parent();
    }
    if (ik) ik->GripHandles(character->parent());
}

void CharacterAnimationController::StopIKFirePos() {
    SetAimWeight(0.f);
}

void CharacterAnimationController::SetAimWeight(float weight) {
    CharacterIKController* ik = ikController.get();
    if (!ik) return;
    ik->weight = weight;
    // Weight zero also drops the grips, so the next PlayIKFirePos takes hold afresh.
    if (weight <= 0.f) ik->ReleaseGrips();
}

// 1 is the left foot and 2 the right; other numbers are ignored.
void CharacterAnimationController::FootHit(int footId) {
    if (footId == 1) {
        if (engine::ParticleSystem* p = leftFootParticle.get()) p->Play();
    } else if (footId == 2) {
        if (engine::ParticleSystem* p = rightFootParticle.get()) p->Play();
    }
}

void CharacterAnimationController::OnAnimationEvent(std::string_view name) {
    if (name == "FootHit") {
        // This event carries the foot in its int parameter, so it needs the animator's current
        // event; the two names below carry the foot themselves.
        const engine::Animator* a = animator.get();
        const engine::AnimationEvent* e = a ? a->currentEvent() : nullptr;
        if (e) FootHit(e->intParameter);
        return;
    }
    if (name == "FootHit1") FootHit(1);
    if (name == "FootHit2") FootHit(2);
}
