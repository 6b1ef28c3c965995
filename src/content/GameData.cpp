/*
 * Reads the game's data files into plain structures and refuses the first thing that is wrong with
 * a message naming file, JSON path, expected form and found value. In the parsers an empty
 * optional means success. LoadGameData runs all loaders in turn and hands out a complete GameData,
 * but does not put it in use; that takes SetCurrentGameData, which also sets the flag behind
 * GameDataLoaded and the text table. The outer parsers fill a local object first and assign the
 * output at the end, so a refused file leaves the caller's data as it was.
 */
#include "content/GameData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "bases/PayAreaBuilder.h"
#include "drones/WarDroneBuilder.h"

namespace content {

// The readers of data files share one form of message (toolkit/save/DataFile.h).
using namespace datafile;
namespace {

// The data in use, at its defaults until SetCurrentGameData is called. It is overwritten in place,
// so a reference from CurrentGameData shows the new values afterwards.
GameData g_current;
// Separates defaults from real data. Set by SetCurrentGameData and not by loading alone.
bool g_loaded = false;

// "a string", "an object", ... for messages about what was found.
const char* JsonKindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "true or false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// Reads an optional number field of game_settings.json; a present field of another type or
// out of the field's range is an error.
template <class T>
std::optional<std::string> SettingsNumber(const nlohmann::json& obj, const char* key, T& out,
                                          double min, double max, const std::string& file) {
    // A missing field is no error: out keeps the value it came with, which is the setting's
    // default.
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    const std::string path = std::string("/") + key;
    const nlohmann::json& v = *it;
    const std::string range =
        " from " + JsonFound(nlohmann::json(min)) + " to " + JsonFound(nlohmann::json(max));
    if constexpr (std::is_integral_v<T>) {
        // The type is tested before the value is read, because reading a number from another JSON
        // type throws. 5.0 is a floating-point number in JSON terms and is refused for a
        // whole-number field.
        if (!v.is_number_integer()) {
            return DataError(file, path, "a whole number" + range, JsonFound(v));
        }
        // A whole number past int64's range reads as a negative one and is refused too.
        if (v.get<int64_t>() < static_cast<int64_t>(min) ||
            v.get<int64_t>() > static_cast<int64_t>(max)) {
            return DataError(file, path, "a whole number" + range, JsonFound(v));
        }
        out = static_cast<T>(v.get<int64_t>());
    } else {
        if (!v.is_number()) return DataError(file, path, "a number" + range, JsonFound(v));
        const double d = v.get<double>();
        // Written as a negated range so that a value which compares false with everything, such as
        // NaN, is refused too.
        if (!(d >= min && d <= max)) return DataError(file, path, "a number" + range, JsonFound(v));
        out = static_cast<T>(d);
    }
    return std::nullopt;
}

}  // namespace

// Checks the names of all fields first and their values afterwards, so a misspelt setting is
// reported instead of silently staying at its default.
std::optional<std::string> ParseGameSettings(const std::string& text, const std::string& source,
                                             GameSettings& out) {
    nlohmann::json j;
    if (auto e = ParseDataJson(text, source, j)) return e;
    if (!j.is_object()) return DataError(source, "/", "an object", JsonKindName(j));
    // Starts from the defaults and replaces out only after the last field has passed.
    GameSettings g;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A new setting needs its name here as well as a SettingsNumber call below, or the files
        // that use it are refused. "comment" is let through for notes in the file.
        static constexpr const char* kKnown[] = {"TopDownSensitivity", "RunnerSensitivity",
                                                 "DroneBulletDamage", "BonusCoinAmount", "comment"};
        bool known = false;
        for (const char* k : kKnown) known = known || it.key() == k;
        if (!known) {
            return DataError(source, "/" + it.key(),
                             "one of TopDownSensitivity, RunnerSensitivity, DroneBulletDamage, "
                             "BonusCoinAmount",
                             "an unknown field");
        }
    }
    if (auto e = SettingsNumber(j, "TopDownSensitivity", g.TopDownSensitivity, 0.0, 1000.0, source))
        return e;
    if (auto e = SettingsNumber(j, "RunnerSensitivity", g.RunnerSensitivity, 0.0, 1000.0, source))
        return e;
    if (auto e = SettingsNumber(j, "DroneBulletDamage", g.DroneBulletDamage, 0.0, 1e6, source))
        return e;
    if (auto e = SettingsNumber(j, "BonusCoinAmount", g.BonusCoinAmount, 0.0, 1e6, source))
        return e;
    out = g;
    return std::nullopt;
}

