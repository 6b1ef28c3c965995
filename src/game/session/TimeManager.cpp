/*
 * Sets the global time scale directly or through one tween with a fixed id. Both ways first kill
 * the tween under that id, so the latest request wins.
 */
#include "game/session/TimeManager.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace {
engine::TweenHandle Slide(float scale, float duration) {
    engine::Tween::KillById(TimeManager::TweenId);
    return engine::Tween::Value(
               engine::Time::timeScale(), scale, [](float v) { engine::Time::SetTimeScale(v); },
               duration)
        .SetUpdate(true)
        .SetId(TimeManager::TweenId);
}
}  // namespace

void TimeManager::ChangeTimeScale(float scale) {
    // A slide still running would overwrite the new scale at its next step.
    engine::Tween::KillById(TweenId);
    engine::Time::SetTimeScale(scale);
}

void TimeManager::ChangeTimeScale(float scale, float duration) {
    Slide(scale, duration);
}

void TimeManager::ChangeTimeScale(float scale, float duration, engine::Ease ease) {
    Slide(scale, duration).SetEase(ease);
}
