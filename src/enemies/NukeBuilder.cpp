#include "enemies/NukeBuilder.h"

void BuildNukePad(engine::World& /*world*/, BaseController* /*base*/, bool /*isLastBase*/) {}
