/*
 * Keeps the level number in the engine's preferences, reading 0 until one is saved.
 */
#include "game/session/SaveData.h"

#include "engine/prefs/Prefs.h"

int SaveData::CurrentLevel() {
    return engine::Prefs::GetInt(CurrentLevelKey, 0);
}
void SaveData::SetCurrentLevel(int level) {
    engine::Prefs::SetInt(CurrentLevelKey, level);
}
