/*
 * Sorts upgrade types into player and base groups and converts the enumerations to names and back.
 * The parsers compare against ToString, so each name is written in one place and both directions
 * agree.
 */
#include "economy/UpgradeTypes.h"

bool IsPlayerUpgrade(UpgradeType type) {
    return type == UpgradeType::PlayerSpeed || type == UpgradeType::PlayerCapacity ||
           type == UpgradeType::PlayerIncome;
}

bool IsBaseUpgrade(UpgradeType type) {
    return type == UpgradeType::GunSpeed || type == UpgradeType::GunPower ||
           type == UpgradeType::WallHealth;
}

// These names also become part of the menu buttons' object names, so changing one renames the
// object that scripts look up.
const char* ToString(UpgradeType type) {
    switch (type) {
        case UpgradeType::PlayerSpeed:
            return "PlayerSpeed";
        case UpgradeType::PlayerCapacity:
            return "PlayerCapacity";
        case UpgradeType::PlayerIncome:
            return "PlayerIncome";
        case UpgradeType::GunSpeed:
            return "GunSpeed";
        case UpgradeType::GunPower:
            return "GunPower";
        case UpgradeType::WallHealth:
            return "WallHealth";
    }
    return "Unknown";
}

const char* ToString(UpgradeIncreaseType type) {
    switch (type) {
        case UpgradeIncreaseType::Linear:
            return "Linear";
        case UpgradeIncreaseType::Exponential:
            return "Exponential";
        case UpgradeIncreaseType::Custom:
            return "Custom";
    }
    return "Unknown";
}

std::optional<UpgradeType> ParseUpgradeType(std::string_view name) {
    // Casts 0 to 5 to the enumeration, which works while its values run without gaps from 0 and
    // kUpgradeTypeCount matches them. The match is exact and case-sensitive; "Unknown" gives
    // nullopt.
    for (int i = 0; i < kUpgradeTypeCount; ++i) {
        auto t = static_cast<UpgradeType>(i);
        if (name == ToString(t)) return t;
    }
    return std::nullopt;
}

std::optional<UpgradeIncreaseType> ParseUpgradeIncreaseType(std::string_view name) {
    // Lists the values by hand, so a new increase type must be added here as well as in ToString.
    for (auto t : {UpgradeIncreaseType::Linear, UpgradeIncreaseType::Exponential,
                   UpgradeIncreaseType::Custom}) {
        if (name == ToString(t)) return t;
    }
    return std::nullopt;
}
