// data/upgrades.json, and what the game computes from an accepted file: prices, powers and
// texts over the levels a player can reach.
#include <cmath>

#include "FuzzCommon.h"
#include "economy/EconomyData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto read = ParseUpgradeData(fuzz::Text(data, size), "upgrades.json");
    if (!read) {
        fuzz::RequireClearMessage(read.error, "upgrades.json");
        return 0;
    }
    for (const auto& upgrade : *read.value) {
        fuzz::Require(upgrade != nullptr && upgrade->maxLevel >= 1, "an upgrade has levels");
        // The level count comes from the file, so the loop is capped: 5 gives levels 0 to 5, a
        // million gives 0 to 64. Uncapped, one input could run for ages.
        const int last = upgrade->maxLevel < 64 ? upgrade->maxLevel : 64;
        for (int level = 0; level <= last; ++level) {
            (void)upgrade->PriceAt(level);
            (void)upgrade->PowerAt(level);
        }
        (void)upgrade->LevelText();
        (void)upgrade->UpgradeText();
        (void)upgrade->PriceText();
        for (const auto& weak : upgrade->connectedUpgrades) {
            // The links are weak, so lock() gives null once the target has no owner left. An
            // upgrade that is linked to itself fails the check as well.
            auto other = weak.lock();
            fuzz::Require(other != nullptr && other != upgrade,
                          "connections lead to another upgrade");
        }
    }
    return 0;
}
