#include "bases/PayAreaBuilder.h"

void BuildPayAreas(engine::World& /*world*/, BaseController* /*base*/, bool /*isLastBase*/) {}
