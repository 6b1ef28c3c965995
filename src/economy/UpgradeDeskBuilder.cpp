#include "economy/UpgradeDeskBuilder.h"

void BuildUpgradeDesks(engine::World& /*world*/, BaseController* /*base*/, bool /*isLastBase*/) {}
