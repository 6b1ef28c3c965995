// The wait scheduler: every wait is ticked from here, in the frame pass or the physics-step
// pass. In the game it sits on a hidden "Korvel Wait" object that survives scene loads and
// calls RunPass(false) each frame and RunPass(true) each physics step; the state below is
// static, so the passes work without that object (tests, benchmarks).
//
// Finished waits are reset and kept for reuse, so a steady battle allocates nothing.
#pragma once

#include <vector>

#include "toolkit/wait/Wait.h"
#include "toolkit/wait/WaitSequence.h"

class KorvelWait {
public:
    // Steps spaced closer than this may fire several in one tick (1/60 s).
    static constexpr float StepTimeDefault = 0.016666668f;
    // PoolOfWaits size at which a pass logs an error.
    static constexpr std::size_t PoolWarningSize = 512;

    // Called once when the scheduler is first needed (the first wait or sequence created
    // after start or after ResetAll). The scene glue sets it to create the "Korvel Wait"
    // object that drives the passes.
    static void (*onFirstNeed)();

    // The general form of creating a wait: active, registered, ticked from the next pass
    // (or later in the running pass when created by a callback).
    static Wait& CreateWait(float duration, Wait::UpdateAction onUpdate);
    // A new empty sequence, registered but inactive until Run or Play.
    static ::WaitSequence& WaitSequence();

    // No callback of the wait runs again; it is removed at the end of the next pass of its
    // kind. For a sequence: the sequence and every part of it. Null is ignored.
    static void Kill(Wait* wait);
    static void Kill(Wait& wait) { Kill(&wait); }
    // Kills every wait, sequences and their parts included.
    static void KillAll();
    // True (default): waits count scaled game time; false: real time.
    static void UseTimeScale(bool use);
    static bool IsUseTimeScale();

    // One pass: ticks every wait of that kind in creation order (waits created during the
    // pass included), then removes the finished and killed ones.
    static void RunPass(bool isFixed);

    // Drops every wait and the pool, and forgets that the scheduler was needed
    // (tests, world teardown). Handles to waits are dangling afterwards.
    static void ResetAll();

    // Whether the scheduler has been needed since start or the last ResetAll.
    static bool Exists();
    static const std::vector<int>& SingularIDS();
    static const std::vector<Wait*>& ActiveWaits();
    static const std::vector<Wait*>& DeletedWaits();
    static const std::vector<Wait*>& DeletedFixedWaits();
    static const std::vector<Wait*>& PoolOfWaits();
    // Sizes of ActiveWaits and PoolOfWaits at the start of the last pass (debug read-outs).
    static int activeWaitCount();
    static int pooledWaitCount();

private:
    friend class Wait;
    friend class WaitSequence;

    static void EnsureScheduler();
    static bool HoldsSingular(int id);
    static void AddSingular(int id);
    static void RemoveSingular(int id);

    static void StepWait(Wait& wait, ::WaitSequence* sequence, float deltaTime);
    static void StepSequence(::WaitSequence& sequence, float deltaTime);
    static void Mark(Wait& wait);
    static void RemoveMarked(std::vector<Wait*>& marked);
};
