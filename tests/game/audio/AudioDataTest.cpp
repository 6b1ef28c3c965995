/*
 * Checks how AudioData::FromJson turns a JSON document into the game's music and sound lists. One
 * test follows a good document into typed entries with clips, mixer groups and game states. The
 * other runs a table of documents with one fault each and expects a refusal that names the JSON
 * path. FromJson reports failure through its bool result and the error text, and it must leave the
 * target untouched then.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "game/audio/AudioData.h"

TEST(AudioData, ReadsMusicsAndSoundsWithTheirGroups) {
    const auto json = nlohmann::json::parse(R"({
        "musics": [{"type": "Intro", "clip": "menu_loop", "length": 30, "group": "Music",
                    "gameStates": ["MainMenu", "GameOver"]}],
        "sounds": [{"type": "Coin", "clip": "coin_pick", "length": 0.25, "group": "Sfx"}]
    })");
    AudioData data;
    std::string error;
    ASSERT_TRUE(AudioData::FromJson(json, data, error)) << error;
    ASSERT_EQ(data.musics.size(), 1u);
    EXPECT_EQ(data.musics[0].Type, Musics::Intro);
    EXPECT_EQ(data.musics[0].Clip->name(), "menu_loop");
    EXPECT_FLOAT_EQ(data.musics[0].Clip->length(), 30.f);
    EXPECT_EQ(data.musics[0].Mixer->name(), "Music");
    // The list keeps the order of the JSON, since the vectors are compared element by element.
    EXPECT_EQ(data.musics[0].gameState,
              (std::vector<GameStates>{GameStates::MainMenu, GameStates::GameOver}));
    ASSERT_EQ(data.sounds.size(), 1u);
    EXPECT_EQ(data.sounds[0].Type, Sounds::Coin);
    EXPECT_EQ(data.sounds[0].Mixer->name(), "Sfx");
    // The JSON names groups but no mixer, yet the data must hold one with its volume parameter.
    EXPECT_TRUE(data.mixer->HasParameter("MusicVolume"));
}

TEST(AudioData, BadInputNamesThePathAndLeavesTheDataAlone) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Indexes in a path count from 0: a fault in the only sound is at /sounds/0, and one in the
    // second state of the first music at /musics/0/gameStates/1.
    const Case cases[] = {
        {R"([])", ": expected an object"},
        {R"({"sounds": []})", "/musics: missing"},
        {R"({"musics": {}, "sounds": []})", "/musics: expected a list"},
        {R"({"musics": [], "sounds": [
            {"type": "Boom", "clip": "b", "length": 1, "group": "Sfx"}]})",
         "/sounds/0/type: expected a Sounds name, got \"Boom\""},
        {R"({"musics": [], "sounds": [
            {"type": "Hit", "clip": "", "length": 1, "group": "Sfx"}]})",
         "/sounds/0/clip: expected a non-empty text"},
        {R"({"musics": [], "sounds": [
            {"type": "Hit", "clip": "h", "length": -1, "group": "Sfx"}]})",
         "/sounds/0/length: expected a positive number"},
        {R"({"musics": [], "sounds": [
            {"type": "Hit", "clip": "h", "length": 1, "group": "Voice"}]})",
         "/sounds/0/group: expected \"Music\" or \"Sfx\""},
        {R"({"musics": [{"type": "Intro", "clip": "i", "length": 1, "group": "Music",
             "gameStates": ["MainMenu", "Menu"]}], "sounds": []})",
         "/musics/0/gameStates/1: expected a GameStates name, got \"Menu\""},
        {R"({"musics": [{"type": "Intro", "clip": "i", "length": 1, "group": "Music"}],
             "sounds": []})",
         "/musics/0/gameStates: missing"},
    };
    for (const Case& c : cases) {
        // Starts from the full defaults so that a partial overwrite shows. The inputs list one
        // sound at most, so a replaced list could not still hold kSoundsCount entries.
        AudioData data = AudioData::Defaults();
        std::string error;
        EXPECT_FALSE(AudioData::FromJson(nlohmann::json::parse(c.json), data, error)) << c.json;
        // Searched as a part of the message, so text before the path does not matter.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(data.sounds.size(), static_cast<std::size_t>(kSoundsCount));  // left as it was
    }
}
