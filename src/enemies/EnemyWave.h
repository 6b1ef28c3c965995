// The wave table of a level: EnemyWave -> Wave -> WaveData (a group) -> SpawnData (an entry).
// Each level template holds one; the enemy registry holds one more for the nuke wave.
// Tables are data (data/waves/*.json); LoadEnemyWave reads one and names the file, the JSON
// path and what was expected when the file is wrong.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/SharedTypes.h"

struct SpawnData {
    EnemyType SpawnType = EnemyType::None;
    int SpawnAmount = 1;
};

// One group: every entry is spawned in the same frame.
struct WaveData {
    std::vector<SpawnData> WaveSpawnData;
};

struct Wave {
    bool IsHorde1 = false;  // skipped while the player's base is Base2 or Base3
    bool IsHorde2 = false;  // skipped while the player's base is Base3
    std::vector<WaveData> WaveSpawnDataList;
    float SpawnInterval = 1.f;  // seconds between two groups

    // Zombies in all groups of the wave.
    int TotalSpawnAmount() const;
};

struct EnemyWave {
    std::vector<Wave> Waves;

    // Waves[min(index, count - 1)]: the last wave repeats for ever. Null for an empty table.
    const Wave* WaveAt(int index) const;
};

// The outcome of reading a table: the table, or the reason it was refused.
struct EnemyWaveLoadResult {
    std::optional<EnemyWave> table;
    std::string error;  // "<file>: <json path>: expected ..., got ..."
    explicit operator bool() const { return table.has_value(); }
};

// Reads a table from JSON text; `source` names it in errors. Never throws.
EnemyWaveLoadResult ParseEnemyWave(std::string_view text, std::string_view source);
EnemyWaveLoadResult ParseEnemyWave(const nlohmann::json& json, std::string_view source);
// Reads a table file.
EnemyWaveLoadResult LoadEnemyWave(const std::string& path);

// The catalogue data/waves/levels.json: one table file per level template, and the
// template the game cycles back to after the last one (the level choice of LevelManager).
struct EnemyWaveCatalogue {
    std::vector<std::string> levels;  // file names relative to the catalogue's folder
    int repeatIndex = 0;

    // The table file for a level number, or "" when the catalogue is empty.
    std::string FileForLevel(int currentLevel) const;
};
struct EnemyWaveCatalogueLoadResult {
    std::optional<EnemyWaveCatalogue> catalogue;
    std::string error;
    explicit operator bool() const { return catalogue.has_value(); }
};
EnemyWaveCatalogueLoadResult LoadEnemyWaveCatalogue(const std::string& path);
// The catalogue's text; `path` names it in errors. Never throws.
EnemyWaveCatalogueLoadResult ParseEnemyWaveCatalogue(const std::string& text,
                                                     const std::string& path);

// The folder of the game's wave tables (data/waves).
std::string WaveDataDir();
// The table of a level number from the game's catalogue.
EnemyWaveLoadResult LoadLevelEnemyWave(int currentLevel);
