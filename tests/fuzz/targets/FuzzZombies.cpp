// data/zombies.json
#include <cmath>

#include "FuzzCommon.h"
#include "enemies/ZombieSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZombieSettingsLoadResult read = ParseZombieSettings(fuzz::Text(data, size), "zombies.json");
    if (!read) {
        fuzz::RequireClearMessage(read.error, "zombies.json");
        return 0;
    }
    for (const ZombieSettings& z : *read.zombies) {
        // The sign test alone would let infinity through, so isfinite stands beside it; NaN fails
        // both.
        fuzz::Require(std::isfinite(z.maxHealth) && z.maxHealth > 0.f, "health is positive");
        fuzz::Require(std::isfinite(z.scale) && z.scale > 0.f, "scale is positive");
        // Samples the curve at zero, between whole levels and far out. Infinite damage would pass
        // here, NaN does not.
        for (float level : {0.f, 1.f, 7.5f, 100.f}) {
            fuzz::Require(!std::isnan(z.damageCurve.Evaluate(level)), "damage is a number");
        }
    }
    return 0;
}
