/*
 * Maps a box kind to its pool key and its crate colour through two independent switches, so a new
 * kind needs a case in both.
 */
#include "game/AmmoBoxKinds.h"

std::string_view AmmoBoxPoolKey(StackType type) {
    switch (type) {
        case StackType::Arrow:
            return "ArrowBox";
        case StackType::Bullet:
            return "BulletBox";
        case StackType::Laser:
            return "LaserBox";
        case StackType::Resource:
            return "ResourceBox";
        case StackType::None:
            break;
    }
    // Reached by None and by a value outside the enum, since the switch has no default.
    return {};
}

engine::Color AmmoBoxColor(StackType type) {
    switch (type) {
        case StackType::Arrow:
            return {0.95f, 0.5f, 0.1f};
        case StackType::Bullet:
            return {0.95f, 0.85f, 0.15f};
        case StackType::Laser:
            return {0.1f, 0.85f, 0.95f};
        case StackType::Resource:
            return {0.5f, 0.33f, 0.18f};
        case StackType::None:
            break;
    }
    return {0.6f, 0.6f, 0.6f};
}
