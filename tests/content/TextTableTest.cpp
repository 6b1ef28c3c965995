// The shipped text table (data/texts.json) against the game: every key the code asks for has
// a Chinese and an English text, the prompts and read-outs keep their Chinese texts to the
// last blank, the English texts keep the icons and the places of the numbers, and a table
// that is not well formed stops start-up with the file and the JSON path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "content/GameData.h"
#include "game/text/GameTexts.h"

namespace fs = std::filesystem;

namespace {

// The groups of keys; a key of another group would escape the scan of the sources below.
const std::set<std::string> kGroups = {
    "battle", "desk",   "end",    "game",  "hud",      "loading",  "logo",    "menu",
    "pause",  "praise", "notice", "price", "settings", "tutorial", "upgrade", "upgrades"};

// A load error fails the calling test but does not end it, so the caller goes on with whatever the
// table holds by then.
TextTable ShippedTable() {
    TextTable table;
    auto error = GameTexts::Load(std::string(LASTWALL_DATA_DIR) + "/texts.json", table);
    EXPECT_FALSE(error) << *error;
    return table;
}

// The union of both languages: a key that stands in only one of them is still visited, and so can
// be reported as missing from the other.
std::set<std::string> Keys(const TextTable& table) {
    std::set<std::string> keys;
    for (const auto& [key, text] : table.zh) keys.insert(key);
    for (const auto& [key, text] : table.en) keys.insert(key);
    return keys;
}

// Every string literal in src/ shaped like a key of one of the groups, with where it stands.
std::map<std::string, std::string> KeysInTheSources() {
    std::string groups;
    for (const std::string& g : kGroups) groups += (groups.empty() ? "" : "|") + g;
    // Matches a whole quoted literal: a group, a dot, then lower-case letters, digits or
    // underscores. "hud.wave" is found; "hud.Wave" is not, nor is a key pieced together at run
    // time. For "upgrades.x" the alternative "upgrade" fails at the dot and the match goes on to
    // "upgrades".
    const std::regex literal("\"((?:" + groups + ")\\.[a-z0-9_]+)\"");
    std::map<std::string, std::string> found;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(LASTWALL_SOURCE_DIR) / "src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            // "upgrades.json" has the shape of a key too, because "upgrades" is one of the groups.
            if ((*it)[1].str().ends_with(".json")) continue;  // a data file's name
            // emplace keeps the first place found for a key; later uses do not replace it.
            found.emplace((*it)[1].str(), fs::relative(entry.path(), LASTWALL_SOURCE_DIR).string());
        }
    }
    return found;
}

// The "{0}" places and "<sprite=0>" icons of a text, in order.
std::vector<std::string> Marks(const std::string& text) {
    // Takes everything up to the closing brace, so "{0}" and "{0:F1}" count as different marks.
    static const std::regex mark(R"(\{[0-9]+[^}]*\}|<sprite=[0-9]+>)");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), mark), end; it != end; ++it) {
        out.push_back(it->str());
    }
    // Sorted because a translation may put its marks in another order. Repeats stay in the list,
    // so a text with "{0}" twice does not equal one that has it once.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TextTable, EveryKeyTheCodeUsesHasAChineseAndAnEnglishTextAndEveryKeyIsUsed) {
    const TextTable table = ShippedTable();
    const std::map<std::string, std::string> used = KeysInTheSources();
    // Three keys known to be in use prove that the scan works. With an empty map the first loop
    // below would pass without checking anything.
    ASSERT_TRUE(used.count("menu.play") && used.count("tutorial.gather_ammo") &&
                used.count("hud.wave"))
        << "the scan of the sources finds no keys";
    for (const auto& [key, where] : used) {
        EXPECT_TRUE(table.zh.count(key)) << key << " (used in " << where << ") has no Chinese text";
        EXPECT_TRUE(table.en.count(key)) << key << " (used in " << where << ") has no English text";
    }
    // The other direction, from the table to the code. A key without a dot is taken whole as its
    // group, since find then gives npos, and so fails the group check.
    for (const std::string& key : Keys(table)) {
        EXPECT_TRUE(table.zh.count(key)) << key << " has no Chinese text";
        EXPECT_TRUE(table.en.count(key)) << key << " has no English text";
        EXPECT_TRUE(kGroups.count(key.substr(0, key.find('.')))) << key << " is in no known group";
        EXPECT_TRUE(used.count(key)) << key << " is in the table but no code shows it";
    }
}

