/*
 * Writes the session score or the saved best score to a label. OnEnable writes the value once and,
 * for the session score, subscribes to changes; each change is then written at once or counted up
 * to by CountUp. OnDisable drops the subscription and undoes any scale a punch left behind.
 */
#include "game/score/ScoreUpdater.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/score/ScoreManager.h"
#include "game/text/GameTexts.h"

namespace {
int SessionScore() {
    ScoreManager* manager = ScoreManager::Instance();
    return manager ? manager->Score() : 0;
}
}  // namespace

void ScoreUpdater::Awake() {
    if (!scoreText) scoreText = GetComponent<engine::Label>();
    if (!scoreText) engine::LogWarning("ScoreUpdater on '" + name() + "' has no text to write");
}

void ScoreUpdater::OnEnable() {
    if (isCurrentScore) {
        Write(fmt::format("{}", SessionScore()));
        scoreChange_ = ScoreManager::OnScoreChange.Subscribe([this] { OnScoreChange(); });
    } else {
        Write(fmt::format("{}", ScoreManager::BestScore()));
    }
}

void ScoreUpdater::OnDisable() {
    if (isCurrentScore) {
        scoreChange_.Reset();
        currentScore = 0;
    }
    scaleTween.Kill();
    if (scoreText) scoreText->transform()->SetLocalScale(glm::vec3(1.f));
}

void ScoreUpdater::OnScoreChange() {
    const int score = SessionScore();
    if (!animate) {
        currentScore = score;
        WriteScore(currentScore);
        return;
    }
    // Two counts running together would both add to currentScore. The new one carries on from the
    // value the old one reached.
    StopCoroutine(countUp_);
    countUp_ = StartCoroutine(CountUp(score));
}

engine::Routine ScoreUpdater::CountUp(int target) {
    // A step count below 1 would divide by zero; such a read-out shows the final value at once.
    const int steps = step < 1 ? 1 : step;
    // Integer division drops the remainder: from 0 to 13 in 5 steps the increment is 2, so the
    // text shows 2, 4, 6, 8 and then 13 from the assignment after the loop.
    const int increment = (target - currentScore) / steps;
    const float wait = animationTime / static_cast<float>(steps);
    for (int i = 0; i < steps - 1; ++i) {
        currentScore += increment;
        if (useScaleAnimation) Punch();
        WriteScore(currentScore);
        co_await engine::WaitForSeconds(wait);
    }
    currentScore = target;
    WriteScore(currentScore);
}

void ScoreUpdater::Punch() {
    if (!scoreText) return;
    engine::Transform* t = scoreText->transform();
    // Killing a punch midway leaves the text at an odd scale, so it is set back to 1 before the
    // next punch starts from it.
    scaleTween.Kill();
    t->SetLocalScale(glm::vec3(1.f));
    const int steps = step < 1 ? 1 : step;
    // The punch is an amount added to the scale, so a targetScale of 1.1 gives 0.1. It lasts one
    // count-up step, 0.08 s by default.
    scaleTween = engine::Tween::PunchScale(t, glm::vec3(targetScale - 1.f),
                                           animationTime / static_cast<float>(steps), 0, 0.f);
}

void ScoreUpdater::WriteScore(int value) {
    Write(addScoreTitle ? GameTexts::Format("hud.score", value) : fmt::format("{}", value));
}

void ScoreUpdater::Write(const std::string& text) {
    if (scoreText) scoreText->SetText(text);
}
