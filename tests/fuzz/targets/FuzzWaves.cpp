// data/waves/level_NN.json and data/waves/levels.json: the first byte picks the reader.
#include "FuzzCommon.h"
#include "enemies/EnemyWave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The selector byte must exist: with size 0, size - 1 would wrap to a huge length.
    if (size == 0) return 0;
    const std::string text = fuzz::Text(data + 1, size - 1);
    // Only the lowest bit counts, so an odd first byte feeds the catalogue reader and an even one
    // the wave table reader.
    if (data[0] & 1) {
        EnemyWaveCatalogueLoadResult read = ParseEnemyWaveCatalogue(text, "waves/levels.json");
        if (!read) {
            fuzz::RequireClearMessage(read.error, "waves/levels.json");
            return 0;
        }
        fuzz::Require(!read.catalogue->levels.empty(), "an accepted catalogue lists tables");
        fuzz::Require(
            read.catalogue->repeatIndex >= 0 &&
                read.catalogue->repeatIndex < static_cast<int>(read.catalogue->levels.size()),
            "the repeat index names a table");
        return 0;
    }
    EnemyWaveLoadResult read = ParseEnemyWave(std::string_view(text), "waves/level.json");
    if (!read) {
        fuzz::RequireClearMessage(read.error, "waves/level.json");
        return 0;
    }
    // WaveAt has to give a wave for any index, before the first wave or far past the last, which
    // is why -1 and 1000000 are asked. The null check comes first because the next one follows the
    // pointer.
    for (int i : {-1, 0, 1, 5, 1000000}) {
        const Wave* wave = read.table->WaveAt(i);
        fuzz::Require(wave != nullptr, "an accepted table has waves");
        fuzz::Require(wave->TotalSpawnAmount() > 0, "a wave spawns someone");
    }
    return 0;
}
