/*
 * Turns a JSON text into a list of zombie settings, starting each entry from the built-in defaults
 * of its type and replacing just the values the entry gives. Loading reads the file and hands its
 * text to ParseZombieSettings, which checks each value as it goes. The helpers report a bad value
 * by throwing, and the parser turns the throw into the result's error text, so one bad value
 * rejects the whole file.
 */
#include "enemies/ZombieSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "toolkit/save/DataFile.h"

using engine::Color;
using nlohmann::json;

ZombieSettings DefaultZombieSettings(EnemyType type) {
    ZombieSettings s;
    s.type = type;
    switch (type) {
        case EnemyType::ZombieB:  // tougher and slower, purple
            s.maxHealth = 15.f;
            s.moveSpeed = 4.f;
            s.scale = 1.15f;
            s.bodyColor = Color(0.45f, 0.25f, 0.6f, 1.f);
            s.headColor = Color(0.7f, 0.75f, 0.55f, 1.f);
            // Damage rises in a straight line from 15 at level 0 to 60 at level 20, so level 10
            // gives 37.5.
            s.damageCurve = engine::AnimationCurve::Linear(0.f, 15.f, 20.f, 60.f);
            break;
        case EnemyType::ZombieC:  // big and slow, dark red
            s.maxHealth = 40.f;
            s.moveSpeed = 3.f;
            s.scale = 1.6f;
            s.bodyColor = Color(0.55f, 0.12f, 0.1f, 1.f);
            s.headColor = Color(0.6f, 0.65f, 0.45f, 1.f);
            s.damageCurve = engine::AnimationCurve::Linear(0.f, 30.f, 20.f, 120.f);
            break;
        default:  // the common zombie, green
            // Written again because other values, such as None, also land here and must come out
            // as a ZombieA.
            s.type = EnemyType::ZombieA;
            s.maxHealth = 5.f;
            s.moveSpeed = 5.f;
            s.scale = 1.f;
            s.bodyColor = Color(0.3f, 0.55f, 0.3f, 1.f);
            s.headColor = Color(0.65f, 0.8f, 0.55f, 1.f);
            s.damageCurve = engine::AnimationCurve::Linear(0.f, 10.f, 20.f, 40.f);
            break;
    }
    return s;
}

namespace {

// Used only inside this file: ZombieFail throws it and ParseZombieSettings catches it, so callers
// get an error text and no exception of this type.
struct ZombieLoadError {
    std::string text;
};

[[noreturn]] void ZombieFail(const std::string& file, const std::string& path,
                             const std::string& what, const json& found = json()) {
    // A missing value and an explicit null both reach this point as null and are reported as
    // "none".
    throw ZombieLoadError{datafile::DataError(
        file, path, what, found.is_null() ? "none" : datafile::JsonFound(found))};
}

// Only an absent key yields the fallback. A key that is present with the wrong type or out of
// range is an error, so a mistake in the data is not hidden by a default.
float ZombieNumber(const json& obj, const char* key, float fallback, float min, float max,
                   const std::string& file, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string at = path + "." + key;
    if (!it->is_number()) ZombieFail(file, at, "a number", *it);
    const double v = it->get<double>();
    // Tested in double before narrowing to float, and phrased as a negation so that NaN would fail
    // too.
    if (!(v >= min && v <= max)) {
        ZombieFail(file, at,
                   "a number from " + datafile::JsonFound(min) + " to " + datafile::JsonFound(max),
                   *it);
    }
    return static_cast<float>(v);
}

// Takes exactly three channels; alpha is fixed at 1 and cannot be set from the data.
Color ZombieColor(const json& obj, const char* key, Color fallback, const std::string& file,
                  const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string at = path + "." + key;
    if (!it->is_array() || it->size() != 3)
        ZombieFail(file, at, "an array of three numbers 0..1", *it);
    float c[3];
    for (int i = 0; i < 3; ++i) {
        const json& v = (*it)[static_cast<std::size_t>(i)];
        if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0) {
            // The index goes into the path, so a bad green value in the third entry is reported at
            // $.zombies[2].bodyColor[1].
            ZombieFail(file, at + "[" + std::to_string(i) + "]", "a number from 0 to 1", v);
        }
        c[i] = static_cast<float>(v.get<double>());
    }
    return Color(c[0], c[1], c[2], 1.f);
}

}  // namespace

ZombieSettingsLoadResult LoadZombieSettings(const std::string& file) {
    ZombieSettingsLoadResult result;
    std::string text;
    // A returned error ends the load here, before any parsing.
    if (auto e = datafile::ReadDataFile(file, text)) {
        result.error = *e;
        return result;
    }
    return ParseZombieSettings(text, file);
}

