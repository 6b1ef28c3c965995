// data/game_settings.json
#include <cmath>

#include "FuzzCommon.h"
#include "content/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameSettings settings;
    // A set result means refusal, so the settings are looked at only when no error came back.
    if (auto error =
            content::ParseGameSettings(fuzz::Text(data, size), "game_settings.json", settings)) {
        fuzz::RequireClearMessage(*error, "game_settings.json");
    } else {
        // NaN or infinity in either number, or a negative bonus, stops the run; a bonus of 0
        // passes.
        fuzz::Require(std::isfinite(settings.TopDownSensitivity) &&
                          std::isfinite(settings.DroneBulletDamage) &&
                          settings.BonusCoinAmount >= 0,
                      "accepted settings are finite");
    }
    return 0;
}
