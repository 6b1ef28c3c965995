/*
 * Keeps the game clock in one global state that the frame loop fills through Mutable and the
 * getters read. The inFixedStep flag decides whether deltaTime, unscaledDeltaTime and time answer
 * with fixed-step or frame values, so it must be set around each fixed step.
 */
#include "engine/core/Time.h"

namespace engine {
namespace {
Time::State g_time;
}

Time::State& Time::Mutable() {
    return g_time;
}
void Time::Reset() {
    g_time = State{};
}

float Time::deltaTime() {
    return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime;
}
float Time::unscaledDeltaTime() {
    return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return g_time.fixedDeltaTime;
}
float Time::fixedUnscaledDeltaTime() {
    return g_time.fixedDeltaTime;
}
float Time::timeScale() {
    return g_time.timeScale;
}
float Time::time() {
    // Clocks are kept as doubles and narrowed only on reading, so float rounding does not build up
    // in the stored sum.
    return static_cast<float>(g_time.inFixedStep ? g_time.fixedTime : g_time.time);
}
float Time::unscaledTime() {
    return static_cast<float>(g_time.unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(g_time.fixedTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(g_time.realtime);
}
int64_t Time::frameCount() {
    return g_time.frameCount;
}
bool Time::inFixedTimeStep() {
    return g_time.inFixedStep;
}
int Time::targetFrameRate() {
    return g_time.targetFrameRate;
}

void Time::SetTimeScale(float scale) {
    g_time.timeScale = scale < 0.f ? 0.f : scale;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Too small, zero, negative or NaN values are ignored and the previous step length stays.
    if (seconds > 0.0001f) g_time.fixedDeltaTime = seconds;
}
void Time::SetTargetFrameRate(int fps) {
    g_time.targetFrameRate = fps;
}

}  // namespace engine
