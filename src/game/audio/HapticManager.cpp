/*
 * Turns game events into vibrations: each named cue passes through one helper, which plays a
 * pattern on the current world's haptics service and then writes a log line. The service is looked
 * up again on every call, so no pointer to it outlives a world. The cues are static and use no
 * manager instance; the instance applies the saved switch and runs the demonstration sequence.
 */
#include "game/audio/HapticManager.h"

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

namespace {
engine::Haptics* Layer() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("HapticManager: no world to play haptics in");
        return nullptr;
    }
    return &world->Service<engine::Haptics>();
}

void Cue(engine::HapticTypes type, const char* text) {
    HapticManager::Haptic(type);
    // Logged even when nothing was played, with haptics off or no world.
    engine::Log(text);
}
}  // namespace

void HapticManager::Awake() {
    MonoSingleton<HapticManager>::Awake();
    if (engine::Haptics* h = Layer())
        h->SetEnabled(KorvelPrefs::GetBool(SaveKeys::IsHapticOn, true));
}

void HapticManager::Haptic(engine::HapticTypes type) {
    if (engine::Haptics* h = Layer()) h->Play(type);
}

// Changes the layer only; the preference that Awake reads is not written here.
void HapticManager::SetHaptic(bool on) {
    engine::Haptics* h = Layer();
    if (!h) return;
    // Must come before Play, which does nothing while the layer is off.
    h->SetEnabled(on);
    if (on) h->Play(engine::HapticTypes::MediumImpact);
}

void HapticManager::ButtonHaptic() {
    Cue(engine::HapticTypes::LightImpact, "Button Haptic");
}
void HapticManager::WallDestroyHaptic() {
    Cue(engine::HapticTypes::HeavyImpact, "Wall destroy Haptic");
}
void HapticManager::PurchasedAIHaptic() {
    Cue(engine::HapticTypes::MediumImpact, "AI purchased Haptic");
}
void HapticManager::StackHaptic() {
    Cue(engine::HapticTypes::LightImpact, "Stack Haptic");
}
void HapticManager::NukeLaunchHaptic() {
    Cue(engine::HapticTypes::HeavyImpact, "Nuke launch Haptic");
}
void HapticManager::CoinDroneHaptic() {
    Cue(engine::HapticTypes::LightImpact, "Coin drone Haptic");
}
void HapticManager::WallRepairCompleteHaptic() {
    Cue(engine::HapticTypes::MediumImpact, "Wall repair complete Haptic");
}
void HapticManager::ShootHaptic() {
    Cue(engine::HapticTypes::MediumImpact, "Shoot Haptic");
}

void HapticManager::SampleVibration() {
    Haptic(engine::HapticTypes::MediumImpact);
}

void HapticManager::SampleVibrationSequence() {
    HapticManager* manager = Instance();
    if (!manager) return;
    // Without this a second call would overlap the running sequence and lose its handle.
    manager->StopCoroutine(manager->sequence_);
    manager->sequence_ = manager->StartCoroutine(manager->SequenceRoutine());
}

void HapticManager::StopSampleVibrationSequence() {
    if (!HasInstance()) return;
    HapticManager* manager = Instance();
    manager->StopCoroutine(manager->sequence_);
    manager->sequence_ = {};
}

engine::Routine HapticManager::SequenceRoutine() {
    for (int i = 0; i < 3; ++i) {
        // No wait before the first pulse, so they fall at about 0, 1 and 2 s.
        if (i > 0) co_await engine::WaitForSeconds(1.f);
        Haptic(engine::HapticTypes::LightImpact);
    }
}
