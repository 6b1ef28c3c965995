// The balance report of an autoplay run (--report FILE): per level played, the waves cleared,
// the zombies killed, the coins earned and spent (by item), the bases lost, the deaths, the game
// time to the win and the frame rate the run went at. Filled by looking at the game once a
// frame; written as JSON, or as a Markdown table when the file name ends in ".md".
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bot {

struct LevelRecord {
    int level = 0;  // the saved level number, 0 for the first
    bool won = false;
    int wavesCleared = 0;
    int zombiesKilled = 0;
    double coinsEarned = 0.0;
    std::map<std::string, double> coinsSpent;  // by item
    int basesLost = 0;
    int deaths = 0;
    double gameSeconds = 0.0;  // from the first play of the level to its win (or the run's end)
    double wallSeconds = 0.0;
    int64_t frames = 0;
    // What the save held at the level's first frame of play, as --pref KEY=VALUE pairs: the
    // level, the tutorial, the coins and the upgrades' levels. Played from a fresh data folder
    // with these, the level starts as it did in this run.
    std::vector<std::pair<std::string, std::string>> startSave;
};

class BotReport {
public:
    // One look at the game after a frame: `now` is game seconds, `wall` the run's wall-clock
    // seconds, `paying` what the bot was paying for (coins that leave go on it).
    void Observe(double now, double wall, const std::string& paying);
    const std::vector<LevelRecord>& levels() const { return levels_; }
    std::string Json() const;
    std::string Markdown() const;
    bool Write(const std::string& path, std::string& error) const;

private:
    LevelRecord& Current(double now, double wall);
    std::vector<LevelRecord> levels_;
    bool open_ = false;  // the last record is of the level being played
    double levelStart_ = 0.0, wallStart_ = 0.0;
    int64_t frameStart_ = 0, frames_ = 0;
    bool hadCoins_ = false;
    double lastCoins_ = 0.0;
    bool wasInBattle_ = false;
    int lastState_ = -1;
    uint64_t levelObject_ = 0;
    std::set<uint64_t> alive_;  // zombies up at the last look
    std::set<uint64_t> basesDown_;
};

}  // namespace bot
