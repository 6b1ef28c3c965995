// Reading the game's data files: where they are, their text, their JSON, and messages that
// say what is wrong in the same form everywhere.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace datafile {

// The folder the data files are read from (the repository's data/ unless LASTWALL_DATA is set).
std::string DataFolder();

// Every message names the file, the JSON path, what was expected and what was found:
// "data/upgrades.json: /upgrades/3/maxLevel: expected a whole number from 1, got -2".

// A found value for such a message: its JSON text (cut short when long), safe for any bytes.
std::string JsonFound(const nlohmann::json& value);
std::string DataError(const std::string& file, const std::string& path, const std::string& expected,
                      const std::string& found);
// The whole text of a data file, or a message saying it is missing, a folder or unreadable.
std::optional<std::string> ReadDataFile(const std::string& path, std::string& out);
// Parses JSON text; never throws. `root` is how the file's messages name the whole document
// ("/" in JSON pointer paths, "$" in the wave and zombie files).
std::optional<std::string> ParseDataJson(const std::string& text, const std::string& source,
                                         nlohmann::json& out, const char* root = "/");
// A name the catalogues may list: letters, digits, '_', '-', '.', ending in ".json", and no
// way out of the folder.
bool IsPlainFileName(const std::string& name);

}  // namespace datafile
