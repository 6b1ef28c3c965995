// The camera hands out the same Ray that the physics queries take (origin plus a unit
// direction, normalised on construction).
#pragma once

#include "engine/physics/Bounds.h"
