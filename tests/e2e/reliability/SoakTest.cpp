// Many levels of play in one run (PlayDriver): resident memory stays flat after the first
// level cycle, the object pool stays bounded, and no error-level line is logged but the one the
// game logs by design ("Spawn points overflow!!" for a zombie without a free spawn point; a war
// drone's sale, "Ödendi", is information and must not show up here). LASTWALL_SOAK_LEVELS sets the
// number of levels (9 here in CI; `./run.sh soak` plays 50 and prints the figures). The memory
// bound is taken from the end of the second cycle of level templates (each of the three built
// twice: resident memory still steps up by about 100 kB at levels 2, 4 and 5); the figure from the
// first level on is printed beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "toolkit/pool/ObjectPooler.h"

namespace fs = std::filesystem;

namespace {

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Under the address sanitizer freed memory is held back on purpose (its quarantine): resident
// memory says nothing about the game there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryMeans = false;
#else
constexpr bool kResidentMemoryMeans = true;
#endif

bool NamedByDesign(const std::string& text) {
    return text == "Spawn points overflow!!";
}

}  // namespace

TEST(Soak, LevelAfterLevelMemoryAndPoolsStayFlatAndNoErrorsAreLogged) {
    const int levels = ReliabilityEnvInt("LASTWALL_SOAK_LEVELS", 9);
    char pattern[] = "/tmp/lastwall-soak-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;

    PlayDriver driver;
    std::vector<long> rssAtLevel;     // after each won level
    std::vector<size_t> poolAtLevel;  // pooled objects then
    size_t poolMax = 0;
    int lastWon = 0;
    // Only the error lines are kept: a capture of every line would itself grow with the run.
    std::vector<std::string> errors;
    const int sink = engine::AddLogSink([&errors](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error && !NamedByDesign(e.text) && errors.size() < 100) {
            errors.push_back(e.text);
        }
    });
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        driver.Frame(world);
        if (ObjectPooler::HasInstance())
            poolMax = std::max(poolMax, ObjectPooler::Instance()->PooledCount());
        if (driver.levelsWon != lastWon) {
            lastWon = driver.levelsWon;
            rssAtLevel.push_back(ResidentKb());
            poolAtLevel.push_back(
                ObjectPooler::HasInstance() ? ObjectPooler::Instance()->PooledCount() : 0);
        }
        return driver.levelsWon < levels && driver.levelsLost == 0;
    };
    app::RunOptions options;
    options.headless = true;
    options.seconds = 150.0 * levels;  // a level takes well under a minute of game time
    options.dataDir = dir.string();
    options.prefs.push_back({"IsTutorialFinished", "1"});
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(options, hooks, out, err), 0) << err.str();
    engine::RemoveLogSink(sink);
    engine::Prefs::UseMemoryBackend();
    std::error_code ec;
    fs::remove_all(dir, ec);

    EXPECT_EQ(driver.levelsWon, levels) << "lost " << driver.levelsLost;
    EXPECT_EQ(driver.levelsLost, 0);
    EXPECT_GE(driver.purchases, levels) << "helpers were bought on the way";
    EXPECT_TRUE(errors.empty()) << errors.size()
                                << " error lines, the first: " << (errors.empty() ? "" : errors[0]);

    ASSERT_FALSE(rssAtLevel.empty());
    const long first = rssAtLevel.front();
    long highest = first;
    for (long r : rssAtLevel) highest = std::max(highest, r);
    // Every level template has been built twice by the end of the sixth level.
    const std::size_t cycle = std::min<std::size_t>(6, rssAtLevel.size()) - 1;
    const long afterCycle = rssAtLevel[cycle];
    long highestAfterCycle = afterCycle;
    for (std::size_t i = cycle; i < rssAtLevel.size(); ++i) {
        highestAfterCycle = std::max(highestAfterCycle, rssAtLevel[i]);
    }
    for (size_t i = 0; i < rssAtLevel.size(); i += (i < 5 ? 1 : 10)) {
        std::printf("soak: after level %zu: %ld kB resident, %zu pooled\n", i + 1, rssAtLevel[i],
                    poolAtLevel[i]);
    }
    std::printf(
        "soak: %d levels won, %d purchases; resident memory after level 1 %ld kB, highest "
        "after it %ld kB (%+.2f %%), last %ld kB; pooled objects at most %zu\n",
        driver.levelsWon, driver.purchases, first, highest,
        100.0 * static_cast<double>(highest - first) / static_cast<double>(first),
        rssAtLevel.back(), poolMax);
    std::printf("soak: after level %zu %ld kB, highest after it %ld kB (%+.2f %%)\n", cycle + 1,
                afterCycle, highestAfterCycle,
                100.0 * static_cast<double>(highestAfterCycle - afterCycle) /
                    static_cast<double>(afterCycle));
    if (kResidentMemoryMeans) {
        EXPECT_LE(highestAfterCycle, afterCycle + afterCycle / 50)
            << "resident memory grew more than 2 % after the second cycle of levels";
    }
    for (size_t p : poolAtLevel)
        EXPECT_LE(p, poolAtLevel.front() * 2 + 64) << "the pool keeps growing";
}
