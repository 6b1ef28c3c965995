// The vibration patterns the haptics layer can play.
#pragma once

namespace engine {

enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

// The enum's own name ("MediumImpact"); "Unknown" for values outside it.
const char* ToString(HapticTypes type);

}  // namespace engine
