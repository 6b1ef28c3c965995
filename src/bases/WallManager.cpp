/*
 * Holds each wall at most once, as walls add and remove themselves.
 */
#include "bases/WallManager.h"

#include <algorithm>

#include "bases/WallController.h"

void WallManager::AddWall(WallController* wall) {
    if (!wall || Contains(wall)) return;
    walls.emplace_back(wall);
}

void WallManager::RemoveWall(WallController* wall) {
    // Empty references are dropped in the same pass, whichever wall is being removed.
    std::erase_if(walls,
                  [wall](const engine::Ref<WallController>& w) { return !w || w.get() == wall; });
}

bool WallManager::Contains(const WallController* wall) const {
    return std::any_of(walls.begin(), walls.end(),
                       [wall](const engine::Ref<WallController>& w) { return w.get() == wall; });
}
