// The session states that everyone reads as GameManager::CurrentState().
#pragma once

enum class GameStates {
    LoadingLevel = 0,
    MainMenu = 1,
    Gameplay = 2,
    GameOver = 3,
    LevelCompleted = 4
};

const char* ToString(GameStates state);
