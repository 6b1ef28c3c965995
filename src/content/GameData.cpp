#include "content/GameData.h"

#include <cmath>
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
    if (auto e = LoadLevelCatalogue(folder + "/levels", data.levels)) return e;
    if (auto e = GameTexts::Load(folder + "/texts.json", data.texts)) return e;
    out = data;
    return std::nullopt;
}

const GameData& CurrentGameData() { return g_current; }
void SetCurrentGameData(const GameData& data) {
    g_current = data;
    g_loaded = true;
    GameTexts::SetTable(data.texts);
}
bool GameDataLoaded() { return g_loaded; }


// --- level layouts ------------------------------------------------------------------------
namespace {

using nlohmann::json;

std::optional<std::string> ReadLevelText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return std::nullopt;
}

std::optional<StackType> AmmoByName(const std::string& name) {
    if (name == "Arrow") return StackType::Arrow;
    if (name == "Bullet") return StackType::Bullet;
    if (name == "Laser") return StackType::Laser;
    return std::nullopt;
}

std::optional<std::string> LevelFail(const std::string& source, const std::string& path,
                                const std::string& what, const json& got) {
    return source + ": " + path + ": expected " + what + ", got " + got.dump();
}

std::optional<std::string> ReadLevelFloat(const json& obj, const char* key, float& out,
                                     const std::string& source, const std::string& path) {
    if (!obj.contains(key)) return std::nullopt;
    if (!obj[key].is_number()) return LevelFail(source, path + "/" + key, "a number", obj[key]);
    out = obj[key].get<float>();
    return std::nullopt;
}

std::optional<std::string> ParseBase(const json& j, const std::string& source,
                                     const std::string& path, BaseLayout& base) {
    if (!j.is_object()) return LevelFail(source, path, "an object", j);
    if (!j.contains("turrets") || !j["turrets"].is_array() || j["turrets"].empty()) {
        return LevelFail(source, path + "/turrets", "a non-empty array",
                    j.contains("turrets") ? j["turrets"] : json());
    }
    const json& turrets = j["turrets"];
    for (size_t i = 0; i < turrets.size(); ++i) {
        const std::string p = path + "/turrets/" + std::to_string(i);
        const json& t = turrets[i];
        if (!t.is_object()) return LevelFail(source, p, "an object", t);
        if (!t.contains("kind") || !t["kind"].is_string() || !AmmoByName(t["kind"].get<std::string>())) {
            return LevelFail(source, p + "/kind", "\"Arrow\", \"Bullet\" or \"Laser\"",
                        t.contains("kind") ? t["kind"] : json());
        }
        TurretLayout turret;
        turret.kind = TurretKindForAmmo(*AmmoByName(t["kind"].get<std::string>()));
        if (auto e = ReadLevelFloat(t, "x", turret.x, source, p)) return e;
        base.turrets.push_back(turret);
    }
    if (!j.contains("factories") || !j["factories"].is_array()) {
        return LevelFail(source, path + "/factories", "an array",
                    j.contains("factories") ? j["factories"] : json());
    }
    const json& factories = j["factories"];
    for (size_t i = 0; i < factories.size(); ++i) {
        const json& f = factories[i];
        auto type = f.is_string() ? AmmoByName(f.get<std::string>()) : std::nullopt;
        if (!type) {
            return LevelFail(source, path + "/factories/" + std::to_string(i),
                        "\"Arrow\", \"Bullet\" or \"Laser\"", f);
        }
        for (StackType seen : base.factories) {
            if (seen == *type) {
                return LevelFail(source, path + "/factories/" + std::to_string(i),
                            "one factory per ammunition kind", f);
            }
        }
        base.factories.push_back(*type);
    }
    if (j.contains("yard")) {
        const json& y = j["yard"];
        const std::string ypath = path + "/yard";
        if (!y.is_object()) return LevelFail(source, ypath, "an object of spots", y);
        struct Key {
            const char* name;
            glm::vec3* spot;
        };
        const Key keys[] = {{"playerStart", &base.yard.playerStart},
                            {"carrierArea", &base.yard.carrierArea},
                            {"helperTurretArea", &base.yard.helperTurretArea},
                            {"coinDronePad", &base.yard.coinDronePad},
                            {"warDronePad", &base.yard.warDronePad},
                            {"playerDesk", &base.yard.playerDesk},
                            {"baseDesk", &base.yard.baseDesk},
                            {"nukePad", &base.yard.nukePad},
                            {"repairSpot", &base.yard.repairSpot}};
        for (auto it = y.begin(); it != y.end(); ++it) {
            const Key* key = nullptr;
            for (const Key& k : keys) {
                if (it.key() == k.name) key = &k;
            }
            const std::string kpath = ypath + "/" + it.key();
            if (it.key() == "comment") continue;
            if (!key) return LevelFail(source, kpath, "one of the yard's spots", it.value());
            const json& v = it.value();
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
                std::abs(v[0].get<float>()) > 12.f || std::abs(v[1].get<float>()) > 14.f) {
                return LevelFail(source, kpath, "[x, z] inside the yard (|x| <= 12, |z| <= 14)", v);
            }
            *key->spot = glm::vec3(v[0].get<float>(), 0.f, v[1].get<float>());
        }
    }
    // Every turret needs a factory of its ammunition in the same base.
    for (size_t i = 0; i < base.turrets.size(); ++i) {
        StackType need = AmmoForTurretKind(base.turrets[i].kind);
        bool found = false;
        for (StackType have : base.factories) found = found || have == need;
        if (!found) {
            return LevelFail(source, path + "/turrets/" + std::to_string(i) + "/kind",
                        "a kind that has a factory in this base", j["turrets"][i]["kind"]);
        }
    }
    return std::nullopt;
}

}  // namespace

