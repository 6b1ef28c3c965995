/*
 * Builds key texts by putting one value, a base type name or an area number, into a pattern. The
 * named functions only choose the pattern; the two Format overloads do the work.
 */
#include "toolkit/save/SaveKeys.h"

#include <fmt/format.h>

// fmt::runtime is needed because the pattern arrives as a parameter and cannot be checked at
// compile time. A malformed pattern therefore throws fmt::format_error when the key is built.
std::string SaveKeys::Format(std::string_view pattern, std::string_view value) {
    return fmt::format(fmt::runtime(pattern), value);
}

std::string SaveKeys::Format(std::string_view pattern, int value) {
    return fmt::format(fmt::runtime(pattern), value);
}

std::string SaveKeys::IsBaseDestroyed(std::string_view baseTypeName) {
    return Format(BaseDestroyedPattern, baseTypeName);
}

std::string SaveKeys::CarrierAreaPaidAmount(int areaId) {
    return Format(CarrierAreaPaidAmountPattern, areaId);
}

std::string SaveKeys::CarrierAreaSpawnedAIAmount(int areaId) {
    return Format(CarrierAreaSpawnedAIAmountPattern, areaId);
}

std::string SaveKeys::IsTurretAreaOpened(int areaId) {
    return Format(IsTurretAreaOpenedPattern, areaId);
}

std::string SaveKeys::TurretAreaPaidAmount(int areaId) {
    return Format(TurretAreaPaidAmountPattern, areaId);
}

std::string SaveKeys::DroneAreaPaidAmount(int droneAreaId) {
    return Format(DroneAreaPaidAmountPattern, droneAreaId);
}

std::string SaveKeys::DroneAreaSpawnedDroneAmount(int droneAreaId) {
    return Format(DroneAreaSpawnedDroneAmountPattern, droneAreaId);
}
