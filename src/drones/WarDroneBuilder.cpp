#include "drones/WarDroneBuilder.h"

void BuildWarDronePad(engine::World& /*world*/, BaseController* /*base*/, bool /*isLastBase*/) {}
