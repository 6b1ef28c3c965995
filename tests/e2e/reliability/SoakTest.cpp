// Many levels of play in one run (PlayDriver): memory stays flat, the object pool stays bounded,
// and no error-level line is logged but the one the game logs by design ("Spawn points
// overflow!!" for a zombie without a free spawn point; a war drone's sale, "Ödendi", is
// information and must not show up here).
// LASTWALL_SOAK_LEVELS sets the number of levels (12 here in CI, so that the first two
// templates of the repeating tail are each played twice, 6 in the sanitizer build; `./run.sh soak`
// plays 50 and prints the figures).
//
// Three measures of memory. Resident memory is sampled at the end of every won level and may not
// rise more than 2 % above its value after the first. Resident memory also moves with the size of
// the level being played (the templates differ by more than a megabyte) and with the allocator's
// reuse of freed pages, so a slow leak could hide under it; the heap in use (the allocator's
// own count) is therefore also sampled on the main menu of every level, before play, where the
// world holds exactly the freshly built scene: each level template's later visits must come
// back to the heap of its first visit, within what the bounded buffers (the latest analytics
// events and haptic patterns kept in memory, the pools) may still take on. And on every menu
// the scenes that stay loaded must hold the same objects at their root as on the first: what a
// level leaves there (the bought helpers once were) lives for the rest of the run.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "game/session/LevelManager.h"
#include "toolkit/pool/ObjectPooler.h"

namespace fs = std::filesystem;

namespace {

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long HeapInUseKb() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// Under the address sanitizer freed memory is held back on purpose (its quarantine) and the
// heap is its own: neither figure says anything about the game there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryFiguresMean = false;
constexpr int kLevels = 6;  // what is left to check there (errors, the loaded scenes) needs fewer
#else
constexpr bool kMemoryFiguresMean = true;
constexpr int kLevels = 12;
#endif

// What a template's heap on the menu may still gain after its first visit: the bounded buffers
// filling (at most 64 analytics events and 512 haptic records kept) and a few more pooled
// objects. One level's helpers left behind (the fault this guards against) cost more than this
// within a few levels.
constexpr long kHeapSlackKb = 160;

bool NamedByDesign(const std::string& text) {
    return text == "Spawn points overflow!!";
}

struct MenuSample {
    int level;  // 1 = the first level played
    int templateIndex;
    long heapKb;
    int strayRoots;  // objects at the root of a scene other than the game scene
};

// The objects at the root of every loaded scene but `game`: the scenes that stay loaded hold a
// fixed set of them (managers, the pool, the interface); anything a level leaves there adds
// to it.
int StrayRoots(const engine::World& world, const engine::Scene* game,
               std::vector<std::string>& names) {
    int count = 0;
    names.clear();
    for (const auto& scene : world.scenes()) {
        if (scene.get() == game) continue;
        for (const auto& o : scene->objects()) {
            if (!engine::IsAlive(o.get()) || o->transform()->parent()) continue;
            ++count;
            names.push_back(scene->name() + "/" + o->name());
        }
    }
    return count;
}

}  // namespace

