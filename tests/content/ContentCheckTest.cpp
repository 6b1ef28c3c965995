// The content check over the shipped data, and over small layouts that break each of its rules.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentCheck.h"
#include "content/GameData.h"
#include "enemies/EnemyWave.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"

namespace {

// Preferences and layer names are shared by the whole process. The memory backend keeps the tests
// away from stored preferences, and resetting the layer names stops one test's names from reaching
// the next.
struct ContentCheckTest : ::testing::Test {
    void SetUp() override { engine::Prefs::UseMemoryBackend(); }
    void TearDown() override { engine::LayerMask::ResetLayerNames(); }
};

}  // namespace

TEST_F(ContentCheckTest, EveryShippedLevelPasses) {
    content::LevelCatalogue levels;
    auto error = content::LoadLevelCatalogue(std::string(LASTWALL_DATA_DIR) + "/levels", levels);
    // Fatal, because checking a catalogue that failed to load would say nothing about the shipped
    // levels.
    ASSERT_FALSE(error) << *error;
    const auto issues = content::CheckShippedContent(LASTWALL_DATA_DIR, levels);
    EXPECT_TRUE(issues.empty()) << content::ContentIssuesText(issues);
}

namespace {

// The issues the yard check finds in a one-base level built from `json`.
std::vector<content::ContentIssue> YardIssues(const std::string& json) {
    content::LevelLayout layout;
    // The message after << is evaluated only when the expectation fails, so the empty optional is
    // not dereferenced on success.
    auto error = content::ParseLevelLayout(json, "test.json", layout);
    EXPECT_FALSE(error) << *error;
    // The parser is given only a short name for its errors, so the path that issues are matched by
    // is set here. The loop below keeps issues filed under it and drops those about other shipped
    // data.
    layout.file = "levels/test.json";
    content::LevelCatalogue levels;
    levels.levels.push_back(layout);
    std::vector<content::ContentIssue> out;
    for (const auto& i : content::CheckShippedContent(LASTWALL_DATA_DIR, levels)) {
        if (i.file == "levels/test.json") out.push_back(i);
    }
    return out;
}

// Path and words have to match in the same issue: the path exactly, the words anywhere in the
// message.
bool NamesIssue(const std::vector<content::ContentIssue>& issues, const std::string& path,
                const std::string& words) {
    for (const auto& i : issues) {
        if (i.path == path && i.message.find(words) != std::string::npos) return true;
    }
    return false;
}

constexpr char kOneBase[] =
    R"({"name": "Level_T", "bases": [{"turrets": [{"kind": "Arrow", "x": -6}],
    "factories": ["Arrow"], "yard": {%s}}]})";

std::string OneBaseLevel(const std::string& yard) {
    // `yard` is the inside of the JSON object without its braces; an empty string leaves {} and so
    // the default spots. This is plain text replacement, not printf. The template must contain %s,
    // or replace throws for a position out of range.
    std::string s = kOneBase;
    return s.replace(s.find("%s"), 2, yard);
}

}  // namespace

TEST_F(ContentCheckTest, RefusesSpotsInEachOthersWayNamingFileAndPath) {
    // The layout as shipped passes.
    EXPECT_TRUE(YardIssues(OneBaseLevel("")).empty())
        << content::ContentIssuesText(YardIssues(OneBaseLevel("")));

    // The repair spot right beside the turret: standing on it would board the turret.
    auto beside = YardIssues(OneBaseLevel(R"("repairSpot": [-6, 11.5])"));
    EXPECT_TRUE(NamesIssue(beside, "/bases/0/yard/repairSpot", "from the Arrow turret"))
        << content::ContentIssuesText(beside);
    EXPECT_EQ(beside.front().file, "levels/test.json");

    // The base desk moved onto the way from the start point to the factory's pad.
    auto inTheWay = YardIssues(OneBaseLevel(R"("baseDesk": [-2, -5])"));
    // The path names the thing standing in the way, here the desk, and the message names the walk
    // it blocks.
    EXPECT_TRUE(NamesIssue(inTheWay, "/bases/0/yard/baseDesk",
                           "on the walk from the start point to the Arrow factory pad"))
        << content::ContentIssuesText(inTheWay);

    // The tutorial's round from the carrier area to the base desk crossing the factory's pad.
    auto round = YardIssues(OneBaseLevel(
        R"("carrierArea": [-10.5, -9], "baseDesk": [-1, -4.5], "playerStart": [-1, 2])"));
    // Here the desk is one end of the walk and the factory's pad is the obstacle, so the path
    // points at the factory although only yard spots were changed.
    EXPECT_TRUE(NamesIssue(round, "/bases/0/factories/0",
                           "on the walk from the carrier area to the base desk"))
        << content::ContentIssuesText(round);
}

TEST_F(ContentCheckTest, RefusesAWaveGroupLargerThanTheNest) {
    content::LevelLayout layout;
    layout.name = "Level_T";
    layout.file = "levels/test.json";
    // Six is the limit for a single group. The first wave's 6 fits exactly and must pass. In the
    // second wave, the group of 2 passes and the next one adds 4 + 3 = 7 across two types, which
    // is one too many.
    layout.nest.spawnPoints = 6;
    EnemyWaveLoadResult table = ParseEnemyWave(R"({"Waves": [
        {"WaveSpawnDataList": [{"WaveSpawnData": [{"SpawnType": "ZombieA", "SpawnAmount": 6}]}]},
        {"WaveSpawnDataList": [{"WaveSpawnData": [{"SpawnType": "ZombieA", "SpawnAmount": 2}]},
                               {"WaveSpawnData": [{"SpawnType": "ZombieA", "SpawnAmount": 4},
                                                  {"SpawnType": "ZombieB", "SpawnAmount": 3}]}]}]})",
                                               "waves/test.json");
    ASSERT_TRUE(table) << table.error;
    const auto issues = content::CheckWaveGroups(*table.table, layout, "waves/test.json");
    // Exactly one issue shows that groups are counted apart, not summed over the wave (2 + 7 = 9).
    // It is fatal because the lines below index issues[0].
    ASSERT_EQ(issues.size(), 1u) << content::ContentIssuesText(issues);
    EXPECT_EQ(issues[0].file, "waves/test.json");
    // Indices in the path count from 0, so this is the second group of the second wave.
    EXPECT_EQ(issues[0].path, "$.Waves[1].WaveSpawnDataList[1]");
    EXPECT_NE(issues[0].message.find("7 zombies"), std::string::npos) << issues[0].message;
    EXPECT_NE(issues[0].message.find("6 spawn points"), std::string::npos) << issues[0].message;
}
