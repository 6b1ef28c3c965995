#include "content/GameData.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace content {
namespace {

GameData g_current;
bool g_loaded = false;

std::optional<std::string> ReadJson(const std::string& path, nlohmann::json& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    std::ostringstream s;
    s << in.rdbuf();
    try {
        out = nlohmann::json::parse(s.str());
    } catch (const nlohmann::json::parse_error& e) {
        return path + ": not valid JSON (" + e.what() + ")";
    }
    return std::nullopt;
}

// Reads an optional number field; a present field of another type is an error.
template <class T>
std::optional<std::string> Number(const nlohmann::json& obj, const char* key, T& out,
                                  const std::string& file) {
    if (!obj.contains(key)) return std::nullopt;
    const auto& v = obj[key];
    if constexpr (std::is_integral_v<T>) {
        if (!v.is_number_integer()) return file + ": /" + key + " must be a whole number";
    } else {
        if (!v.is_number()) return file + ": /" + key + " must be a number";
    }
    out = v.get<T>();
    return std::nullopt;
}

}  // namespace

std::string DataFolder() {
    if (const char* env = std::getenv("LASTWALL_DATA"); env && *env) return env;
    return LASTWALL_DATA_DIR;
}

std::optional<std::string> LoadGameData(const std::string& folder, GameData& out) {
    GameData data;
    const std::string settingsFile = folder + "/game_settings.json";
    nlohmann::json j;
    if (auto e = ReadJson(settingsFile, j)) return e;
    if (!j.is_object()) return settingsFile + ": / must be an object";
    GameSettings& g = data.gameSettings;
    if (auto e = Number(j, "TopDownSensitivity", g.TopDownSensitivity, settingsFile)) return e;
    if (auto e = Number(j, "RunnerSensitivity", g.RunnerSensitivity, settingsFile)) return e;
    if (auto e = Number(j, "DroneBulletDamage", g.DroneBulletDamage, settingsFile)) return e;
    if (auto e = Number(j, "BonusCoinAmount", g.BonusCoinAmount, settingsFile)) return e;
    DataLoad<EconomyData> economy = LoadEconomyData(folder);
    if (!economy) return economy.error;
    data.economy = std::move(*economy.value);
    out = data;
    return std::nullopt;
}

const GameData& CurrentGameData() { return g_current; }
void SetCurrentGameData(const GameData& data) {
    g_current = data;
    g_loaded = true;
}
bool GameDataLoaded() { return g_loaded; }

}  // namespace content