TEST(Soak, LevelAfterLevelMemoryAndPoolsStayFlatAndNoErrorsAreLogged) {
    const int levels = ReliabilityEnvInt("LASTWALL_SOAK_LEVELS", kLevels);
    PlayDriver driver;
    std::vector<long> rssAtLevel;     // after each won level
    std::vector<long> heapAtLevel;    // then
    std::vector<size_t> poolAtLevel;  // pooled objects then
    std::vector<MenuSample> menus;    // on the main menu of each level
    size_t poolMax = 0;
    int lastWon = 0;
    bool onMenu = false;
    std::vector<std::string> firstRoots, lastRoots;  // their names on the first and last menus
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
        const bool menu = GameManager::CurrentState() == GameStates::MainMenu;
        if (menu && !onMenu && LevelManager::HasInstance() && GameManager::HasInstance()) {
            std::vector<std::string>& names = menus.empty() ? firstRoots : lastRoots;
            const int roots =
                StrayRoots(world, GameManager::Instance()->gameObject()->scene(), names);
            menus.push_back({driver.levelsWon + 1, LevelManager::Instance()->LevelIndex(),
                             HeapInUseKb(), roots});
        }
        onMenu = menu;
        if (driver.levelsWon != lastWon) {
            lastWon = driver.levelsWon;
            rssAtLevel.push_back(ResidentKb());
            heapAtLevel.push_back(HeapInUseKb());
            poolAtLevel.push_back(
                ObjectPooler::HasInstance() ? ObjectPooler::Instance()->PooledCount() : 0);
        }
        return driver.levelsWon < levels && driver.levelsLost == 0;
    };
    std::string err;
    // A level takes well under a minute of game time.
    ASSERT_EQ(PlayInFreshDataFolder("soak", 150.0 * levels, hooks, err), 0) << err;
    engine::RemoveLogSink(sink);

    EXPECT_EQ(driver.levelsWon, levels) << "lost " << driver.levelsLost;
    EXPECT_EQ(driver.levelsLost, 0);
    EXPECT_GE(driver.purchases, levels) << "helpers were bought on the way";
    EXPECT_TRUE(errors.empty()) << errors.size()
                                << " error lines, the first: " << (errors.empty() ? "" : errors[0]);

    ASSERT_FALSE(rssAtLevel.empty());
    const long first = rssAtLevel.front();
    long highest = first;
    size_t highestAt = 0;
    for (size_t i = 0; i < rssAtLevel.size(); ++i) {
        if (rssAtLevel[i] > highest) {
            highest = rssAtLevel[i];
            highestAt = i;
        }
    }
    for (size_t i = 0; i < rssAtLevel.size(); i += (i < 9 ? 1 : 10)) {
        std::printf("soak: after level %zu: %ld kB resident, %ld kB heap in use, %zu pooled\n",
                    i + 1, rssAtLevel[i], heapAtLevel[i], poolAtLevel[i]);
    }
    std::printf(
        "soak: %d levels won, %d purchases; resident memory after level 1 %ld kB, highest "
        "after it %ld kB (after level %zu, %+.2f %%), last %ld kB; pooled objects at most %zu\n",
        driver.levelsWon, driver.purchases, first, highest, highestAt + 1,
        100.0 * static_cast<double>(highest - first) / static_cast<double>(first),
        rssAtLevel.back(), poolMax);

    // The scenes that stay loaded hold on the last menu what they held on the first.
    ASSERT_FALSE(menus.empty());
    const auto changed = std::find_if(menus.begin(), menus.end(), [&](const MenuSample& m) {
        return m.strayRoots != menus.front().strayRoots;
    });
    EXPECT_TRUE(changed == menus.end())
        << "objects are left at the root of the scenes that stay loaded: "
        << menus.front().strayRoots << " on the first menu, " << changed->strayRoots << " on level "
        << changed->level << "'s, " << menus.back().strayRoots << " on the last";
    if (menus.back().strayRoots != menus.front().strayRoots) {
        std::vector<std::string> added;
        std::sort(firstRoots.begin(), firstRoots.end());
        std::sort(lastRoots.begin(), lastRoots.end());
        std::set_difference(lastRoots.begin(), lastRoots.end(), firstRoots.begin(),
                            firstRoots.end(), std::back_inserter(added));
        for (size_t i = 0; i < added.size() && i < 5; ++i)
            std::printf("soak: left behind: %s\n", added[i].c_str());
    }

    // Each template's heap on the menu: its first visit against its later ones.
    std::map<int, std::vector<MenuSample>> byTemplate;
    for (const MenuSample& m : menus) byTemplate[m.templateIndex].push_back(m);
    long worstGain = 0;
    std::string worst = "no template was visited twice";
    for (const auto& [index, visits] : byTemplate) {
        for (size_t v = 1; v < visits.size(); ++v) {
            const long gain = visits[v].heapKb - visits.front().heapKb;
            if (gain >= worstGain) {
                worstGain = gain;
                worst = "template " + std::to_string(index) + ": " +
                        std::to_string(visits.front().heapKb) + " kB on level " +
                        std::to_string(visits.front().level) + "'s menu, " +
                        std::to_string(visits[v].heapKb) + " kB on level " +
                        std::to_string(visits[v].level) + "'s";
            }
        }
    }
    std::printf(
        "soak: heap in use on the menu, the largest gain of a level template over its "
        "first visit: %+ld kB (%s)\n",
        worstGain, worst.c_str());

    if (kMemoryFiguresMean) {
        EXPECT_LE(highest, first + first / 50)
            << "resident memory rose more than 2 % above its value after the first level";
        EXPECT_LE(worstGain, kHeapSlackKb)
            << "the heap grows from visit to visit of the same level: " << worst;
    }
    for (size_t p : poolAtLevel)
        EXPECT_LE(p, poolAtLevel.front() * 2 + 64) << "the pool keeps growing";
}
