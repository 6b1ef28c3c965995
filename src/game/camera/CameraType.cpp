/*
 * Gives a camera type its name for log text; a value outside the enum, such as 9, comes out as
 * "Unknown".
 */
#include "game/camera/CameraType.h"

const char* ToString(CameraType type) {
    switch (type) {
        case CameraType::Gameplay:
            return "Gameplay";
        case CameraType::Turret:
            return "Turret";
        case CameraType::NukeLaunch:
            return "NukeLaunch";
        case CameraType::NukeWarhead:
            return "NukeWarhead";
        case CameraType::NukeWatch:
            return "NukeWatch";
    }
    return "Unknown";
}
