// A read-out of the session score (or of the best score): it follows ScoreManager's changes,
// optionally counting up to the new value in a few steps with a punch of the text.
#pragma once

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Label.h"

class ScoreUpdater : public engine::Component {
    LW_COMPONENT(ScoreUpdater)

    // The text written to; the Label on this object when unset.
    engine::Ref<engine::Label> scoreText;
    bool isCurrentScore = true;  // false: the best score
    bool addScoreTitle = false;  // "Score:" before the number
    bool animate = false;        // count up in steps
    float animationTime = 0.4f;  // seconds for the whole count-up
    int step = 5;                // steps of the count-up, the exact final value included
    bool useScaleAnimation = false;
    float targetScale = 1.1f;

    // The value shown.
    int currentScore = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnScoreChange();
    engine::Routine CountUp(int target);
    void Punch();
    void Write(const std::string& text);
    void WriteScore(int value);

    engine::Subscription scoreChange_;
    engine::RoutineHandle countUp_;
    engine::TweenHandle scaleTween;
};
