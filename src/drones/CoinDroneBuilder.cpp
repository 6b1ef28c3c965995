#include "drones/CoinDroneBuilder.h"

void BuildCoinDronePad(engine::World& /*world*/, BaseController* /*base*/, bool /*isLastBase*/) {}
