// The text table and its look-ups: which language answers, what a missing key or a broken
// format shows, what a bad table says, and labels that follow a language switch.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/text/GameTexts.h"

namespace {

// Some entries have gaps the tests rely on: only.zh has no English text, bad.format leaves a brace
// open in Chinese and asks for a second value in English, and the Chinese wall text ends in a
// blank that must survive parsing.
constexpr char kTable[] = R"({
  "menu.play": {"zh": "开始", "en": "PLAY"},
  "hud.wave": {"zh": "僵尸波: {0}", "en": "Wave {0}"},
  "hud.wall_1": {"zh": "墙 1 ", "en": "Wall 1"},
  "only.zh": {"zh": "只有中文"},
  "bad.format": {"zh": "{0", "en": "{1}"}
})";

// GameTexts is static, so each test begins with a reset and its own copy of kTable, and ends with
// a reset to keep its language and table out of later tests. Reset has to come before SetTable,
// because it drops the table in use.
struct GameTextsTest : ::testing::Test {
    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        GameTexts::Reset();
        TextTable table;
        auto error = GameTexts::Parse(kTable, "test.json", table);
        ASSERT_FALSE(error) << *error;
        GameTexts::SetTable(std::move(table));
    }
    void TearDown() override {
        GameTexts::Reset();
        engine::Prefs::UseMemoryBackend();
    }
};

TEST_F(GameTextsTest, ChineseByDefaultEnglishWhenChosenTextsKeptToTheLastBlank) {
    EXPECT_EQ(GameTexts::CurrentLanguage(), Language::zh);
    EXPECT_EQ(GameTexts::Get("menu.play"), "开始");
    EXPECT_EQ(GameTexts::Get("hud.wall_1"), "墙 1 ");
    EXPECT_EQ(GameTexts::Format("hud.wave", 3), "僵尸波: 3");
    GameTexts::SetLanguage(Language::en);
    EXPECT_EQ(GameTexts::Get("menu.play"), "PLAY");
    EXPECT_EQ(GameTexts::Format("hud.wave", 3), "Wave 3");
}

TEST_F(GameTextsTest, AMissingKeyShowsTheKeyAndWarnsOncePerKeyAndLanguage) {
    engine::LogCapture log;
    EXPECT_EQ(GameTexts::Get("no.such"), "no.such");
    EXPECT_EQ(GameTexts::Get("no.such"), "no.such");
    EXPECT_EQ(GameTexts::Format("no.such", 5), "no.such");
    // Three look-ups, two through Get and one through Format, share one warning, since both ways
    // remember the same key and language.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'no.such'"), 1);
    EXPECT_EQ(GameTexts::Get("only.zh"), "只有中文");

    GameTexts::SetLanguage(Language::en);
    // No English text: the key, not the Chinese text, so the gap is seen and reported.
    EXPECT_EQ(GameTexts::Get("only.zh"), "only.zh");
    EXPECT_EQ(GameTexts::Get("only.zh"), "only.zh");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no en text for the key 'only.zh'"), 1);
    // The two are 'no.such' in Chinese and 'only.zh' in English; reading 'only.zh' in Chinese
    // succeeded and added nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(GameTextsTest, AFormatThatDoesNotFitItsValuesShowsAsItStands) {
    engine::LogCapture log;
    // Neither text can be filled in: "{0" is never closed, and "{1}" wants a second value where
    // the call passes only one, numbered 0. The raw text is shown instead of an exception reaching
    // the caller.
    EXPECT_EQ(GameTexts::Format("bad.format", 1), "{0");
    GameTexts::SetLanguage(Language::en);
    EXPECT_EQ(GameTexts::Format("bad.format", 1), "{1}");
    EXPECT_EQ(GameTexts::Format("bad.format", 1), "{1}");
    // Three calls failed but only two warnings are logged, one per language, because the repeated
    // English call stays quiet.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no valid format"), 2);
}

TEST_F(GameTextsTest, ABadTableNamesTheFileThePathAndWhatWasExpected) {
    // The message is searched for inside the error, so more detail may follow it. Paths are
    // written as JSON pointers, where a slash inside a key becomes ~1, which is why the key a/b is
    // reported as /a~1b.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "t.json: not valid JSON"},
        {"[]", "t.json: / must be an object of text keys"},
        {R"({"menu.play": "PLAY"})", "t.json: /menu.play must be an object of texts by language"},
        {R"({"menu.play": {"zh": "开始", "fr": "JOUER"}})",
         "t.json: /menu.play/fr is no language of the game"},
        {R"({"menu.play": {"en": 3}})", "t.json: /menu.play/en must be a text"},
        {R"({"a/b": {"en": null}})", "t.json: /a~1b/en must be a text"},
        {R"({"": {"en": "x"}})", "t.json: / a text key must not be empty"},
    };
    for (const Case& c : cases) {
        TextTable table;
        // This entry stands for a table already in use. It must survive even when part of the new
        // text is good, as with the valid zh text next to the unknown fr.
        table.en["kept"] = "kept";
        auto error = GameTexts::Parse(c.json, "t.json", table);
        ASSERT_TRUE(error) << c.json;
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
        EXPECT_EQ(table.en.at("kept"), "kept") << "a failed read leaves the table as it was";
    }
    TextTable table;
    auto error = GameTexts::Load("/no/such/folder/texts.json", table);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("/no/such/folder/texts.json: cannot be read"), std::string::npos);
}

