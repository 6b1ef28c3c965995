/*
 * Answers the tap on this screen by having GameManager go to the next level.
 */
#include "game/ui/LevelCompletePanel.h"

#include "game/session/GameManager.h"

void LevelCompletePanel::Continue() {
    GameManager::NextLevel();
}
