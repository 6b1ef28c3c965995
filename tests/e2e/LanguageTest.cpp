// The game in Chinese and in English, end to end: --lang picks the texts of every screen,
// and the settings menu's language switch, tapped in a headless run, changes the menu at once,
// is saved, and is what the next run starts in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"

namespace {

// The texts of the labels a player reads, by object name, as one moment of the run shows them.
using Shown = std::map<std::string, std::string>;

// Every name asked for starts as "<no label>", so a label that is gone shows up as a wrong text,
// and a finished reading is never an empty map. The callers rely on that: empty() means "not read
// yet". The search takes in labels that are not being drawn, such as the caption in the closed
// settings menu. If two labels share a name, the one visited last wins.
Shown Read(engine::World& world, std::initializer_list<const char*> names) {
    Shown out;
    for (const char* name : names) out[name] = "<no label>";
    for (engine::Label* label : world.FindObjectsOfType<engine::Label>(true)) {
        auto it = out.find(label->gameObject()->name());
        if (it != out.end()) it->second = label->text();
    }
    return out;
}

// LanguageButtonLabel sits in the settings menu, so these names can be read with that menu closed
// only because Read also finds hidden labels.
constexpr std::initializer_list<const char*> kMenu = {"StartButtonLabel", "SettingsButtonLabel",
                                                      "LanguageButtonLabel"};
constexpr std::initializer_list<const char*> kPlay = {"TutorialTextLabel", "WallHealthText",
                                                      "CoinDroneCountdown", "WaveButtonText",
                                                      "PlayerUpgradePanelTitle"};

struct LanguageE2E : e2e::Fixture {
    // The chosen language is held by GameTexts itself, not by the fixture, so without this reset
    // it would carry over into the next test.
    void TearDown() override {
        GameTexts::SetLanguage(GameTexts::DefaultLanguage);
        e2e::Fixture::TearDown();
    }
    std::string SavedLanguage() const {
        engine::Paths::SetDataDir(dir.string());
        engine::Prefs::OpenInDataDir();
        std::string saved = engine::Prefs::GetString(GameTexts::LanguageKey, "<none>");
        engine::Prefs::UseMemoryBackend();
        return saved;
    }
};

TEST_F(LanguageE2E, LangPicksTheTextsOfTheMenuTheTutorialAndTheBattleReadouts) {
    // Expected and shown texts are compared as whole maps, so each case must list exactly the
    // names in kMenu and kPlay. Trailing spaces count too, as in "墙 1 ".
    struct Case {
        const char* lang;
        Shown menu, play;
    } cases[] = {
        {"zh",
         {{"StartButtonLabel", "开始"},
          {"SettingsButtonLabel", "设置"},
          {"LanguageButtonLabel", "中文"}},
         {{"TutorialTextLabel", "收集弹药"},
          {"WallHealthText", "墙 1 "},
          {"CoinDroneCountdown", "睡觉  "},
          {"WaveButtonText", "战斗"},
          {"PlayerUpgradePanelTitle", "角色升级"}}},
        {"en",
         {{"StartButtonLabel", "PLAY"},
          {"SettingsButtonLabel", "Settings"},
          {"LanguageButtonLabel", "EN"}},
         {{"TutorialTextLabel", "Collect ammo"},
          {"WallHealthText", "Wall 1"},
          {"CoinDroneCountdown", "Asleep"},
          {"WaveButtonText", "FIGHT"},
          {"PlayerUpgradePanelTitle", "PLAYER UPGRADES"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        app::RunnerHooks hooks = app::GameHooks();
        // Declared inside the loop so that each language starts with empty maps; otherwise the
        // second case would keep the first one's texts.
        Shown menu, play;
        hooks.afterFrame = [&](engine::World& world) {
            const double t = e2e::Now();
            // Read once, on the first frame from 4.3 seconds on that is still in the main menu. If
            // play had already begun by then, the map would stay empty and the comparison below
            // would fail.
            if (menu.empty() && t >= 4.3 && GameManager::CurrentState() == GameStates::MainMenu) {
                menu = Read(world, kMenu);
            }
            if (play.empty() && t >= 7.0) play = Read(world, kPlay);
            return true;
        };
        app::RunOptions o = Options(7.5, e2e::kTapStart);
        o.language = c.lang;
        o.events = true;
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
        EXPECT_EQ(menu, c.menu);
        EXPECT_EQ(play, c.play);
        EXPECT_EQ(out.str().find("Texts: "), std::string::npos) << "a text was missing:\n"
                                                                << out.str();
        EXPECT_EQ(SavedLanguage(), "<none>") << "--lang is for the run, not saved";
    }
}

TEST_F(LanguageE2E, TheSettingsSwitchChangesTheMenuAtOnceIsSavedAndStartsTheNextRun) {
    app::RunnerHooks hooks = app::GameHooks();
    Shown before, after, play;
    // -1 means not sampled yet, which keeps a missing label apart from one that was found but not
    // drawn (0).
    int captionShown[2] = {-1, -1};  // closed menu, open menu
    hooks.afterFrame = [&](engine::World& world) {
        const double t = e2e::Now();
        for (engine::Label* label : world.FindObjectsOfType<engine::Label>(true)) {
            if (label->gameObject()->name() != "LanguageButtonLabel") continue;
            // The samples fall between the scripted taps: closed menu at 4.3, settings tapped at
            // 4.5, open menu at 4.8, language tapped at 5.0, menu read again at 5.2, start tapped
            // at 5.5, play read at 8.0. Moving a tap means moving the samples around it.
            if (captionShown[0] < 0 && t >= 4.3) captionShown[0] = label->isActiveAndEnabled();
            if (captionShown[1] < 0 && t >= 4.8) captionShown[1] = label->isActiveAndEnabled();
        }
        if (before.empty() && t >= 4.8) before = Read(world, kMenu);
        if (after.empty() && t >= 5.2) after = Read(world, kMenu);
        if (play.empty() && t >= 8.0) play = Read(world, kPlay);
        return true;
    };
    app::RunOptions o = Options(8.5, R"([{"at": 4.5, "tap": "SettingsButton"},
                                         {"at": 5.0, "tap": "LanguageButton"},
                                         {"at": 5.5, "tap": "StartButton"}])");
    o.events = true;
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    EXPECT_EQ(captionShown[0], 0) << "the switch's caption is not drawn while the menu is closed";
    EXPECT_EQ(captionShown[1], 1);
    // No language is set for this run, so the Chinese texts here are the default's. A reading that
    // was never taken leaves its map empty, and at() then throws, which fails the test.
    EXPECT_EQ(before.at("StartButtonLabel"), "开始");
    EXPECT_EQ(before.at("LanguageButtonLabel"), "中文");
    EXPECT_EQ(after.at("StartButtonLabel"), "PLAY") << "the menu changes at once";
    EXPECT_EQ(after.at("SettingsButtonLabel"), "Settings");
    EXPECT_EQ(after.at("LanguageButtonLabel"), "EN");
    EXPECT_EQ(play.at("TutorialTextLabel"), "Collect ammo");
    EXPECT_EQ(play.at("WaveButtonText"), "FIGHT");
    EXPECT_EQ(play.at("PlayerUpgradePanelTitle"), "PLAYER UPGRADES")
        << "panels built before the switch follow it";
    EXPECT_NE(out.str().find(R"("event":"OnLanguageChange","language":"en")"), std::string::npos)
        << out.str();
    EXPECT_EQ(SavedLanguage(), "en");

    // The next run starts in English with no --lang; --lang zh overrides it for one run.
    for (const auto& [lang, expected] : {std::pair{"", "PLAY"}, std::pair{"zh", "开始"}}) {
        // Both passes use the same data folder as the run above. The first shows that the saved
        // choice is picked up, the second that zh wins over it.
        app::RunnerHooks next = app::GameHooks();
        std::string shown;
        next.afterFrame = [&](engine::World& world) {
            if (shown.empty() && e2e::Now() >= 4.5)
                shown = Read(world, {"StartButtonLabel"}).at("StartButtonLabel");
            return true;
        };
        // No taps are scripted, so the run stays in the menu and ends just after the reading at
        // 4.5 seconds.
        app::RunOptions again = Options(4.6);
        again.language = lang;
        std::ostringstream out2, err2;
        ASSERT_EQ(app::RunHeadless(again, next, out2, err2), 0) << err2.str();
        EXPECT_EQ(shown, expected) << "--lang '" << lang << "'";
        // Checked after each pass, so the zh run must also leave the saved "en" as it was.
        EXPECT_EQ(SavedLanguage(), "en");
    }
}

TEST_F(LanguageE2E, ABrokenTextTableStopsTheRunBeforeItStartsWithExitTwo) {
    const std::filesystem::path copy = dir / "data";
    // The run gets its own copy of the data, so the table can be broken without touching the real
    // one.
    std::filesystem::copy(LASTWALL_DATA_DIR, copy, std::filesystem::copy_options::recursive);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the run reads it. The number 5 stands where a text belongs, and the error
    // must name that very entry.
    std::ofstream(copy / "texts.json", std::ios::trunc)
        << R"({"menu.play": {"zh": "开始", "en": 5}})";
    // The variable holds for the whole process, so it is cleared right after the run, ahead of the
    // checks, to keep later tests off the broken copy.
    setenv("LASTWALL_DATA", copy.c_str(), 1);
    std::ostringstream out, err;
    const int code = app::RunHeadless(Options(1.0), app::GameHooks(), out, err);
    unsetenv("LASTWALL_DATA");
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.str().find((copy / "texts.json").string() + ": /menu.play/en must be a text"),
              std::string::npos)
        << err.str();
}

}  // namespace
