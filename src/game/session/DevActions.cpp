#include "game/session/DevActions.h"

#include "engine/input/Input.h"
#include "game/session/GameManager.h"

void DevActions::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::O)) GameManager::GameOver();
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) GameManager::LevelCompleted();
}
