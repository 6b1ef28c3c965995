/*
 * Stores a key and value given as text under the type the game reads that key with. PrefKindForKey
 * picks the type, from the key's name where it is known and otherwise from the look of the value;
 * ApplyPref then checks the text against that type and writes it. The preference store must
 * already be open.
 */
#include "app/PrefArgs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/prefs/Prefs.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

namespace app {
namespace {

bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// The parse must use up the whole text: "12" passes, while "12.5", "+12" and " 12" do not, nor
// does a number too large for long long.
bool IsWhole(std::string_view v) {
    long long n;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    return !v.empty() && ec == std::errc() && p == v.data() + v.size();
}

// Copied into a string because strtod needs a terminating zero. The finite check turns away "inf",
// "nan" and overflow such as "1e999", which strtod itself accepts.
bool IsNumber(std::string_view v, double& out) {
    std::string s(v);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

}  // namespace

PrefKind PrefKindForKey(std::string_view key, std::string_view value) {
    using K = SaveKeys;
    if (key == K::CurrentLevel || key == K::AppMetricaLevelCount || key == K::EnemyWaveIndex ||
        key == K::CurrentTutorialState || StartsWith(key, "CarrierAreaSpawnedAIAmount + ") ||
        StartsWith(key, "DroneAreaSpawnedDroneAmount + ")) {
        return PrefKind::Int;
    }
    // The length test asks for at least one character between "Is" and "Destroyed": the two
    // together are 11 long, so "IsDestroyed" alone does not match.
    if (key == K::IsSoundOn || key == K::IsHapticOn || key == K::MusicKey ||
        key == K::KorvelDevMode || key == K::IsTutorialFinished || key == K::IsWallRepaired ||
        key == K::IsCoinDroneRefreshed || StartsWith(key, "IsTurretAreaOpened + ") ||
        (StartsWith(key, "Is") && key.size() > 11 && key.substr(key.size() - 9) == "Destroyed")) {
        return PrefKind::Bool;
    }
    if (key == K::NukePaidAmount || StartsWith(key, "CarrierAreaPaidAmount + ") ||
        StartsWith(key, "TurretAreaPaidAmount + ") || StartsWith(key, "DroneAreaPaidAmount + ")) {
        return PrefKind::Float;
    }
    if (key == K::BestScoreKey) return PrefKind::Double;
    // Currency balances ("CoinAmount", "MoneyAmount", ...) are stored as decimal text.
    if (key.size() > 6 && key.substr(key.size() - 6) == "Amount") return PrefKind::Double;
    double d;
    // Whole numbers are tried first because they pass IsNumber too: for an unknown key "7" is
    // stored as Int, "7.5" as Float and "on" as String.
    if (IsWhole(value)) return PrefKind::Int;
    if (IsNumber(value, d)) return PrefKind::Float;
    return PrefKind::String;
}

// The value is checked before anything is stored, so a refused one leaves the old preference in
// place.
std::optional<std::string> ApplyPref(std::string_view key, std::string_view value) {
    std::string k(key);
    double d = 0;
    switch (PrefKindForKey(key, value)) {
        case PrefKind::Int:
            if (!IsWhole(value)) return "--pref " + k + " expects a whole number";
            engine::Prefs::SetInt(key, std::atoi(std::string(value).c_str()));
            return std::nullopt;
        case PrefKind::Bool:
            // Only these exact spellings count; "True" or "yes" is refused.
            if (value == "1" || value == "true") {
                KorvelPrefs::SetBool(key, true);
            } else if (value == "0" || value == "false") {
                KorvelPrefs::SetBool(key, false);
            } else {
                return "--pref " + k + " expects true/false or 1/0";
            }
            return std::nullopt;
        case PrefKind::Float:
            if (!IsNumber(value, d)) return "--pref " + k + " expects a number";
            engine::Prefs::SetFloat(key, static_cast<float>(d));
            return std::nullopt;
        case PrefKind::Double:
            if (!IsNumber(value, d)) return "--pref " + k + " expects a number";
            KorvelPrefs::SetDouble(key, d);
            return std::nullopt;
        case PrefKind::String:
            engine::Prefs::SetString(key, value);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace app
