// kill -9 over real play: a copy of the game plays (PlayDriver: buying helpers, winning with
// the strike, level after level) on one data folder and is killed at a moment drawn from a
// seeded generator, then the next trial starts on the same folder. After each kill: the store
// opens as the game opens it, PRAGMA integrity_check is ok, nothing committed before the kill
// is missing, the level counters never go back, and the analytics file has no torn line.
// The moment is counted from the copy's first frame, when its store is open (every fifth trial
// from the fork instead, to cut into the start-up as well): how long building the scene takes
// (a loaded machine, the sanitizer build) then changes nothing in what is tried. A copy that
// stops before it is killed (a crash, a sanitizer's report) fails the trial.
// LASTWALL_KILL_TRIALS sets the number of trials (50 here in CI, 10 in the sanitizer build,
// where a copy starts slowly and an error in it ends it like any crash; `./run.sh soak` runs
// 1,000), LASTWALL_KILL_SEED the generator's seed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "PlayDriver.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace fs = std::filesystem;

namespace {

// The store's committed rows as another reader sees them (key -> value as text).
std::map<std::string, std::string> Committed(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    const std::string uri = "file:" + file.string() + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const unsigned char* k = sqlite3_column_text(s, 0);
                const unsigned char* v = sqlite3_column_text(s, 1);
                rows[k ? reinterpret_cast<const char*>(k) : ""] =
                    v ? reinterpret_cast<const char*>(v) : "";
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            verdict = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

// Lines that are not whole JSON objects ending in a newline.
int TornLines(const fs::path& file, int& lines) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int torn = 0;
    lines = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) return torn + 1;  // a last line without its newline
        const auto line = nlohmann::json::parse(text.substr(at, end - at), nullptr, false);
        if (line.is_discarded() || !line.is_object()) ++torn;
        ++lines;
        at = end + 1;
    }
    return torn;
}

// Counters the game only ever raises.
constexpr const char* kRising[] = {"CurrentLevel", "appMetrica_levelCount"};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kTrials = 10;
#else
constexpr int kTrials = 50;
#endif

// The copy of the game: it writes one byte to `ready` after its first frame.
[[noreturn]] void PlayUntilKilled(const fs::path& dir, int trial, int ready) {
    PlayDriver driver;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        if (ready >= 0) {
            const char byte = 'r';
            if (write(ready, &byte, 1) != 1) _exit(3);
            close(ready);
            ready = -1;
        }
        driver.Frame(world);
        return true;
    };
    app::RunOptions options;
    options.headless = true;
    options.seconds = 3600.0;
    options.seed = static_cast<uint64_t>(trial + 1);
    options.dataDir = dir.string();
    if (trial == 0) options.prefs.push_back({"IsTutorialFinished", "1"});
    std::ostringstream out, err;
    app::RunHeadless(options, hooks, out, err);
    _exit(0);
}

}  // namespace

TEST(KillNine, RealPlayKilledAtRandomMomentsLosesAndTearsNothing) {
    const int trials = ReliabilityEnvInt("LASTWALL_KILL_TRIALS", kTrials);
    std::mt19937 rng(static_cast<uint32_t>(ReliabilityEnvInt("LASTWALL_KILL_SEED", 20261225)));
    std::uniform_int_distribution<int> delayMs(30, 900);
    char pattern[] = "/tmp/lastwall-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path store = dir / "prefs.sqlite3";
    const fs::path analytics = dir / "analytics.jsonl";

    std::map<std::string, long> rising;  // the highest value seen so far
    int failures = 0, analyticsLines = 0, storesChecked = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int trial = 0; trial < trials && failures < 5; ++trial) {
        const int delay = delayMs(rng);
        const bool fromFork = trial % 5 == 4;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            PlayUntilKilled(dir, trial, ready[1]);
        }
        close(ready[1]);
        bool started = fromFork;
        if (!fromFork) {
            // Up to two minutes for the first frame: the sanitizer build on a busy machine.
            pollfd wait{ready[0], POLLIN, 0};
            char byte = 0;
            started = poll(&wait, 1, 120000) == 1 && read(ready[0], &byte, 1) == 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const auto before = Committed(store);  // every row committed before the kill
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);  // only now: a copy writing to a closed pipe would die of it
        SCOPED_TRACE("trial " + std::to_string(trial) + ", killed " + std::to_string(delay) +
                     " ms after " + (fromFork ? "the fork" : "the first frame"));
        const int failedBefore =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        EXPECT_TRUE(started) << "the copy of the game showed no first frame";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the copy of the game stopped before it was killed (status " << status << ")";

        if (fs::exists(store)) {
            ++storesChecked;
            engine::LogCapture log;
            std::string reason;
            auto opened = engine::SqlitePrefsBackend::Open(store, &reason);
            EXPECT_TRUE(opened) << reason;
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the store was taken for damaged";
            opened.reset();
            EXPECT_EQ(IntegrityCheck(store), "ok");
            const auto after = Committed(store);
            for (const auto& [key, value] : before) {
                EXPECT_TRUE(after.count(key)) << "the committed key " << key << " is gone";
            }
            for (const char* key : kRising) {
                if (!after.count(key)) continue;
                const long now = std::atol(after.at(key).c_str());
                if (before.count(key)) {
                    EXPECT_GE(now, std::atol(before.at(key).c_str())) << key;
                }
                if (rising.count(key)) {
                    EXPECT_GE(now, rising[key]) << key << " went back";
                }
                rising[key] = std::max(rising[key], now);
            }
        }
        int lines = 0;
        EXPECT_EQ(TornLines(analytics, lines), 0);
        analyticsLines = lines;
        if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() !=
            failedBefore) {
            ++failures;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "kill -9: %d trials in %.1f s, %d stores checked, levels reached %ld, "
        "%d analytics lines, %d failing trials\n",
        trials, seconds, storesChecked, rising.count("CurrentLevel") ? rising["CurrentLevel"] : 0L,
        analyticsLines, failures);
    EXPECT_GT(storesChecked, trials / 2);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