// Stops at the first error, and the caller then has that message and an unchanged out. The order
// decides which of several bad files is reported.
std::optional<std::string> LoadGameData(const std::string& folder, GameData& out) {
    GameData data;
    const std::string settingsFile = folder + "/game_settings.json";
    std::string text;
    if (auto e = ReadDataFile(settingsFile, text)) return e;
    if (auto e = ParseGameSettings(text, settingsFile, data.gameSettings)) return e;
    DataLoad<EconomyData> economy = LoadEconomyData(folder);
    if (!economy) return economy.error;
    // Moving out of the optional value is allowed only after the test above has shown that the
    // load succeeded.
    data.economy = std::move(*economy.value);
    if (auto e = LoadLevelCatalogue(folder + "/levels", data.levels)) return e;
    // The zombies and the wave tables are read where the game builds them; they are checked
    // here so that a bad or missing one stops the start as every other data file does.
    ZombieSettingsLoadResult zombies = LoadZombieSettings(folder + "/zombies.json");
    if (!zombies) return zombies.error;
    const std::string waveCatalogueFile = folder + "/waves/levels.json";
    EnemyWaveCatalogueLoadResult waves = LoadEnemyWaveCatalogue(waveCatalogueFile);
    if (!waves) return waves.error;
    // Each table named by the catalogue is parsed and then dropped; only the error matters here.
    for (const std::string& name : waves.catalogue->levels) {
        EnemyWaveLoadResult table = LoadEnemyWave(folder + "/waves/" + name);
        if (!table) return table.error;
    }
    if (auto e = GameTexts::Load(folder + "/texts.json", data.texts)) return e;
    out = data;
    return std::nullopt;
}

const GameData& CurrentGameData() {
    return g_current;
}
// Installs the data and its text table together, so that texts and settings come from the same
// load.
void SetCurrentGameData(const GameData& data) {
    g_current = data;
    g_loaded = true;
    GameTexts::SetTable(data.texts);
}
bool GameDataLoaded() {
    return g_loaded;
}

// --- level layouts ------------------------------------------------------------------------
namespace {

using nlohmann::json;

// The one list of ammunition names the level files may use, for turrets and factories alike. The
// match is exact, so "arrow" gives no value.
std::optional<StackType> AmmoByName(const std::string& name) {
    if (name == "Arrow") return StackType::Arrow;
    if (name == "Bullet") return StackType::Bullet;
    if (name == "Laser") return StackType::Laser;
    return std::nullopt;
}

// A null value is reported as "none". Callers pass an empty json() for a missing field, so a
// missing field and one written as null read the same.
std::optional<std::string> LevelFail(const std::string& source, const std::string& path,
                                     const std::string& what, const json& got) {
    return DataError(source, path, what, got.is_null() ? std::string("none") : JsonFound(got));
}

// An optional field: when the key is absent, out keeps its default. The path passed in is that of
// the enclosing object, and the key is added for the message.
std::optional<std::string> ReadLevelFloat(const json& obj, const char* key, float& out,
                                          const std::string& source, const std::string& path) {
    if (!obj.contains(key)) return std::nullopt;
    const json& v = obj[key];
    // The type test comes first, so the value is read from a number only. Both ends of the range
    // are accepted.
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= 1e4)) {
        return LevelFail(source, path + "/" + key, "a number from -10000 to 10000", v);
    }
    out = static_cast<float>(v.get<double>());
    return std::nullopt;
}

// A price in coins: a number from kMinPrice to kMaxPrice.
std::optional<std::string> ReadPrice(const json& v, const std::string& source,
                                     const std::string& path, float& out) {
    // Both limits are themselves valid prices. The message spells the limits out in words, so it
    // has to change along with kMinPrice and kMaxPrice.
    if (!v.is_number() || !(v.get<double>() >= kMinPrice && v.get<double>() <= kMaxPrice)) {
        return LevelFail(source, path, "a price in coins from 1 to 1000000", v);
    }
    out = static_cast<float>(v.get<double>());
    return std::nullopt;
}

