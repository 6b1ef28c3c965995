// Game time, as the frame loop hands it out. The engine never reads the wall clock: the
// app passes each frame's real delta to World::Frame, and headless runs pass exactly 1/60 s.
//
// deltaTime() is the scaled frame delta during Update/LateUpdate/routines/tweens, and the
// fixed delta (0.02 s of game time) during FixedUpdate and physics callbacks; the time scale
// changes how many fixed steps a frame holds, not their length.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();  // 0.02 s unless changed
    static float fixedUnscaledDeltaTime();
    static float timeScale();
    static float time();  // scaled seconds since start (fixed time inside fixed steps)
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();  // sum of the unscaled deltas handed in
    static int64_t frameCount();
    static bool inFixedTimeStep();
    static int targetFrameRate();

    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static void SetFixedDeltaTime(float seconds);
    static void SetTargetFrameRate(int fps);  // -1 = platform default

    // Used by the frame loop only.
    struct State {
        float deltaTime = 0.f;
        float unscaledDeltaTime = 0.f;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double realtime = 0.0;
        int64_t frameCount = 0;
        bool inFixedStep = false;
        int targetFrameRate = -1;
    };
    static State& Mutable();
    static void Reset();  // back to start-of-game values (tests, world teardown)
};

}  // namespace engine
