// The economy's data files, data/currencies.json and data/upgrades.json, read into the
// definitions the managers hold. A bad file gives a message naming the file, the JSON path and
// what was expected, and nothing is built from it.
//
// currencies.json:
//   { "defaultCurrencyType": "Coin",
//     "currencies": [ { "type": "Coin", "key": "CoinAmount", "flowTemplate": "CoinFlow",
//                       "flowObjectTemplate": "CoinObject",
//                       "flowParticleTemplate": "CoinParticle" }, ... ] }
// upgrades.json:
//   { "upgrades": [ { "id": "PlayerSpeedLevel", "type": "PlayerSpeed", "name": "Speed",
//                     "currency": "Coin", "isUnlockable": false, "unlockPrice": 0,
//                     "maxLevel": 15, "availableAtLevel": 0, "baseType": "None",
//                     "connectedUpgrades": [ "<id>", ... ],
//                     "price": { "increase": "Exponential", "base": 40, "modifier": 1.3 },
//                     "power": { "increase": "Linear", "base": 0.7, "increment": 0.05 },
//                     "levelTextFormat": "LV {0}", "upgradeTextFormat": "{0}",
//                     "priceTextFormat": "<sprite=0>{0}", "icon": "upgrade_speed" }, ... ] }
//   A curve is { "increase": "Linear", "base", "increment" }, { "increase": "Exponential",
//   "base", "modifier" } or { "increase": "Custom", "keys": [ { "time", "value" [, "inTangent",
//   "outTangent"] }, ... ] }. Every one of the six upgrade types must be present.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/CurrencyDefinition.h"
#include "economy/PermaUpgrade.h"

struct CurrencyData {
    CurrencyType defaultCurrencyType = CurrencyType::Coin;
    std::vector<CurrencyDefinition> currencies;
};

struct EconomyData {
    CurrencyData currencies;
    std::vector<std::shared_ptr<PermaUpgrade>> upgrades;
};

// A loaded value, or the reason there is none.
template <class T>
struct DataLoad {
    std::optional<T> value;
    std::string error;  // "<file>: <JSON path>: expected <what>"
    explicit operator bool() const { return value.has_value(); }
};

// `fileLabel` names the file in messages; texts are parsed as the file's content.
DataLoad<CurrencyData> ParseCurrencyData(const std::string& text, const std::string& fileLabel);
DataLoad<std::vector<std::shared_ptr<PermaUpgrade>>> ParseUpgradeData(const std::string& text,
                                                                      const std::string& fileLabel);

DataLoad<CurrencyData> LoadCurrencyData(const std::filesystem::path& file);
DataLoad<std::vector<std::shared_ptr<PermaUpgrade>>> LoadUpgradeData(
    const std::filesystem::path& file);
// currencies.json and upgrades.json of a data folder (LASTWALL_DATA_DIR in the game).
DataLoad<EconomyData> LoadEconomyData(const std::filesystem::path& dataDir);
