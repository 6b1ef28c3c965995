// The play session: its state, the static events that announce it, and the start, end and
// reload of a level. Lives in the game scene and is made anew with every load of it.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/session/GameStates.h"
#include "toolkit/singleton/MonoSingleton.h"

class CharacterHandler;

class GameManager : public MonoSingleton<GameManager> {
    LW_COMPONENT(GameManager)

    // The player's character, set by the scene; other code reaches the player through it.
    engine::Ref<CharacterHandler> Player;

    // Static events outlive scene loads; listeners subscribe when they start.
    static inline engine::Event<> OnGameSceneLoad{"OnGameSceneLoad"};
    static inline engine::Event<> OnGameStarted{"OnGameStarted"};
    static inline engine::Event<> OnGameOver{"OnGameOver"};
    static inline engine::Event<> OnLevelComplete{"OnLevelComplete"};
    static inline engine::Event<GameStates> OnGameStateChange{"OnGameStateChange", {"state"}};

    // The session state; LoadingLevel while no game scene is loaded.
    static GameStates CurrentState();
    // Stores the state and raises OnGameStateChange, also when it is unchanged.
    static void SetCurrentState(GameStates state);

    // None of these check the present state: calling one twice does the whole work twice.
    static void GameStarted();
    static void GameOver();
    static void LevelCompleted();
    // Kills every tween and wait, covers the screen and replaces the game scene.
    static void ReloadLevel();
    static void NextLevel();

    void SaveGains();
    // "Level_0000" for the first level.
    static std::string levelText();

    void Awake() override;
    void Start() override;

    // The name the game scene is loaded by.
    static constexpr const char* GameSceneName = "GameScene";

private:
    engine::Routine EnterMainMenu();
    GameStates currentState = GameStates::LoadingLevel;
};
