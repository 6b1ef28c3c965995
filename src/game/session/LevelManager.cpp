/*
 * Maps the saved level number to a template index, then instantiates that template under the
 * manager, switches the copy on and keeps a reference to it.
 */
#include "game/session/LevelManager.h"

#include <string>

#include "game/session/SaveData.h"

int LevelManager::SelectLevel(int currentLevel, int size, int repeat) {
    if (size <= 0) return -1;
    if (currentLevel < 0) currentLevel = 0;
    if (currentLevel < size) return currentLevel;
    if (repeat < 0 || repeat >= size) {
        // Out of range the formula divides by zero or leaves the list; play the whole list again.
        engine::LogError("LevelManager: repeatIndex " + std::to_string(repeat) +
                         " is outside the level list; cycling from the first level");
        repeat = 0;
    }
    // With 5 levels and repeat 2, levels 5, 6, 7 give 2, 3, 4 and level 8 is back at 2, as 2 + (8
    // - 5) % 3.
    return repeat + (currentLevel - size) % (size - repeat);
}

void LevelManager::Create() {
    // The empty check keeps SelectLevel's -1 from reaching the cast below.
    if (allLevels.empty() || loadedLevel_) return;
    int index = SelectLevel(SaveData::CurrentLevel(), static_cast<int>(allLevels.size()));
    Level* tpl = allLevels[static_cast<std::size_t>(index)].get();
    if (!tpl) {
        engine::LogError("LevelManager: level template " + std::to_string(index) + " is missing");
        return;
    }
    levelIndex_ = index;
    engine::GameObject* copy =
        gameObject()->world()->Instantiate(tpl->gameObject(), transform(), false);
    copy->SetActive(true);
    loadedLevel_ = copy->GetComponent<Level>();
}
