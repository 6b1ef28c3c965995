// Which wave table a level plays: the catalogue's choice by level number, from the game's
// data folder.
#include "enemies/EnemyWave.h"
#include "game/session/LevelManager.h"
#include "toolkit/save/DataFile.h"

std::string EnemyWaveCatalogue::FileForLevel(int currentLevel) const {
    const int n = static_cast<int>(levels.size());
    const int index = LevelManager::SelectLevel(currentLevel, n, repeatIndex);
    // With no levels n is 0, so any index fails one of the two tests and the vector is not read.
    if (index < 0 || index >= n) return {};
    return levels[static_cast<std::size_t>(index)];
}

std::string WaveDataDir() {
    return datafile::DataFolder() + "/waves";
}

EnemyWaveLoadResult LoadLevelEnemyWave(int currentLevel) {
    const std::string dir = WaveDataDir();
    EnemyWaveCatalogueLoadResult cat = LoadEnemyWaveCatalogue(dir + "/levels.json");
    if (!cat) {
        EnemyWaveLoadResult result;
        // The catalogue's reason is passed on as the table's and `table` stays empty, so a
        // caller's single test of the result covers both files.
        result.error = cat.error;
        return result;
    }
    return LoadEnemyWave(dir + "/" + cat.catalogue->FileForLevel(currentLevel));
}
