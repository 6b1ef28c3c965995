/*
 * Gives a session state its name as text; a value outside the enum, such as 7, falls past the
 * switch and gives "Unknown".
 */
#include "game/session/GameStates.h"

const char* ToString(GameStates state) {
    switch (state) {
        case GameStates::LoadingLevel:
            return "LoadingLevel";
        case GameStates::MainMenu:
            return "MainMenu";
        case GameStates::Gameplay:
            return "Gameplay";
        case GameStates::GameOver:
            return "GameOver";
        case GameStates::LevelCompleted:
            return "LevelCompleted";
    }
    return "Unknown";
}
