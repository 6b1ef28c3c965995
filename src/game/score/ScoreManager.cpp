/*
 * Holds the session score and saves it as the best only when strictly higher; with nothing saved,
 * the best reads as 0.
 */
#include "game/score/ScoreManager.h"

#include "toolkit/save/KorvelPrefs.h"

void ScoreManager::Awake() {
    MonoSingleton<ScoreManager>::Awake();
    score = 0;
}

void ScoreManager::SetScore(int value) {
    score = value;
    OnScoreChange.Invoke();
}

double ScoreManager::BestScore() {
    return KorvelPrefs::GetDouble(BestScoreKey, 0.0);
}
void ScoreManager::SetBestScore(double value) {
    KorvelPrefs::SetDouble(BestScoreKey, value);
}

void ScoreManager::SaveGains() {
    if (static_cast<double>(score) > BestScore()) SetBestScore(score);
}
