// Named vibration cues for game events, played through the engine's haptics layer, whose one
// switch ("IsHapticOn", set by the settings menu) silences them all. Every cue is played each
// time it is asked for; there is no rate limit.
#pragma once

#include "engine/haptics/HapticTypes.h"
#include "engine/routine/Routine.h"
#include "toolkit/singleton/MonoSingleton.h"

class HapticManager : public MonoSingleton<HapticManager> {
    LW_COMPONENT(HapticManager)

    // Plays that pattern (nothing while haptics are off, or without a world).
    static void Haptic(engine::HapticTypes type);
    // Switches the haptics layer; switching on plays MediumImpact as a sample.
    static void SetHaptic(bool on);

    // Cues: each plays its pattern, then logs its text.
    static void ButtonHaptic();              // LightImpact, "Button Haptic"
    static void WallDestroyHaptic();         // HeavyImpact, "Wall destroy Haptic"
    static void PurchasedAIHaptic();         // MediumImpact, "AI purchased Haptic"
    static void StackHaptic();               // LightImpact, "Stack Haptic"
    static void NukeLaunchHaptic();          // HeavyImpact, "Nuke launch Haptic"
    static void CoinDroneHaptic();           // LightImpact, "Coin drone Haptic"
    static void WallRepairCompleteHaptic();  // MediumImpact, "Wall repair complete Haptic"
    static void ShootHaptic();               // MediumImpact, "Shoot Haptic"

    // Demonstrations.
    static void SampleVibration();  // MediumImpact
    // LightImpact three times, 1 s apart (game time); a restart stops the running one.
    static void SampleVibrationSequence();
    static void StopSampleVibrationSequence();

    // Applies the saved switch, so cues are right even before the settings menu starts.
    void Awake() override;

private:
    engine::Routine SequenceRoutine();
    engine::RoutineHandle sequence_;
};
