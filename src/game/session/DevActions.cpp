/*
 * Watches two keys while developer mode is on and ends the session through GameManager. The mode
 * is checked at every update, so a change to it takes effect without a restart.
 */
#include "game/session/DevActions.h"

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/session/GameManager.h"

bool DevActions::IsDevMode() {
    return devModeForRun_ || engine::Prefs::GetInt(DevModeKey, 0) == 1;
}

void DevActions::SetDevModeForRun(bool on) {
    devModeForRun_ = on;
}

void DevActions::Update() {
    if (!IsDevMode()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::O)) GameManager::GameOver();
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) GameManager::LevelCompleted();
}
