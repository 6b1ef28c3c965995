// Chooses the level template for the saved level number and makes the session's copy of it.
// Templates are played once in order; after the last, the tail from repeatIndex cycles for ever.
#pragma once

#include <vector>

#include "game/session/Level.h"
#include "toolkit/singleton/MonoSingleton.h"

class LevelManager : public MonoSingleton<LevelManager> {
    LW_COMPONENT(LevelManager)

    int repeatIndex = 0;
    std::vector<engine::Ref<Level>> allLevels;

    // Creates the copy of the chosen template under this object, once per session.
    void Create();
    // The template index for a level number; a repeatIndex outside 0..size-1 is logged and
    // treated as 0, and an empty list gives -1.
    static int SelectLevel(int currentLevel, int size, int repeatIndex);
    int SelectLevel(int currentLevel, int size) const {
        return SelectLevel(currentLevel, size, repeatIndex);
    }

    Level* loadedLevel() const { return loadedLevel_.get(); }
    int LevelIndex() const { return levelIndex_; }

private:
    engine::Ref<Level> loadedLevel_;
    int levelIndex_ = -1;
};
