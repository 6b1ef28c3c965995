// Every text the player sees, by key, in the chosen language. The texts live in one table,
// data/texts.json: an object of keys, each an object of texts by language ("zh", "en").
// Chinese is the default. A key without a text in the chosen language shows the key itself
// and logs a warning once per key and language.
//
//   label->SetText(GameTexts::Get("menu.play"));
//   label->SetText(GameTexts::Format("hud.wave", waveNumber + 1));  // "僵尸波: {0}"
//   GameTexts::Bind(label, "menu.play");  // and again in the new language on a switch
#pragma once

#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {
class Label;
}

enum class Language { zh = 0, en = 1 };
const char* ToString(Language language);  // "zh", "en"
std::optional<Language> ParseLanguage(std::string_view code);

// One language's texts by key.
using TextSet = std::map<std::string, std::string, std::less<>>;

struct TextTable {
    TextSet zh;
    TextSet en;
    TextSet& Set(Language language) { return language == Language::en ? en : zh; }
    const TextSet& Set(Language language) const { return language == Language::en ? en : zh; }
};

class GameTexts {
public:
    // The preference that keeps the settings menu's choice ("zh" or "en").
    static constexpr std::string_view LanguageKey = "Language";
    static constexpr Language DefaultLanguage = Language::zh;

    // Raised when the language changes (the settings switch, a run's --lang).
    static inline engine::Event<Language> OnLanguageChange{"OnLanguageChange", {"language"}};

    // Reads a table from JSON text; `source` names it in errors, with the JSON path and what
    // was expected there. On failure `out` is left as it was.
    static std::optional<std::string> Parse(std::string_view json, const std::string& source,
                                            TextTable& out);
    static std::optional<std::string> Load(const std::string& path, TextTable& out);

    // The table in use. Until one is set, the shipped data/texts.json is read on first need
    // (a bad one is logged and every key shows as itself).
    static void SetTable(TextTable table);
    static const TextTable& Table();

    static Language CurrentLanguage();
    // Switches the language for the rest of the run (not saved); bound labels follow at once.
    static void SetLanguage(Language language);
    // The start of a run: the language given on the command line, else the saved choice,
    // else Chinese. A saved value that is no language is logged and ignored.
    static void ChooseLanguage(std::optional<Language> commandLine);
    // The settings switch: the other language, saved.
    static Language ToggleSavedLanguage();

    // The text of `key` in the current language, or the key itself (warned once).
    static std::string Get(std::string_view key);
    // The text of `key` as a format ("{0}") filled with `args`. A text that is no valid
    // format for them is shown as it stands, with a warning once.
    template <class... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        std::string text = Get(key);
        try {
            return fmt::format(fmt::runtime(text), args...);
        } catch (const fmt::format_error&) {
            WarnBadFormat(key);
            return text;
        }
    }
    static bool Has(std::string_view key, Language language);

    // Sets the label's text to `key`'s and keeps it so when the language changes (for texts
    // that never change otherwise: captions, titles). An empty key clears the text.
    static void Bind(engine::Label* label, std::string_view key);

    // The key `label` is bound to, or empty when it is bound to none.
    static std::string BoundKey(const engine::Label* label);

    // Forgets the table, the language, the bound labels and the warnings (tests).
    static void Reset();

private:
    static void WarnBadFormat(std::string_view key);
};