// A base's "sale": the items it sells, each with its price.
std::optional<std::string> ParseSale(const json& j, const std::string& source,
                                     const std::string& path, BaseSale& sale) {
    if (!j.is_object()) return LevelFail(source, path, "an object of prices", j);
    // Starts with no item priced. Items the file leaves out stay empty, which means not sold, and
    // an empty object is a base that sells nothing.
    BaseSale read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "comment") continue;
        // Points at the field that belongs to the key, or at nothing for an unknown key. Null has
        // to be refused below before the price is written through it.
        std::optional<float>* item = it.key() == "carrier"        ? &read.carrier
                                     : it.key() == "helperTurret" ? &read.helperTurret
                                     : it.key() == "warDrone"     ? &read.warDrone
                                                                  : nullptr;
        const std::string at = path + "/" + it.key();
        if (!item) {
            return LevelFail(source, at, "one of carrier, helperTurret, warDrone", it.value());
        }
        float price = 0.f;
        if (auto e = ReadPrice(it.value(), source, at, price)) return e;
        *item = price;
    }
    sale = read;
    return std::nullopt;
}

// Unlike the outer parsers it writes straight into base, so a failure can leave it partly filled.
// ParseLevelLayout passes a fresh one and drops it on error.
std::optional<std::string> ParseBase(const json& j, const std::string& source,
                                     const std::string& path, BaseLayout& base) {
    if (!j.is_object()) return LevelFail(source, path, "an object", j);
    // A misspelt key would leave what it meant at its default without a word.
    for (auto it = j.begin(); it != j.end(); ++it) {
        static constexpr const char* kKnown[] = {"turrets", "factories", "yard", "sale", "comment"};
        bool known = false;
        for (const char* k : kKnown) known = known || it.key() == k;
        if (!known) {
            return LevelFail(source, path + "/" + it.key(), "one of turrets, factories, yard, sale",
                             it.value());
        }
    }
    if (!j.contains("turrets") || !j["turrets"].is_array() || j["turrets"].empty()) {
        return LevelFail(source, path + "/turrets", "a non-empty array",
                         j.contains("turrets") ? j["turrets"] : json());
    }
    const json& turrets = j["turrets"];
    for (size_t i = 0; i < turrets.size(); ++i) {
        const std::string p = path + "/turrets/" + std::to_string(i);
        const json& t = turrets[i];
        if (!t.is_object()) return LevelFail(source, p, "an object", t);
        // Each test guards the next: the key must exist, be a string and be a known name. That
        // makes the dereference below valid.
        if (!t.contains("kind") || !t["kind"].is_string() ||
            !AmmoByName(t["kind"].get<std::string>())) {
            return LevelFail(source, p + "/kind", "\"Arrow\", \"Bullet\" or \"Laser\"",
                             t.contains("kind") ? t["kind"] : json());
        }
        TurretLayout turret;
        turret.kind = TurretKindForAmmo(*AmmoByName(t["kind"].get<std::string>()));
        // Without an x the turret keeps the default position of TurretLayout.
        if (auto e = ReadLevelFloat(t, "x", turret.x, source, p)) return e;
        base.turrets.push_back(turret);
    }
    // The list may be empty as far as this test goes, but the closing check refuses it then,
    // because a base has at least one turret.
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
        // One factory per kind lets the kind alone identify the entry, which BaseSpots relies on
        // when it traces a pad back to its path.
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
        // Maps each key to the field it fills. The pointers lead into base, so a new spot needs
        // only a field and a line here to be read and accepted.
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
            // Passed over before the test for unknown keys, which would refuse it.
            if (it.key() == "comment") continue;
            if (!key) return LevelFail(source, kpath, "one of the yard's spots", it.value());
            const json& v = it.value();
            // The size is tested before the elements are touched. The file gives x and z, so [3,
            // -5] becomes the point (3, 0, -5) on the ground.
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
                std::abs(v[0].get<float>()) > 12.f || std::abs(v[1].get<float>()) > 14.f) {
                return LevelFail(source, kpath, "[x, z] inside the yard (|x| <= 12, |z| <= 14)", v);
            }
            *key->spot = glm::vec3(v[0].get<float>(), 0.f, v[1].get<float>());
        }
    }
    if (j.contains("sale")) {
        if (auto e = ParseSale(j["sale"], source, path + "/sale", base.sale)) return e;
        // Keeps a sale that names nothing apart from no sale at all: in the second case the base's
        // default prices apply.
        base.saleGiven = true;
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

// Gathers the default prices from the code that builds the pay areas and the war drone, so that
// the defaults are kept in one place.
BaseSale DefaultBaseSale(BaseType baseType) {
    const PayAreaPrices prices = DefaultPayAreaPrices(baseType);
    return {prices.carrier, prices.turret, DefaultWarDroneCost(baseType)};
}

// Bases stand in a row towards smaller z: index 0 is at kBase1CentreZ and index 2 lies two
// spacings further down.
float BaseCentreZ(int index) {
    return kBase1CentreZ - kBaseSpacing * static_cast<float>(index);
}

// The inverse of AmmoForTurretKind for the three kinds a level file can name. Any other type falls
// to Arrow, so callers have to check the name first, as ParseBase does.
TurretKind TurretKindForAmmo(StackType type) {
    switch (type) {
        case StackType::Bullet:
            return TurretKind::Bullet;
        case StackType::Laser:
            return TurretKind::Laser;
        default:
            return TurretKind::Arrow;
    }
}

// Has to stay in step with TurretKindForAmmo: ParseBase turns a name into a kind and then back
// into the ammunition it looks for among the factories.
StackType AmmoForTurretKind(TurretKind kind) {
    switch (kind) {
        case TurretKind::Bullet:
            return StackType::Bullet;
        case TurretKind::Laser:
            return StackType::Laser;
        default:
            return StackType::Arrow;
    }
}

// Works on text alone and touches no files. The file name and the place in the catalogue stay
// unset here; LoadLevelCatalogue fills them in.
std::optional<std::string> ParseLevelLayout(const std::string& text, const std::string& source,
                                            LevelLayout& out) {
    json j;
    if (auto e = ParseDataJson(text, source, j)) return e;
    if (!j.is_object()) return LevelFail(source, "/", "an object", j);
    LevelLayout level;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        return LevelFail(source, "/name", "a non-empty string",
                         j.contains("name") ? j["name"] : json());
    }
    level.name = j["name"].get<std::string>();
    // The type is tested before the size, and at least one base is required because the nest is
    // placed relative to the first.
    if (!j.contains("bases") || !j["bases"].is_array() || j["bases"].empty() ||
        j["bases"].size() > 3) {
        return LevelFail(source, "/bases", "an array of one to three bases",
                         j.contains("bases") ? j["bases"] : json());
    }
    for (size_t i = 0; i < j["bases"].size(); ++i) {
        BaseLayout base;
        if (auto e = ParseBase(j["bases"][i], source, "/bases/" + std::to_string(i), base))
            return e;
        level.bases.push_back(std::move(base));
    }
    if (j.contains("strikePrice")) {
        float price = 0.f;
        if (auto e = ReadPrice(j["strikePrice"], source, "/strikePrice", price)) return e;
        // Reached only with a valid price; without the field the layout keeps its default
        // strikePrice.
        level.strikePrice = price;
    }
    if (j.contains("nest")) {
        const json& n = j["nest"];
        if (!n.is_object()) return LevelFail(source, "/nest", "an object", n);
        if (auto e = ReadLevelFloat(n, "z", level.nest.z, source, "/nest")) return e;
        if (auto e = ReadLevelFloat(n, "halfWidth", level.nest.halfWidth, source, "/nest"))
            return e;
        if (n.contains("spawnPoints")) {
            const json& points = n["spawnPoints"];
            // A whole number past int64's range reads as a negative one and is refused too.
            if (!points.is_number_integer() || points.get<int64_t>() < 1 ||
                points.get<int64_t>() > kMaxSpawnPoints) {
                return LevelFail(source, "/nest/spawnPoints",
                                 "a whole number from 1 to " + std::to_string(kMaxSpawnPoints),
                                 points);
            }
            // The cast cannot lose anything, as the value has just been held between 1 and
            // kMaxSpawnPoints.
            level.nest.spawnPoints = static_cast<int>(points.get<int64_t>());
        }
        // Tested after z has been read, so a nest without a z is checked at its default position.
        // A nest exactly on the wall's line is refused as well.
        if (level.nest.z <= BaseCentreZ(0) + kWallOffsetZ) {
            return LevelFail(source, "/nest/z", "a position beyond Base1's wall",
                             n.contains("z") ? n["z"] : json());
        }
    }
    out = std::move(level);
    return std::nullopt;
}

