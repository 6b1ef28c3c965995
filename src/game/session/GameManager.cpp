/*
 * Moves the session through its states and announces them by events. Awake raises the scene-load
 * event and has LevelManager create the level; Start then leads to the main menu. Starting and
 * ending a level raise their own event first, then the state change, then the level report, and
 * both endings save the score before listeners run.
 */
#include "game/session/GameManager.h"

#include <cstdio>

#include "engine/tween/Tween.h"
#include "game/score/ScoreManager.h"
#include "game/session/LevelManager.h"
#include "game/session/LoadingManager.h"
#include "game/session/SaveData.h"
#include "game/session/SessionHooks.h"
#include "toolkit/wait/KorvelWait.h"

GameStates GameManager::CurrentState() {
    if (!HasInstance()) return GameStates::LoadingLevel;
    return Instance()->currentState;
}

// Without a manager nothing is stored, but listeners still get the event.
void GameManager::SetCurrentState(GameStates state) {
    if (GameManager* gm = HasInstance() ? Instance() : nullptr) gm->currentState = state;
    OnGameStateChange.Invoke(state);
}

void GameManager::GameStarted() {
    OnGameStarted.Invoke();
    SetCurrentState(GameStates::Gameplay);
    // Saved levels count from 0 and reported ones from 1.
    SessionHooks::ReportLevel(SessionHooks::LevelReport::Start, SaveData::CurrentLevel() + 1);
}

void GameManager::GameOver() {
    if (HasInstance()) Instance()->SaveGains();
    OnGameOver.Invoke();
    SetCurrentState(GameStates::GameOver);
    SessionHooks::ReportLevel(SessionHooks::LevelReport::Fail, SaveData::CurrentLevel() + 1);
}

void GameManager::LevelCompleted() {
    if (HasInstance()) Instance()->SaveGains();
    OnLevelComplete.Invoke();
    SetCurrentState(GameStates::LevelCompleted);
    SessionHooks::ReportLevel(SessionHooks::LevelReport::Complete, SaveData::CurrentLevel() + 1);
}

void GameManager::ReloadLevel() {
    engine::Tween::KillAll(false);
    KorvelWait::KillAll();
    // The load is passed as a callback, so the loading cover decides when it runs.
    SessionHooks::ShowLoadingCover([] { LoadingManager::LoadScene(GameSceneName); });
}

void GameManager::NextLevel() {
    // Stored before the reload, so the new scene reads the new number.
    SaveData::SetCurrentLevel(SaveData::CurrentLevel() + 1);
    ReloadLevel();
}

void GameManager::SaveGains() {
    if (ScoreManager::HasInstance()) ScoreManager::Instance()->SaveGains();
}

std::string GameManager::levelText() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Level_%04d", SaveData::CurrentLevel());
    return buf;
}

void GameManager::Awake() {
    MonoSingleton<GameManager>::Awake();
    currentState = GameStates::LoadingLevel;
    OnGameSceneLoad.Invoke();
    if (LevelManager* lm = LevelManager::Instance()) lm->Create();
}

void GameManager::Start() {
    StartCoroutine(EnterMainMenu());
}

engine::Routine GameManager::EnterMainMenu() {
    // The frame's wait gives listeners that subscribe in their own Start time to do so before
    // MainMenu is raised.
    co_await engine::NextFrame();
    SessionHooks::HideLoadingCover();
    SetCurrentState(GameStates::MainMenu);
}
