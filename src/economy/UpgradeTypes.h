// The permanent upgrades' enumerations, in a light header for their consumers.
#pragma once

#include <optional>
#include <string_view>

enum class UpgradeType {
    PlayerSpeed = 0,
    PlayerCapacity = 1,
    PlayerIncome = 2,
    GunSpeed = 3,
    GunPower = 4,
    WallHealth = 5,
};
inline constexpr int kUpgradeTypeCount = 6;

enum class UpgradeIncreaseType { Linear = 0, Exponential = 1, Custom = 2 };

// Player upgrades carry over between levels; base upgrades start each level at level 1.
bool IsPlayerUpgrade(UpgradeType type);
bool IsBaseUpgrade(UpgradeType type);

const char* ToString(UpgradeType type);
const char* ToString(UpgradeIncreaseType type);
std::optional<UpgradeType> ParseUpgradeType(std::string_view name);
std::optional<UpgradeIncreaseType> ParseUpgradeIncreaseType(std::string_view name);
