// A war drone's price when its level's data names none, apart from the builder for the same
// reason as the pay areas' default prices: the level reader needs it without the scene code.
#include "drones/WarDroneBuilder.h"

float DefaultWarDroneCost(BaseType baseType) {
    const int index = static_cast<int>(baseType);
    return 100.f + 50.f * static_cast<float>(index > 0 ? index - 1 : 0);
}
