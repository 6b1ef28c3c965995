/*
 * Looks up texts by key and keeps bound labels in step with the language. The table, the current
 * language, the warnings already given and the bindings live in one state behind State(). A lookup
 * goes through Table(), which fills itself by Load and Parse when no table has been set, and falls
 * back to the key. SetTable and a real change in SetLanguage both end in RefreshBoundLabels, which
 * runs each bound key through Get again. ChooseLanguage and ToggleSavedLanguage add the saved
 * preference on top of SetLanguage.
 */
#include "game/text/GameTexts.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"

namespace {

struct TextsState {
    // Empty means not loaded yet, which differs from a loaded table without texts: only the first
    // makes Table() read the file.
    std::optional<TextTable> table;
    Language current = GameTexts::DefaultLanguage;
    std::set<std::string, std::less<>> warned;  // "<language>:<key>"
    std::vector<std::pair<engine::Ref<engine::Label>, std::string>> bound;
};

TextsState& State() {
    // Created on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static TextsState state;
    return state;
}

// A JSON pointer step for a key ("~" and "/" escaped).
std::string PointerStep(const std::string& key) {
    std::string out = "/";
    for (char c : key) {
        // Both characters have a meaning in a JSON pointer, so a key "a/b~c" gives "/a~1b~0c" and
        // still reads as one step.
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string ShippedTablePath() {
    // The environment variable wins over the directory built into the program; set but empty, it
    // counts as unset.
    if (const char* env = std::getenv("LASTWALL_DATA"); env && *env) {
        return std::string(env) + "/texts.json";
    }
    return std::string(LASTWALL_DATA_DIR) + "/texts.json";
}

void WarnOnce(std::string_view key, const std::string& text) {
    // The language is part of the id, so a key missing in both languages is reported once for
    // each, as "zh:menu.play" and "en:menu.play".
    std::string id = std::string(ToString(GameTexts::CurrentLanguage())) + ":" + std::string(key);
    if (!State().warned.insert(std::move(id)).second) return;
    engine::LogWarning(text);
}

void RefreshBoundLabels() {
    auto& bound = State().bound;
    // References that have become empty go first, because the loop below calls through each
    // remaining one without a check.
    std::erase_if(bound, [](const auto& b) { return !b.first; });
    for (const auto& [label, key] : bound) label->SetText(GameTexts::Get(key));
}

}  // namespace

const char* ToString(Language language) {
    return language == Language::en ? "en" : "zh";
}

std::optional<Language> ParseLanguage(std::string_view code) {
    if (code == "zh") return Language::zh;
    if (code == "en") return Language::en;
    return std::nullopt;
}

std::optional<std::string> GameTexts::Parse(std::string_view json, const std::string& source,
                                            TextTable& out) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        return source + ": not valid JSON (" + e.what() + ")";
    }
    if (!doc.is_object()) return source + ": / must be an object of text keys";
    // Filled on the side and moved to the caller only after the last entry has passed, so an error
    // halfway leaves no partial table behind.
    TextTable table;
    for (const auto& [key, texts] : doc.items()) {
        const std::string path = PointerStep(key);
        if (key.empty()) return source + ": " + path + " a text key must not be empty";
        if (!texts.is_object()) {
            return source + ": " + path +
                   " must be an object of texts by language (\"zh\", \"en\")";
        }
        for (const auto& [code, text] : texts.items()) {
            std::optional<Language> language = ParseLanguage(code);
            if (!language) {
                return source + ": " + path + PointerStep(code) +
                       " is no language of the game (expected \"zh\" or \"en\")";
            }
            if (!text.is_string())
                return source + ": " + path + PointerStep(code) + " must be a text";
            table.Set(*language).emplace(key, text.get<std::string>());
        }
    }
    out = std::move(table);
    return std::nullopt;
}

std::optional<std::string> GameTexts::Load(const std::string& path, TextTable& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    std::ostringstream s;
    s << in.rdbuf();
    return Parse(s.str(), path, out);
}