float BaseCentreZ(int index) { return kBase1CentreZ - kBaseSpacing * static_cast<float>(index); }

TurretKind TurretKindForAmmo(StackType type) {
    switch (type) {
        case StackType::Bullet: return TurretKind::Bullet;
        case StackType::Laser: return TurretKind::Laser;
        default: return TurretKind::Arrow;
    }
}

StackType AmmoForTurretKind(TurretKind kind) {
    switch (kind) {
        case TurretKind::Bullet: return StackType::Bullet;
        case TurretKind::Laser: return StackType::Laser;
        default: return StackType::Arrow;
    }
}

std::optional<std::string> ParseLevelLayout(const std::string& text, const std::string& source,
                                            LevelLayout& out) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        return source + ": not valid JSON (" + e.what() + ")";
    }
    if (!j.is_object()) return LevelFail(source, "/", "an object", j);
    LevelLayout level;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        return LevelFail(source, "/name", "a non-empty string", j.contains("name") ? j["name"] : json());
    }
    level.name = j["name"].get<std::string>();
    if (!j.contains("bases") || !j["bases"].is_array() || j["bases"].empty() ||
        j["bases"].size() > 3) {
        return LevelFail(source, "/bases", "an array of one to three bases",
                    j.contains("bases") ? j["bases"] : json());
    }
    for (size_t i = 0; i < j["bases"].size(); ++i) {
        BaseLayout base;
        if (auto e = ParseBase(j["bases"][i], source, "/bases/" + std::to_string(i), base)) return e;
        level.bases.push_back(std::move(base));
    }
    if (j.contains("nest")) {
        const json& n = j["nest"];
        if (!n.is_object()) return LevelFail(source, "/nest", "an object", n);
        if (auto e = ReadLevelFloat(n, "z", level.nest.z, source, "/nest")) return e;
        if (auto e = ReadLevelFloat(n, "halfWidth", level.nest.halfWidth, source, "/nest")) return e;
        if (n.contains("spawnPoints")) {
            if (!n["spawnPoints"].is_number_integer() || n["spawnPoints"].get<int>() < 1) {
                return LevelFail(source, "/nest/spawnPoints", "a whole number of at least 1", n["spawnPoints"]);
            }
            level.nest.spawnPoints = n["spawnPoints"].get<int>();
        }
        if (level.nest.z <= BaseCentreZ(0) + kWallOffsetZ) {
            return LevelFail(source, "/nest/z", "a position beyond Base1's wall", n["z"]);
        }
    }
    out = std::move(level);
    return std::nullopt;
}

std::optional<std::string> LoadLevelCatalogue(const std::string& folder, LevelCatalogue& out) {
    const std::string file = folder + "/levels.json";
    std::string text;
    if (auto e = ReadLevelText(file, text)) return e;
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        return file + ": not valid JSON (" + e.what() + ")";
    }
    if (!j.is_object()) return LevelFail(file, "/", "an object", j);
    if (!j.contains("levels") || !j["levels"].is_array() || j["levels"].empty()) {
        return LevelFail(file, "/levels", "a non-empty array of file names",
                    j.contains("levels") ? j["levels"] : json());
    }
    LevelCatalogue catalogue;
    for (size_t i = 0; i < j["levels"].size(); ++i) {
        const json& name = j["levels"][i];
        if (!name.is_string()) return LevelFail(file, "/levels/" + std::to_string(i), "a file name", name);
        std::string levelText;
        const std::string levelFile = folder + "/" + name.get<std::string>();
        if (auto e = ReadLevelText(levelFile, levelText)) return e;
        LevelLayout level;
        if (auto e = ParseLevelLayout(levelText, levelFile, level)) return e;
        level.file = "levels/" + name.get<std::string>();
        catalogue.levels.push_back(std::move(level));
    }
    if (j.contains("repeatIndex")) {
        const json& r = j["repeatIndex"];
        if (!r.is_number_integer() || r.get<int>() < 0 ||
            r.get<int>() >= static_cast<int>(catalogue.levels.size())) {
            return LevelFail(file, "/repeatIndex", "a level index from 0 to " +
                                                  std::to_string(catalogue.levels.size() - 1), r);
        }
        catalogue.repeatIndex = r.get<int>();
    }
    out = std::move(catalogue);
    return std::nullopt;
}

}  // namespace content
