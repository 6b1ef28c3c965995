// The game's data files (data/*.json), read once at start-up into typed values. A bad file
// stops start-up with a message naming the file, the JSON path and what was expected.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bases/BasesBuilder.h"
#include "economy/EconomyData.h"
#include "enemies/EnemyWave.h"
#include "enemies/ZombieSettings.h"
#include "game/SharedTypes.h"
#include "game/session/GameSettings.h"
#include "game/text/GameTexts.h"
#include "toolkit/save/DataFile.h"
#include "turrets/TurretBuilders.h"

namespace content {

// --- level layouts (data/levels/*.json) ---------------------------------------------------
// Which bases a level has, which turrets and factories stand in each, and the nest. The
// catalogue data/levels/levels.json lists the files in play order and the template the game
// cycles back to after the last one.

struct TurretLayout {
    TurretKind kind = TurretKind::Arrow;
    float x = 0.f;  // across the yard
};

// What a base sells and at what price, in coins ("sale": {"carrier": 150, "helperTurret":
// 300, "warDrone": 100}): an item the entry leaves out is not sold there, so its pad is not
// built. A base without the entry sells all three at the prices of its place in the level
// (DefaultBaseSale), the prices the first levels were balanced with.
struct BaseSale {
    std::optional<float> carrier;
    std::optional<float> helperTurret;
    std::optional<float> warDrone;
};
BaseSale DefaultBaseSale(BaseType baseType);

// A price in a sale entry lies in this range.
constexpr float kMinPrice = 1.f;
constexpr float kMaxPrice = 1e6f;

struct BaseLayout {
    std::vector<TurretLayout> turrets;  // the first is the base's main turret
    std::vector<StackType> factories;   // one per ammunition kind in use
    // "yard": where the start point and the shops lie, each [x, z] in the yard's space;
    // a spot the file leaves out keeps its place from YardSpots.
    YardSpots yard;
    BaseSale sale;
    bool saleGiven = false;  // the file names the base's sale (else it is DefaultBaseSale)
};

// More spawn points than this in one nest is a damaged file, not a design.
constexpr int kMaxSpawnPoints = 64;

struct NestLayout {
    float z = 60.f;
    int spawnPoints = 8;
    float halfWidth = 12.f;
};

struct LevelLayout {
    std::string name;  // the template's object name, "Level_01"
    std::string file;  // the data file it came from, "levels/level_01.json" (empty if none)
    std::vector<BaseLayout> bases;  // Base1 (nearest the forest) first; at most three
    NestLayout nest;
    // "strikePrice": the strike's price when the template is played in its place in the
    // catalogue; a play of it when the game cycles back costs 2000 more for each level since
    // (as the price climbs without it). None: the price of the level number alone.
    std::optional<float> strikePrice;
    int order = 0;  // the template's place in the catalogue (0 for the first level)
};

struct LevelCatalogue {
    std::vector<LevelLayout> levels;
    int repeatIndex = 0;
};

// Where the yard of base i (0 = Base1) is centred, and where its wall stands relative to it.
constexpr float kBase1CentreZ = 6.f;
constexpr float kBaseSpacing = 30.f;
constexpr float kWallOffsetZ = 14.f;
float BaseCentreZ(int index);

TurretKind TurretKindForAmmo(StackType type);
StackType AmmoForTurretKind(TurretKind kind);

// Reads one layout from JSON text; `source` names it in errors.
std::optional<std::string> ParseLevelLayout(const std::string& text, const std::string& source,
                                            LevelLayout& out);
// The catalogue file itself: the level files in play order and the repeat index.
struct LevelCatalogueIndex {
    std::vector<std::string> files;  // plain names of files beside the catalogue
    int repeatIndex = 0;
};
std::optional<std::string> ParseLevelCatalogueIndex(const std::string& text,
                                                    const std::string& source,
                                                    LevelCatalogueIndex& out);
// Reads `folder`/levels.json and every file it lists.
std::optional<std::string> LoadLevelCatalogue(const std::string& folder, LevelCatalogue& out);

// --- all data files --------------------------------------------------------------------------
// data/game_settings.json.
std::optional<std::string> ParseGameSettings(const std::string& text, const std::string& source,
                                             GameSettings& out);

struct GameData {
    GameSettings gameSettings;
    EconomyData economy;    // currencies and permanent upgrades
    LevelCatalogue levels;  // the level templates' layouts (data/levels); empty until loaded
    TextTable texts;        // every text the player sees (data/texts.json)
};

// Reads every shipped data file (all are required); on failure returns the message and
// leaves `out` unchanged.
std::optional<std::string> LoadGameData(const std::string& folder, GameData& out);

// What the scene builders use; loaded by the boot (defaults until then).
const GameData& CurrentGameData();
void SetCurrentGameData(const GameData& data);
// Whether SetCurrentGameData has run (a run that skipped the start-up check loads on boot).
bool GameDataLoaded();

}  // namespace content