void GameTexts::SetTable(TextTable table) {
    State().table = std::move(table);
    // The new table may have other gaps, so a key warned about before may be reported again. This
    // comes before the refresh, whose lookups can already warn.
    State().warned.clear();
    RefreshBoundLabels();
}

const TextTable& GameTexts::Table() {
    TextsState& state = State();
    if (!state.table) {
        TextTable table;
        // After a failed load the empty table is stored all the same, so the file is not read and
        // the error not logged again at each lookup.
        if (auto e = Load(ShippedTablePath(), table)) engine::LogError("Texts: " + *e);
        state.table = std::move(table);
    }
    return *state.table;
}

Language GameTexts::CurrentLanguage() {
    return State().current;
}

void GameTexts::SetLanguage(Language language) {
    if (State().current == language) return;
    // Set before the refresh, since Get reads it; the event comes last, so listeners find the
    // bound labels already in the new language.
    State().current = language;
    RefreshBoundLabels();
    OnLanguageChange.Invoke(language);
}

void GameTexts::ChooseLanguage(std::optional<Language> commandLine) {
    if (commandLine) {
        SetLanguage(*commandLine);
        return;
    }
    const std::string saved = engine::Prefs::GetString(LanguageKey);
    // No saved value is the normal case of a player who never chose and gives the default without
    // a warning; only a value that fails to parse reaches the branch below.
    std::optional<Language> language = saved.empty() ? DefaultLanguage : ParseLanguage(saved);
    if (!language) {
        engine::LogWarning("Texts: the saved language '" + saved + "' is unknown; " +
                           ToString(DefaultLanguage) + " is used");
        language = DefaultLanguage;
    }
    SetLanguage(*language);
}

Language GameTexts::ToggleSavedLanguage() {
    const Language next = CurrentLanguage() == Language::zh ? Language::en : Language::zh;
    // Stored before the switch, so listeners of OnLanguageChange that read the preference find the
    // new choice.
    engine::Prefs::SetString(LanguageKey, ToString(next));
    SetLanguage(next);
    return next;
}

std::string GameTexts::Get(std::string_view key) {
    const TextSet& set = Table().Set(CurrentLanguage());
    if (auto it = set.find(key); it != set.end()) return it->second;
    WarnOnce(key, std::string("Texts: no ") + ToString(CurrentLanguage()) + " text for the key '" +
                      std::string(key) + "'; the key is shown");
    return std::string(key);
}

bool GameTexts::Has(std::string_view key, Language language) {
    const TextSet& set = Table().Set(language);
    return set.find(key) != set.end();
}

void GameTexts::Bind(engine::Label* label, std::string_view key) {
    if (!label) return;
    auto& bound = State().bound;
    // Drops the label's earlier binding, so a label has one key at most and a refresh cannot set
    // it twice. Emptied references are swept out on the way.
    std::erase_if(bound, [label](const auto& b) { return !b.first || b.first.get() == label; });
    // Tested after the removal above, so an empty key also unbinds the label and a later language
    // switch leaves it alone.
    if (key.empty()) {
        label->SetText(std::string());
        return;
    }
    label->SetText(Get(key));
    // Bound even when Get found no text, so a later table or language that has the key replaces
    // the shown key.
    bound.emplace_back(engine::Ref<engine::Label>(label), std::string(key));
}

std::string GameTexts::BoundKey(const engine::Label* label) {
    for (const auto& [bound, key] : State().bound) {
        if (bound && bound.get() == label) return key;
    }
    return {};
}

void GameTexts::Reset() {
    TextsState& state = State();
    state.table.reset();
    state.current = DefaultLanguage;
    state.warned.clear();
    state.bound.clear();
}

void GameTexts::WarnBadFormat(std::string_view key) {
    // The prefix keeps these ids apart from those of missing texts: "zh:format:hud.wave" does not
    // silence "zh:hud.wave".
    WarnOnce(std::string("format:") + std::string(key),
             std::string("Texts: the ") + ToString(CurrentLanguage()) + " text of '" +
                 std::string(key) +
                 "' is no valid format for its values; it is shown as it stands");
}