// Reads the names and the repeat index only. Whether the files exist is left to
// LoadLevelCatalogue, which knows the folder.
std::optional<std::string> ParseLevelCatalogueIndex(const std::string& text,
                                                    const std::string& source,
                                                    LevelCatalogueIndex& out) {
    json j;
    if (auto e = ParseDataJson(text, source, j)) return e;
    if (!j.is_object()) return LevelFail(source, "/", "an object", j);
    if (!j.contains("levels") || !j["levels"].is_array() || j["levels"].empty()) {
        return LevelFail(source, "/levels", "a non-empty array of file names",
                         j.contains("levels") ? j["levels"] : json());
    }
    LevelCatalogueIndex index;
    for (size_t i = 0; i < j["levels"].size(); ++i) {
        const json& name = j["levels"][i];
        // A plain name of a file beside the catalogue: nothing in it may lead elsewhere.
        if (!name.is_string() || !IsPlainFileName(name.get<std::string>())) {
            return LevelFail(source, "/levels/" + std::to_string(i),
                             "the name of a .json file in the same folder", name);
        }
        index.files.push_back(name.get<std::string>());
    }
    if (j.contains("repeatIndex")) {
        const json& r = j["repeatIndex"];
        // Signed, so that it compares correctly with a negative value from the file. With three
        // files the index may be 0, 1 or 2.
        const int64_t last = static_cast<int64_t>(index.files.size()) - 1;
        if (!r.is_number_integer() || r.get<int64_t>() < 0 || r.get<int64_t>() > last) {
            return LevelFail(source, "/repeatIndex",
                             "a level index from 0 to " + std::to_string(last), r);
        }
        // Without the field, the default of LevelCatalogueIndex stays.
        index.repeatIndex = static_cast<int>(r.get<int64_t>());
    }
    out = std::move(index);
    return std::nullopt;
}

