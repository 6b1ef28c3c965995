// The game's time scale: set at once, or tweened there over a duration.
#pragma once

#include "engine/tween/Ease.h"
#include "toolkit/singleton/MonoSingleton.h"

class TimeManager : public MonoSingleton<TimeManager> {
    LW_COMPONENT(TimeManager)

    static void ChangeTimeScale(float scale);
    // The tween counts real time: counted in game time, a slide towards 0 would slow itself
    // down and never arrive.
    static void ChangeTimeScale(float scale, float duration);
    static void ChangeTimeScale(float scale, float duration, engine::Ease ease);
    static void PauseGame() { ChangeTimeScale(0.f); }
    static void ResumeGame() { ChangeTimeScale(1.f); }

    static constexpr const char* TweenId = "TimeManagerTimeScale";
};
