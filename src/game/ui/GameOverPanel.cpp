/*
 * Answers the tap on this screen by having GameManager reload the level.
 */
#include "game/ui/GameOverPanel.h"

#include "game/session/GameManager.h"

void GameOverPanel::Continue() {
    GameManager::ReloadLevel();
}