// Reads the index, then each level in the order listed. One bad level refuses the whole catalogue,
// and out is not touched.
std::optional<std::string> LoadLevelCatalogue(const std::string& folder, LevelCatalogue& out) {
    const std::string file = folder + "/levels.json";
    std::string text;
    if (auto e = ReadDataFile(file, text)) return e;
    LevelCatalogueIndex index;
    if (auto e = ParseLevelCatalogueIndex(text, file, index)) return e;
    LevelCatalogue catalogue;
    for (size_t i = 0; i < index.files.size(); ++i) {
        const std::string levelFile = folder + "/" + index.files[i];
        // Taking an error code makes the file test return false on a failure instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(levelFile, ec)) {
            // A missing file is blamed on the catalogue's entry, since that is where the wrong
            // name stands.
            return DataError(file, "/levels/" + std::to_string(i),
                             "the name of a level file in " + folder,
                             "\"" + index.files[i] + "\", which is not there");
        }
        std::string levelText;
        if (auto e = ReadDataFile(levelFile, levelText)) return e;
        LevelLayout level;
        if (auto e = ParseLevelLayout(levelText, levelFile, level)) return e;
        // Set after parsing, because the text knows neither its file name nor its place. The
        // checks print the file in their messages, and order 0 marks the level that must sell what
        // the tutorial needs.
        level.file = "levels/" + index.files[i];
        level.order = static_cast<int>(i);
        catalogue.levels.push_back(std::move(level));
    }
    catalogue.repeatIndex = index.repeatIndex;
    out = std::move(catalogue);
    return std::nullopt;
}

}  // namespace content
