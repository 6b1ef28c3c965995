// Every key the game keeps in the preference store, in one place: the fixed keys, and the
// patterns of the per-object keys with helpers that fill them in. The owners of the keys
// (sessions, settings, bases, areas, the nest, ...) read and write them through these
// names, so a key is spelled once.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct SaveKeys {
    // Fixed keys, spelled exactly as stored (note "ISMUSICON" in capitals).
    static constexpr std::string_view CurrentLevel = "CurrentLevel";    // int, 0
    static constexpr std::string_view IsSoundOn = "IsSoundOn";          // bool, true
    static constexpr std::string_view IsHapticOn = "IsHapticOn";        // bool, true
    static constexpr std::string_view MusicKey = "ISMUSICON";           // bool, true
    static constexpr std::string_view KorvelDevMode = "KorvelDevMode";  // bool, scene
    static constexpr std::string_view AppMetricaLevelCount = "appMetrica_levelCount";  // int, 0
    static constexpr std::string_view BestScoreKey = "BestScoreKey";                   // double, 0
    static constexpr std::string_view EnemyWaveIndex = "EnemyWaveIndex";               // int, 0
    static constexpr std::string_view NukePaidAmount = "NukePaidAmount";               // float, 0
    static constexpr std::string_view CurrentTutorialState = "CurrentTutorialState";   // int, 0
    static constexpr std::string_view IsTutorialFinished = "IsTutorialFinished";      // bool, false
    static constexpr std::string_view IsWallRepaired = "IsWallRepaired";              // bool, false
    static constexpr std::string_view IsCoinDroneRefreshed = "IsCoinDroneRefreshed";  // bool, false

    static constexpr std::array<std::string_view, 13> FixedKeys = {
        CurrentLevel,        IsSoundOn,
        IsHapticOn,          MusicKey,
        KorvelDevMode,       AppMetricaLevelCount,
        BestScoreKey,        EnemyWaveIndex,
        NukePaidAmount,      CurrentTutorialState,
        IsTutorialFinished,  IsWallRepaired,
        IsCoinDroneRefreshed};

    // Per-object patterns; {0} is a BaseType name or an area's id in decimal. The blanks
    // and the plus sign are part of the key.
    static constexpr std::string_view BaseDestroyedPattern = "Is{0}Destroyed";
    static constexpr std::string_view CarrierAreaPaidAmountPattern = "CarrierAreaPaidAmount + {0}";
    static constexpr std::string_view CarrierAreaSpawnedAIAmountPattern =
        "CarrierAreaSpawnedAIAmount + {0}";
    static constexpr std::string_view IsTurretAreaOpenedPattern = "IsTurretAreaOpened + {0}";
    static constexpr std::string_view TurretAreaPaidAmountPattern = "TurretAreaPaidAmount + {0}";
    static constexpr std::string_view DroneAreaPaidAmountPattern = "DroneAreaPaidAmount + {0}";
    static constexpr std::string_view DroneAreaSpawnedDroneAmountPattern =
        "DroneAreaSpawnedDroneAmount + {0}";

    // "IsBase1Destroyed" for "Base1": bool, default false.
    static std::string IsBaseDestroyed(std::string_view baseTypeName);
    // "CarrierAreaPaidAmount + 2" for area 2: float.
    static std::string CarrierAreaPaidAmount(int areaId);
    // int, default 0.
    static std::string CarrierAreaSpawnedAIAmount(int areaId);
    // bool, default false.
    static std::string IsTurretAreaOpened(int areaId);
    // float.
    static std::string TurretAreaPaidAmount(int areaId);
    // float.
    static std::string DroneAreaPaidAmount(int droneAreaId);
    // int, default 0.
    static std::string DroneAreaSpawnedDroneAmount(int droneAreaId);

    // Fills {0} of any of the patterns above.
    static std::string Format(std::string_view pattern, std::string_view value);
    static std::string Format(std::string_view pattern, int value);
};
