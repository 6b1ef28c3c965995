// Builds the game scene's screens: the screen canvas (1080 x 1920 reference, portrait) with
// UIManager, the main menu, in-game, game-over and level-complete panels, the pause button
// and panel, the settings button, and the loading cover on a canvas of its own above all.
//
// Call it while building "GameScene"; it opens its own activation batch, so every field is
// set before the components wake. The returned objects are the places other subsystems put
// their interface into (same-frame borrows: keep Refs if you need them later).
#pragma once

namespace engine {
class GameObject;
class Scene;
class World;
}  // namespace engine

class UIManager;

struct ScreenObjects {
    engine::GameObject* canvas = nullptr;  // "ScreenCanvas", holds UIManager
    UIManager* uiManager = nullptr;
    engine::GameObject* mainMenuPanel = nullptr;       // "MainMenuPanel"
    engine::GameObject* mainMenuSafeArea = nullptr;    // its safe area: the coin balance goes here
    engine::GameObject* upgradesArea = nullptr;        // the upgrade list goes here
    engine::GameObject* startButton = nullptr;         // "StartButton"
    engine::GameObject* settingsButton = nullptr;      // "SettingsButton"; the settings menu's
                                                       // own buttons may hang below it
    engine::GameObject* inGamePanel = nullptr;         // "InGamePanel"
    engine::GameObject* hudArea = nullptr;             // the battle read-outs go here (safe area)
    engine::GameObject* pauseButton = nullptr;         // "PauseButton"
    engine::GameObject* pausePanel = nullptr;          // "PausePanel"
    engine::GameObject* gameOverPanel = nullptr;       // "GameOverPanel"
    engine::GameObject* levelCompletePanel = nullptr;  // "LevelCompletePanel"
    engine::GameObject* loadingCanvas = nullptr;       // "LoadingCanvas", drawn over everything
    engine::GameObject* loadingBlackout = nullptr;     // "LoadingBlackout"
};

ScreenObjects BuildScreens(engine::World& world, engine::Scene& gameScene);
