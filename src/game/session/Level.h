// The root of a level template: the level's objects (bases, walls, turrets, the nest...) are
// its children. The wave table joins it with the nest.
#pragma once

#include "engine/scene/World.h"

class Level : public engine::Component {
    LW_COMPONENT(Level)
};