// The texts are compared byte for byte, so an editor that trims blanks in the data file breaks
// this test. To change one of these texts, change both the file and this list.
TEST(TextTable, TheGamesOwnChineseTextsStandExactlyTrailingBlanksIncluded) {
    const TextTable table = ShippedTable();
    const std::map<std::string, std::string> expected = {
        {"tutorial.repair_wall", "Repair Wall"},
        {"tutorial.gather_ammo", "收集弹药"},
        {"tutorial.go_to_turret", "去炮塔   "},
        {"tutorial.start_battle", "开始战斗"},
        {"tutorial.aim", "住并拖动瞄准  "},
        {"tutorial.dismount", " "},
        {"tutorial.coin_drone", "激活无人机收集硬币         "},
        {"tutorial.helper_ammo", "激活弹药助手  "},
        {"tutorial.base_upgrade", "升级基地"},
        {"tutorial.player_upgrade", "升级角色     "},
        {"tutorial.helper_turret", "激活炮塔助手    "},
        {"tutorial.nuke", "释放核弹结束僵尸   "},
        {"hud.wall_1", "墙 1 "},
        {"hud.wall_2", "墙 2 "},
        {"hud.wall_3", "墙 3 "},
        {"hud.drone_asleep", "睡觉  "},
        {"hud.wave", "僵尸波: {0}"},
        {"hud.bullets", "X {0}"},
        {"hud.level", " LVL. {0}"},
        {"hud.bar_percent", "%{0}"},
        {"hud.bar_of_max", "{0}/{1}"},
        {"hud.score", "Score:{0}"},
        {"desk.max", "MAX"},
        {"desk.level", " LVL. {0}"},
        {"price.remaining", "{0} <sprite=0>"},
    };
    for (const auto& [key, text] : expected) {
        // Fatal, because at() on a missing key would throw instead of naming the key.
        ASSERT_TRUE(table.zh.count(key)) << key;
        EXPECT_EQ(table.zh.at(key), text) << key;
    }
}

TEST(TextTable, EnglishTextsKeepTheIconsAndTheNumbersOfTheChineseOnes) {
    const TextTable table = ShippedTable();
    for (const auto& [key, zh] : table.zh) {
        auto en = table.en.find(key);
        if (en == table.en.end()) continue;  // reported above
        EXPECT_EQ(Marks(en->second), Marks(zh)) << key << ": \"" << en->second << "\"";
        // Fails for an empty text as well as for one of blanks only. The Chinese side may be
        // blank, as "tutorial.dismount" is.
        EXPECT_FALSE(en->second.find_first_not_of(' ') == std::string::npos)
            << key << ": an English text says something";
    }
}

TEST(TextTable, ABrokenTableStopsTheLoadOfTheDataWithTheFileAndThePath) {
    // The process id keeps test processes that run side by side out of each other's directory; the
    // removal below clears what an earlier run with the same id may have left.
    const fs::path dir =
        fs::temp_directory_path() / ("lastwall-texts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(LASTWALL_DATA_DIR, dir, fs::copy_options::recursive);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the load reads it. The English entry is a list where a text is
    // expected.
    std::ofstream(dir / "texts.json") << R"({"menu.play": {"zh": "开始", "en": ["PLAY"]}})";
    content::GameData data;
    auto error = content::LoadGameData(dir.string(), data);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find((dir / "texts.json").string() + ": /menu.play/en must be a text"),
              std::string::npos)
        << *error;

    // Second case: the same copy of the data with the table gone altogether.
    fs::remove(dir / "texts.json");
    error = content::LoadGameData(dir.string(), data);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("texts.json: cannot be read"), std::string::npos) << *error;
    fs::remove_all(dir);

    // The same `data` went through two failed loads, so this also shows that a failure does not
    // spoil the object for a later good load.
    error = content::LoadGameData(LASTWALL_DATA_DIR, data);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(data.texts.en.at("menu.play"), "PLAY");
}

}  // namespace
