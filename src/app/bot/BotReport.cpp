/*
 * Builds the balance report by comparing each look at the game with the one before: a change in
 * the balance, the battle, the zombies that are up or the fallen bases becomes a count in the
 * record of the level being played. Observe has to run once a frame, and its steps in the order
 * written, since some compare with a value that a later step overwrites. The writers only read the
 * records, so an unfinished level can be reported too.
 */
#include "app/bot/BotReport.h"

#include <cstdio>
#include <fstream>

#include "app/bot/BotView.h"
#include "bases/BaseController.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyManager.h"
#include "engine/core/EventTrace.h"
#include "engine/scene/GameObject.h"
#include "game/session/Level.h"
#include "game/session/SaveData.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

namespace bot {

namespace {

// The keys a level carries over to the next: the level number, the tutorial, the coins and the
// upgrades (the base upgrades are back at their first level by then).
std::vector<std::pair<std::string, std::string>> SaveNow() {
    std::vector<std::pair<std::string, std::string>> save;
    save.emplace_back(std::string(SaveKeys::CurrentLevel),
                      std::to_string(SaveData::CurrentLevel()));
    save.emplace_back(std::string(SaveKeys::IsTutorialFinished),
                      KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished, false) ? "1" : "0");
    if (CurrencyManager::HasInstance()) {
        char coins[48];
        std::snprintf(coins, sizeof coins, "%.1f", BotView::Coins());
        save.emplace_back("CoinAmount", coins);
    }
    if (PermaUpgradeManager::HasInstance()) {
        for (const auto& u : PermaUpgradeManager::Instance()->upgrades) {
            if (u) save.emplace_back(u->id, std::to_string(u->CurrentLevel()));
        }
    }
    return save;
}

}  // namespace

// Opens a new record when the last was closed by a win or the level number has changed; after a
// death neither holds, so the retry adds to the same record. The reference is good only until the
// next record is added to the vector.
LevelRecord& BotReport::Current(double now, double wall) {
    const int level = SaveData::CurrentLevel();
    if (!open_ || levels_.empty() || levels_.back().level != level) {
        levels_.push_back({});
        levels_.back().level = level;
        levels_.back().startSave = SaveNow();
        levelStart_ = now;
        wallStart_ = wall;
        frameStart_ = frames_;
        open_ = true;
    }
    return levels_.back();
}

void BotReport::Observe(double now, double wall, const std::string& paying) {
    ++frames_;
    const GameStates state = BotView::State();
    const int stateNo = static_cast<int>(state);
    const bool entered = stateNo != lastState_;
    lastState_ = stateNo;
    if (state == GameStates::Gameplay || state == GameStates::GameOver ||
        state == GameStates::LevelCompleted) {
        // The win closes the record, so the remaining frames of the win screen stop here;
        // otherwise Current would open a record for a level not yet in play.
        if (!open_ && state != GameStates::Gameplay) return;
    } else {
        // Out of play the balance is only read again, so coins that come or go there are booked to
        // no level.
        hadCoins_ = CurrencyManager::HasInstance();
        lastCoins_ = hadCoins_ ? BotView::Coins() : 0.0;
        return;
    }
    LevelRecord& rec = Current(now, wall);

    if (CurrencyManager::HasInstance()) {
        const double coins = BotView::Coins();
        // The first look at a balance only sets the starting point. Later ones book the net
        // change: 120 to 95 while paying for "carrier" adds 25 to that item.
        if (hadCoins_) {
            const double d = coins - lastCoins_;
            if (d > 0) rec.coinsEarned += d;
            if (d < 0) rec.coinsSpent[paying.empty() ? "other" : paying] += -d;
        }
        hadCoins_ = true;
        lastCoins_ = coins;
    } else {
        hadCoins_ = false;
    }

    const bool inBattle = BotView::InBattle();
    // Counts the frame in which a battle ends; one cut short by the game over is not a wave
    // cleared.
    if (wasInBattle_ && !inBattle && state == GameStates::Gameplay) ++rec.wavesCleared;
    wasInBattle_ = inBattle;

    // A zombie that was up last frame and now is dying or gone has been killed (by a shot, the
    // fall of a wall or the strike); a level that is put away takes its zombies with it.
    std::set<uint64_t> up;
    if (EnemyManager::HasInstance()) {
        for (const auto& e : EnemyManager::Instance()->aliveEnemies) {
            if (e && e->CurrentState() != EnemyController::States::Die)
                up.insert(e->GetInstanceID());
        }
    }
    Level* levelNow = BotView::LoadedLevel();
    const uint64_t levelId = levelNow ? levelNow->GetInstanceID() : 0;
    // levelObject_ still holds the level of the last look; it changes further down, so this has to
    // come first. With 4, 7 and 9 up before and 7 and 12 now, 4 and 9 are gone: two kills.
    if (levelId == levelObject_) {
        for (uint64_t id : alive_) rec.zombiesKilled += up.count(id) ? 0 : 1;
    }
    alive_ = std::move(up);

    if (Level* level = BotView::LoadedLevel()) {
        const bool fresh = level->GetInstanceID() != levelObject_;
        if (fresh) {
            levelObject_ = level->GetInstanceID();
            basesDown_.clear();
        }
        for (BaseController* b : BotView::Bases()) {
            // The insert comes before the test of `fresh`, so a base already down when the level
            // is first seen is remembered but not counted. Its id stays in the set, so later
            // frames do not count it again.
            if (b->IsDestroyed() && basesDown_.insert(b->GetInstanceID()).second && !fresh)
                ++rec.basesLost;
        }
    }

    if (entered && state == GameStates::GameOver) ++rec.deaths;
    rec.gameSeconds = now - levelStart_;
    rec.wallSeconds = wall - wallStart_;
    // frames_ was raised before the record opened, so the first look gives 0: opened at 100, the
    // look at 160 gives 60.
    rec.frames = frames_ - frameStart_;
    if (entered && state == GameStates::LevelCompleted) {
        rec.won = true;
        open_ = false;
    }
}

