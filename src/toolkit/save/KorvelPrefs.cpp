#include "toolkit/save/KorvelPrefs.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberChars.h"
#include "engine/prefs/Prefs.h"

bool KorvelPrefs::GetBool(std::string_view key, bool defaultValue) {
    return engine::Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void KorvelPrefs::SetBool(std::string_view key, bool value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
}

double KorvelPrefs::GetDouble(std::string_view key, double defaultValue) {
    // Missing, or stored as another type: the default, as for every other read.
    if (engine::Prefs::KeyType(key) != engine::PrefType::String) return defaultValue;
    std::string text = engine::Prefs::GetString(key);
    // Tolerate the blanks a hand edit may leave around the number, nothing else.
    size_t first = text.find_first_not_of(" \t\r\n");
    size_t last = text.find_last_not_of(" \t\r\n");
    if (first != std::string::npos) {
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        if (*begin == '+') ++begin;  // from_chars refuses a leading plus
        // An out-of-range text ("1e999") has no double to give back either.
        if (std::optional<double> value =
                engine::ParseDouble(std::string_view(begin, static_cast<size_t>(end - begin))))
            return *value;
    }
    engine::LogWarning("KorvelPrefs: the key \"" + std::string(key) + "\" holds \"" + text +
                       "\", not a number; using the default");
    return defaultValue;
}

void KorvelPrefs::SetDouble(std::string_view key, double value) {
    engine::Prefs::SetString(key, engine::ShortestText(value));
}
