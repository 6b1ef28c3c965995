// data/levels/level_NN.json
#include "FuzzCommon.h"
#include "content/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    content::LevelLayout level;
    if (auto error = content::ParseLevelLayout(fuzz::Text(data, size), "level.json", level)) {
        fuzz::RequireClearMessage(*error, "level.json");
        return 0;
    }
    fuzz::Require(!level.name.empty(), "a level has a name");
    // The size limit alone would let zero bases through; together the two tests leave 1, 2 or 3.
    fuzz::Require(!level.bases.empty() && level.bases.size() <= 3, "one to three bases");
    // Both ends belong to the range: kMaxSpawnPoints itself passes, while 0 and kMaxSpawnPoints +
    // 1 stop the run.
    fuzz::Require(level.nest.spawnPoints >= 1 && level.nest.spawnPoints <= content::kMaxSpawnPoints,
                  "spawn points in range");
    for (const content::BaseLayout& base : level.bases) {
        fuzz::Require(!base.turrets.empty(), "a base has a turret");
    }
    return 0;
}