TEST_F(GameTextsTest, TheLanguageComesFromTheCommandLineElseTheSavedSwitchElseChinese) {
    // An empty optional means no language was given on the command line, so the saved switch is
    // asked next and Chinese comes last.
    GameTexts::ChooseLanguage(std::nullopt);
    EXPECT_EQ(GameTexts::CurrentLanguage(), Language::zh);

    engine::Prefs::SetString(GameTexts::LanguageKey, "en");
    GameTexts::ChooseLanguage(std::nullopt);
    EXPECT_EQ(GameTexts::CurrentLanguage(), Language::en);
    GameTexts::ChooseLanguage(Language::zh);
    EXPECT_EQ(GameTexts::CurrentLanguage(), Language::zh);
    EXPECT_EQ(engine::Prefs::GetString(GameTexts::LanguageKey), "en") << "--lang is not saved";

    engine::LogCapture log;
    engine::Prefs::SetString(GameTexts::LanguageKey, "klingon");
    // English is made current first, so that the fall back to Chinese can be seen. SetLanguage
    // does not save, so the unknown word is still stored when ChooseLanguage reads it.
    GameTexts::SetLanguage(Language::en);
    GameTexts::ChooseLanguage(std::nullopt);
    EXPECT_EQ(GameTexts::CurrentLanguage(), Language::zh);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'klingon' is unknown"), 1);
}

TEST_F(GameTextsTest, TheSwitchSavesTheOtherLanguageAndBoundLabelsFollowAtOnce) {
    engine::World world;
    engine::Label* play = world.CreateGameObject("Play")->AddComponent<engine::Label>();
    engine::Label* wall = world.CreateGameObject("Wall")->AddComponent<engine::Label>();
    engine::Label* loose = world.CreateGameObject("Loose")->AddComponent<engine::Label>();
    GameTexts::Bind(play, "menu.play");
    GameTexts::Bind(wall, "menu.play");
    GameTexts::Bind(wall, "hud.wall_1");  // binding again replaces the key
    // This label gets only a copy of the text and is not bound, so the switch below must pass it
    // by.
    loose->SetText(GameTexts::Get("menu.play"));
    EXPECT_EQ(play->text(), "开始");
    EXPECT_EQ(wall->text(), "墙 1 ");

    std::vector<Language> raised;
    // The list is declared before the subscription, so it outlives the callback that writes into
    // it.
    engine::Subscription sub =
        GameTexts::OnLanguageChange.Subscribe([&](Language l) { raised.push_back(l); });
    EXPECT_EQ(GameTexts::ToggleSavedLanguage(), Language::en);
    EXPECT_EQ(engine::Prefs::GetString(GameTexts::LanguageKey), "en");
    EXPECT_EQ(play->text(), "PLAY");
    EXPECT_EQ(wall->text(), "Wall 1");
    EXPECT_EQ(loose->text(), "开始") << "a text set once stays until its owner writes it again";

    // A destroyed label is dropped quietly.
    engine::DestroyImmediate(play->gameObject());
    world.Frame(1.f / 60.f);
    // The destroyed label was bound to menu.play, so this switch has to skip it and still reach
    // the wall label.
    EXPECT_EQ(GameTexts::ToggleSavedLanguage(), Language::zh);
    EXPECT_EQ(engine::Prefs::GetString(GameTexts::LanguageKey), "zh");
    EXPECT_EQ(wall->text(), "墙 1 ");
    GameTexts::SetLanguage(Language::zh);  // no change, no event
    // One entry comes from each of the two toggles; setting zh while zh is current adds no third.
    EXPECT_EQ(raised, (std::vector<Language>{Language::en, Language::zh}));
}

// A plain TEST, because the fixture would install kTable and the shipped file would never be read.
// The closing Reset drops the shipped table again.
TEST(GameTextsShipped, WithNoTableSetTheShippedOneIsReadOnFirstNeed) {
    GameTexts::Reset();
    engine::LogCapture log;
    EXPECT_EQ(GameTexts::Get("tutorial.gather_ammo"), "收集弹药");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    GameTexts::Reset();
}

}  // namespace
