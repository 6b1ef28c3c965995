// The registry of the standing walls of the level.
#pragma once

#include <vector>

#include "toolkit/singleton/MonoSingleton.h"

class WallController;

class WallManager : public MonoSingleton<WallManager> {
    LW_COMPONENT(WallManager)

    std::vector<engine::Ref<WallController>> walls;

    // Adds a wall once; removing one that is not there does nothing.
    void AddWall(WallController* wall);
    void RemoveWall(WallController* wall);
    bool Contains(const WallController* wall) const;
};