ZombieSettingsLoadResult ParseZombieSettings(const std::string& text, const std::string& file) {
    ZombieSettingsLoadResult result;
    json root;
    if (auto e = datafile::ParseDataJson(text, file, root, "$")) {
        result.error = *e;
        return result;
    }
    try {
        if (!root.is_object()) ZombieFail(file, "$", "an object with \"zombies\"", root);
        // The type is checked before the key is looked up, and `contains` comes before operator[],
        // which would insert a null for a missing key.
        if (!root.contains("zombies") || !root["zombies"].is_array()) {
            ZombieFail(file, "$.zombies", "an array of zombie entries",
                       root.contains("zombies") ? root["zombies"] : json());
        }
        std::vector<ZombieSettings> out;
        const json& list = root["zombies"];
        // An empty array is valid and gives an empty list. Entries keep the file's order, and two
        // of the same type are both kept.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = "$.zombies[" + std::to_string(i) + "]";
            const json& z = list[i];
            if (!z.is_object()) ZombieFail(file, path, "a zombie entry object", z);
            // `z` is const, and operator[] on a const object must not be given a missing key, so
            // `contains` has to come first.
            if (!z.contains("type") || !z["type"].is_string()) {
                ZombieFail(file, path + ".type", "a zombie type name (ZombieA, ZombieB, ZombieC)",
                           z.contains("type") ? z["type"] : json());
            }
            const std::string name = z["type"].get<std::string>();
            // None stands for "no match yet". The names are compared exactly, so "zombiea" is
            // refused.
            EnemyType type = EnemyType::None;
            for (EnemyType t : {EnemyType::ZombieA, EnemyType::ZombieB, EnemyType::ZombieC}) {
                if (name == ToString(t)) type = t;
            }
            if (type == EnemyType::None) {
                ZombieFail(file, path + ".type", "a zombie type name (ZombieA, ZombieB, ZombieC)",
                           z["type"]);
            }
            // Each fallback below is the value already in `s`, so an entry with only a type equals
            // the defaults. Keys not read here are ignored.
            ZombieSettings s = DefaultZombieSettings(type);
            s.maxHealth = ZombieNumber(z, "maxHealth", s.maxHealth, 0.01f, 1e6f, file, path);
            s.moveSpeed = ZombieNumber(z, "moveSpeed", s.moveSpeed, 0.f, 100.f, file, path);
            s.scale = ZombieNumber(z, "scale", s.scale, 0.1f, 10.f, file, path);
            s.deathTime = ZombieNumber(z, "deathTime", s.deathTime, 0.01f, 600.f, file, path);
            s.bodyColor = ZombieColor(z, "bodyColor", s.bodyColor, file, path);
            s.headColor = ZombieColor(z, "headColor", s.headColor, file, path);
            if (auto it = z.find("damageByLevel"); it != z.end()) {
                const std::string at = path + ".damageByLevel";
                // An empty list is refused, so the curve is built from at least one key.
                if (!it->is_array() || it->empty()) {
                    ZombieFail(file, at, "an array of [level, damage] pairs", *it);
                }
                std::vector<engine::Keyframe> keys;
                for (std::size_t k = 0; k < it->size(); ++k) {
                    const json& key = (*it)[k];
                    if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
                        !key[1].is_number() || !(std::fabs(key[0].get<double>()) <= 1e6) ||
                        !(key[1].get<double>() >= 0.0 && key[1].get<double>() <= 1e9)) {
                        ZombieFail(
                            file, at + "[" + std::to_string(k) + "]",
                            "a pair [level, damage], level within +-1000000, damage from 0 to "
                            "1000000000",
                            key);
                    }
                    const float level = static_cast<float>(key[0].get<double>());
                    // Compared after narrowing to float: two levels that differ only beyond float
                    // precision count as equal and are refused. The slope below divides by their
                    // difference, which must not be zero.
                    if (!keys.empty() && level <= keys.back().time) {
                        ZombieFail(file, at + "[" + std::to_string(k) + "]",
                                   "levels in rising order", key);
                    }
                    keys.push_back({level, static_cast<float>(key[1].get<double>()), 0.f, 0.f});
                }
                // Straight lines between the given levels.
                for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
                    // The pairs [0, 10] and [20, 40] give (40 - 10) / 20 = 1.5 damage per level. A
                    // single key skips the loop and keeps its zero tangents.
                    const float slope =
                        (keys[k + 1].value - keys[k].value) / (keys[k + 1].time - keys[k].time);
                    // Both ends of a segment get its slope, which makes it straight. An inner key
                    // may have a different slope on each side, so the line can bend there.
                    keys[k].outTangent = slope;
                    keys[k + 1].inTangent = slope;
                }
                engine::AnimationCurve curve(keys);
                s.damageCurve = curve;
            }
            out.push_back(s);
        }
        // Reached only when all entries have passed, so a failure never leaves a partly filled
        // list in the result.
        result.zombies = std::move(out);
    } catch (const ZombieLoadError& e) {
        result.error = e.text;
    }
    return result;
}

// The same string serves for opening the file and for naming it in error texts.
ZombieSettingsLoadResult LoadZombieSettings() {
    return LoadZombieSettings(datafile::DataFolder() + "/zombies.json");
}
