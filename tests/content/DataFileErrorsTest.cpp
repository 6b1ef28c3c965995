// Damaged data files: every one is refused with a message that names the file, the JSON path,
// what was expected and what was found, and none of them stops the process. The cases are the
// kinds of damage a mutated file showed (numbers past double's range abort a parser that only
// catches syntax errors) and the edges around them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/GameData.h"
#include "engine/core/Log.h"
#include "engine/remote/RemoteConfigFile.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the shipped data folder to damage.
class DataFolderCopy : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lastwall-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = fs::path(pattern) / "data";
        fs::copy(fs::path(LASTWALL_SOURCE_DIR) / "data", dir_, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_.parent_path(), ec);
    }
    // Replaces the first `from` in a file by `to`.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = ReadText(dir_ / file);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
        text.replace(at, from.size(), to);
        WriteText(dir_ / file, text);
    }
    std::string Load() {
        content::GameData data;
        auto error = content::LoadGameData(dir_.string(), data);
        return error ? *error : std::string();
    }
    fs::path dir_;
};

struct Damage {
    const char* file;
    const char* from;
    const char* to;
    const char* path;   // the JSON path the message must name
    const char* found;  // what it must say was found
};

}  // namespace

TEST_F(DataFolderCopy, ShippedFolderLoads) {
    EXPECT_EQ(Load(), "");
}

TEST_F(DataFolderCopy, DamagedFilesAreRefusedWithWhereWhatAndFound) {
    const Damage cases[] = {
        // Numbers past double's range: the parser throws out_of_range, not parse_error.
        {"game_settings.json", "\"TopDownSensitivity\": 8", "\"TopDownSensitivity\": 8e999", "/",
         "does not parse"},
        {"upgrades.json", "\"maxLevel\": 15", "\"maxLevel\": 15e999", "/", "does not parse"},
        {"levels/level_02.json", "\"kind\": \"Arrow\"", "\"kind\": 1e400", "/", "does not parse"},
        {"levels/levels.json", "\"repeatIndex\"", "\"x\": 9e9999, \"repeatIndex\"", "/",
         "does not parse"},
        {"zombies.json", "\"zombies\"", "\"n\": -1e999, \"zombies\"", "$", "does not parse"},
        {"waves/level_01.json", "\"Waves\"", "\"n\": 1e999, \"Waves\"", "$", "does not parse"},
        // In range for double, not for the field.
        {"game_settings.json", "\"DroneBulletDamage\": 50", "\"DroneBulletDamage\": 1e308",
         "/DroneBulletDamage", "1e+308"},
        {"game_settings.json", "\"BonusCoinAmount\": 7",
         "\"BonusCoinAmount\": 18446744073709551615", "/BonusCoinAmount", "18446744073709551615"},
        {"game_settings.json", "\"BonusCoinAmount\": 7", "\"BonusCoinAmount\": \"5\"",
         "/BonusCoinAmount", "\"5\""},
        {"game_settings.json", "\"RunnerSensitivity\"", "\"RunerSensitivity\"", "/RunerSensitivity",
         "an unknown field"},
        {"levels/level_02.json", "\"bases\"", "\"bases\": 3, \"old\"", "/bases", "3"},
        {"levels/levels.json", "\"level_02.json\"", "\"level_0\\u0002.json\"", "/levels/1",
         "level_0"},
        {"levels/levels.json", "\"level_02.json\"", "\"../../game_settings.json\"", "/levels/1",
         "../../game_settings.json"},
        {"levels/levels.json", "\"level_02.json\"", "\"level_99.json\"", "/levels/1",
         "\"level_99.json\", which is not there"},
        {"levels/levels.json", "\"repeatIndex\": 6", "\"repeatIndex\": 4294967296", "/repeatIndex",
         "4294967296"},
        {"waves/levels.json", "\"level_02.json\"", "\"/etc/passwd\"", "$.levels[1]", "/etc/passwd"},
        {"zombies.json", "\"maxHealth\": 5", "\"maxHealth\": 1e308", "$.zombies[0].maxHealth",
         "1e+308"},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(std::string(d.file) + ": " + d.to);
        TearDown();
        SetUp();
        Edit(d.file, d.from, d.to);
        const std::string error = Load();
        ASSERT_FALSE(error.empty());
        EXPECT_NE(error.find((dir_ / d.file).string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(std::string(": ") + d.path), std::string::npos) << error;
        EXPECT_NE(error.find("expected"), std::string::npos) << error;
        EXPECT_NE(error.find(d.found), std::string::npos) << error;
    }
}

// Every shipped file is required: a missing one, or a folder in its place, stops the start
// with a message naming it (the zombies and the wave tables used to fall back silently).
TEST_F(DataFolderCopy, EveryShippedFileIsRequired) {
    const char* files[] = {"game_settings.json", "currencies.json",    "upgrades.json",
                           "zombies.json",       "levels/levels.json", "levels/level_03.json",
                           "waves/levels.json",  "waves/level_02.json"};
    for (const char* file : files) {
        for (bool folderInstead : {false, true}) {
            SCOPED_TRACE(std::string(file) + (folderInstead ? " as a folder" : " missing"));
            TearDown();
            SetUp();
            fs::remove(dir_ / file);
            if (folderInstead) fs::create_directory(dir_ / file);
            const std::string error = Load();
            ASSERT_FALSE(error.empty());
            EXPECT_NE(error.find(fs::path(file).filename().string()), std::string::npos) << error;
            EXPECT_NE(error.find("expected"), std::string::npos) << error;
        }
    }
}

// Remote settings are optional by design: missing is no message at all, a folder or bad text
// is refused with a message and no exception.
TEST_F(DataFolderCopy, RemoteSettingsAreOptionalAndABadOneIsRefused) {
    const fs::path file = dir_ / "remote_config.json";
    EXPECT_EQ(engine::ReadRemoteConfigFile(file).outcome,
              engine::RemoteConfigRead::Outcome::Missing);

    fs::create_directory(file);
    engine::RemoteConfigRead read = engine::ReadRemoteConfigFile(file);
    EXPECT_EQ(read.outcome, engine::RemoteConfigRead::Outcome::Refused);
    EXPECT_NE(read.message.find("folder"), std::string::npos) << read.message;
    fs::remove(file);

    for (const char* text : {"{\"a\": 1e999}", "[1, 2]", "{\"a\": ", ""}) {
        WriteText(file, text);
        read = engine::ReadRemoteConfigFile(file);
        EXPECT_EQ(read.outcome, engine::RemoteConfigRead::Outcome::Refused) << text;
        EXPECT_NE(read.message.find("expected a JSON object"), std::string::npos) << read.message;
    }
    WriteText(file, "{\"TestRemoteValue\": 3}");
    read = engine::ReadRemoteConfigFile(file);
    ASSERT_EQ(read.outcome, engine::RemoteConfigRead::Outcome::Loaded);
    EXPECT_EQ(read.values["TestRemoteValue"], 3);
}