namespace {

std::string Number(double v, int decimals = 1) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

double Spent(const LevelRecord& r) {
    double total = 0.0;
    for (const auto& [item, coins] : r.coinsSpent) total += coins;
    return total;
}

double Fps(const LevelRecord& r) {
    // A record's first look has no wall time yet, hence the test; 3600 frames in 2.5 seconds give
    // 1440.
    return r.wallSeconds > 0 ? static_cast<double>(r.frames) / r.wallSeconds : 0.0;
}

}  // namespace

std::string BotReport::Json() const {
    std::string out = "{\"levels\": [\n";
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const LevelRecord& r = levels_[i];
        out += "  {\"level\": " + std::to_string(r.level + 1) +
               ", \"won\": " + (r.won ? "true" : "false") +
               ", \"wavesCleared\": " + std::to_string(r.wavesCleared) +
               ", \"zombiesKilled\": " + std::to_string(r.zombiesKilled) +
               ", \"coinsEarned\": " + Number(r.coinsEarned) + ", \"coinsSpent\": {";
        bool first = true;
        for (const auto& [item, coins] : r.coinsSpent) {
            out += (first ? "" : ", ") + engine::JsonQuote(item) + ": " + Number(coins);
            first = false;
        }
        out += "}, \"basesLost\": " + std::to_string(r.basesLost) +
               ", \"deaths\": " + std::to_string(r.deaths) +
               ", \"gameSeconds\": " + Number(r.gameSeconds) +
               ", \"wallSeconds\": " + Number(r.wallSeconds, 2) +
               ", \"framesPerSecond\": " + Number(Fps(r), 0) + ", \"startSave\": {";
        for (std::size_t k = 0; k < r.startSave.size(); ++k) {
            out += (k ? ", " : "") + engine::JsonQuote(r.startSave[k].first) + ": " +
                   engine::JsonQuote(r.startSave[k].second);
        }
        out += "}}";
        out += i + 1 < levels_.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

std::string BotReport::Markdown() const {
    std::string out =
        "| level | won | game time | waves | zombies | coins earned | coins spent | spent on | "
        "bases lost | deaths | frames/s |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelRecord& r : levels_) {
        std::string items;
        for (const auto& [item, coins] : r.coinsSpent) {
            // Each item is rounded by itself, so the items need not add up to the total: two of
            // 10.4 show as 10 and 10 beside a total of 21.
            items += (items.empty() ? "" : ", ") + item + " " + Number(coins, 0);
        }
        // Part seconds are dropped and minutes run on past the hour: 125.9 seconds show as 2:05,
        // 3700 as 61:40.
        const int minutes = static_cast<int>(r.gameSeconds) / 60;
        const int seconds = static_cast<int>(r.gameSeconds) % 60;
        char time[16];
        std::snprintf(time, sizeof time, "%d:%02d", minutes, seconds);
        out += "| " + std::to_string(r.level + 1) + " | " + (r.won ? "yes" : "no") + " | " + time +
               " | " + std::to_string(r.wavesCleared) + " | " + std::to_string(r.zombiesKilled) +
               " | " + Number(r.coinsEarned, 0) + " | " + Number(Spent(r), 0) + " | " + items +
               " | " + std::to_string(r.basesLost) + " | " + std::to_string(r.deaths) + " | " +
               Number(Fps(r), 0) + " |\n";
    }
    return out;
}

bool BotReport::Write(const std::string& path, std::string& error) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const bool markdown = path.size() > 3 && path.substr(path.size() - 3) == ".md";
    file << (markdown ? Markdown() : Json());
    // Pushes the buffered text out so that a failed write shows in the test below, which also
    // catches a file that did not open.
    file.flush();
    if (!file) {
        error = "cannot write the report '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace bot
