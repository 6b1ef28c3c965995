// The session score and the saved best score. No rule of the game adds to the score, so in
// play it stays 0; the best score is kept all the same.
#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "toolkit/singleton/MonoSingleton.h"

class ScoreManager : public MonoSingleton<ScoreManager> {
    LW_COMPONENT(ScoreManager)

    static constexpr std::string_view BestScoreKey = "BestScoreKey";
    static inline engine::Event<> OnScoreChange{"OnScoreChange"};

    int Score() const { return score; }
    // Stores the value and raises OnScoreChange, also when it is unchanged.
    void SetScore(int value);

    static double BestScore();
    static void SetBestScore(double value);

    // Keeps the session score as the best when it beats it.
    void SaveGains();

    void Awake() override;

private:
    int score = 0;
};
