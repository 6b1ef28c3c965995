// The game's data files (data/*.json), read once at start-up into typed values. A bad file
// stops start-up with a message naming the file, the JSON path and what was expected.
#pragma once

#include <optional>
#include <string>

#include "economy/EconomyData.h"
#include "game/session/GameSettings.h"

namespace content {

struct GameData {
    GameSettings gameSettings;
    EconomyData economy;  // currencies and permanent upgrades
};

// The folder the data files are read from (the repository's data/ unless LASTWALL_DATA is set).
std::string DataFolder();

// Reads every data file; on failure returns the message and leaves `out` unchanged.
std::optional<std::string> LoadGameData(const std::string& folder, GameData& out);

// What the scene builders use; loaded by the boot (defaults until then).
const GameData& CurrentGameData();
void SetCurrentGameData(const GameData& data);
// Whether SetCurrentGameData has run (a run that skipped the start-up check loads on boot).
bool GameDataLoaded();

}  // namespace content
