// The real game, headless and scripted, allocates nothing on the heap in its steady frames:
// each run below plays through states of the game, and in a window of frames inside each
// state (after the state has settled) every allocation fails the test with its call stack.
//
// A window counts everything between one frame's end and the next: the script player's step
// and the whole world frame. Set LASTWALL_ALLOC_TRACE=1 to print each frame's count of a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "e2e/E2EFixture.h"
#include "engine/core/Time.h"
#include "game/session/GameManager.h"
#include "tutorial/TutorialManager.h"

namespace {

// A stretch of a run, in seconds of run time, that must not allocate, and what the game must
// be doing in all of it.
struct Window {
    const char* name;
    double from, to;
    GameStates state;
    int minZombies = 0;     // at least this many alive through the window
    bool tutorial = false;  // the tutorial is running through the window
};

struct WindowResult {
    int frames = 0;
    int framesAllocating = 0;
    uint64_t allocations = 0;
    bool stateHeld = true;
    std::string firstWrongState;
    std::string report;
};

struct FrameAllocations : e2e::Fixture {
    // Plays the run and checks each window.
    void Play(const app::RunOptions& options, const std::vector<Window>& windows) {
        const bool trace = std::getenv("LASTWALL_ALLOC_TRACE") != nullptr;
        std::vector<WindowResult> results(windows.size());
        int open = -1;  // the window the frame that just ran belongs to
        uint64_t mark = 0;
        app::RunnerHooks hooks = app::GameHooks();
        hooks.afterFrame = [&](engine::World&) {
            alloc_test::Disarm();
            const uint64_t frameAllocs = alloc_test::Count() - mark;
            const double t = static_cast<double>(engine::Time::frameCount()) / 60.0;
            if (trace) {
                std::printf("frame %lld (%.2f s) %s, %d zombies: %llu allocations\n",
                            static_cast<long long>(engine::Time::frameCount()), t,
                            ToString(GameManager::CurrentState()), e2e::AliveZombies(),
                            static_cast<unsigned long long>(frameAllocs));
            }
            if (open >= 0) {
                const Window& w = windows[static_cast<std::size_t>(open)];
                WindowResult& r = results[static_cast<std::size_t>(open)];
                ++r.frames;
                r.allocations += frameAllocs;
                r.framesAllocating += frameAllocs ? 1 : 0;
                const bool tutorialOn = !TutorialManager::IsTutorialFinished();
                const bool held = GameManager::CurrentState() == w.state &&
                                  e2e::AliveZombies() >= w.minZombies &&
                                  (!w.tutorial || tutorialOn);
                if (!held && r.stateHeld) {
                    r.stateHeld = false;
                    std::ostringstream s;
                    s << "at " << t << " s: state " << ToString(GameManager::CurrentState()) << ", "
                      << e2e::AliveZombies() << " zombies alive, tutorial "
                      << (tutorialOn ? "on" : "off");
                    r.firstWrongState = s.str();
                }
                if (t >= w.to) {
                    if (r.allocations) r.report = alloc_test::Report();
                    alloc_test::Reset();
                    open = -1;
                }
            }
            // The next frame runs from t to t + 1/60.
            if (open < 0) {
                for (std::size_t i = 0; i < windows.size(); ++i) {
                    if (t >= windows[i].from && t < windows[i].to) {
                        open = static_cast<int>(i);
                        alloc_test::Reset();
                        break;
                    }
                }
            }
            mark = alloc_test::Count();
            if (open >= 0 || trace) alloc_test::Arm();
            return true;
        };
        std::ostringstream out, err;
        const int code = app::RunHeadless(options, hooks, out, err);
        alloc_test::Disarm();
        ASSERT_EQ(code, 0) << err.str();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const Window& w = windows[i];
            const WindowResult& r = results[i];
            SCOPED_TRACE(w.name);
            EXPECT_GT(r.frames, 0) << "the run never reached the window";
            EXPECT_TRUE(r.stateHeld)
                << "the game was not in the expected state: " << r.firstWrongState;
            EXPECT_EQ(r.allocations, 0u)
                << w.name << ": " << r.allocations << " allocations in " << r.framesAllocating
                << " of " << r.frames << " frames, by call stack:\n"
                << r.report;
        }
    }
};

}  // namespace

// Start-up's logo (the video, then the still logo) and the menu, once the bases' helpers
// have set out their pay areas (half a second after the menu is up).
TEST_F(FrameAllocations, LogoAndMenu) {
    Play(Options(6.0), {{"logo video", 0.2, 2.0, GameStates::LoadingLevel},
                        {"logo still", 2.2, 3.4, GameStates::LoadingLevel},
                        {"menu", 4.4, 6.0, GameStates::MainMenu}});
}

// The first level in play, then a battle against the first two waves at a wall upgraded to
// its last level, so that the crowd beats on it for long: the pools of hit effects fill in the
// first ten seconds of blows (they live five seconds each; that is their warm-up), and the
// window is the crowd's steady beating after that. Then the level's end.
TEST_F(FrameAllocations, PlayBattleAndLevelComplete) {
    app::RunOptions o = OptionsPastTutorial(48.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                      {"at": 9.0, "tap": "WaveButton"},
                                                      {"at": 40.0, "key": "L"}])");
    o.prefs.push_back({"WallHealthLevel", "30"});
    o.dev = true;  // the L key
    Play(o, {{"play", 6.5, 9.0, GameStates::Gameplay},
             {"battle", 30.0, 40.0, GameStates::Gameplay, 8},
             {"level complete", 43.0, 48.0, GameStates::LevelCompleted}});
}

// The session lost: the game-over screen waits for a tap.
TEST_F(FrameAllocations, GameOver) {
    app::RunOptions o = OptionsPastTutorial(12.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                      {"at": 6.0, "key": "O"}])");
    o.dev = true;  // the O key
    Play(o, {{"game over", 8.0, 12.0, GameStates::GameOver}});
}

// A new player's first level: the tutorial's first step, the player standing still.
TEST_F(FrameAllocations, Tutorial) {
    Play(Options(10.0, e2e::kTapStart), {{"tutorial", 6.5, 10.0, GameStates::Gameplay, 0, true}});
}

// The counter itself: what is allocated while armed is counted and named by its call site;
// nothing is counted while disarmed.
TEST(AllocationCounter, CountsAndNamesTheCallSiteOnlyWhileArmed) {
    alloc_test::Reset();
    auto* before = new std::vector<int>(3);
    {
        alloc_test::ArmedScope armed;
        std::vector<int> made(1000);
        made[0] = 1;
        EXPECT_EQ(alloc_test::Count(), 1u);
    }
    auto* after = new std::vector<int>(3);
    EXPECT_EQ(alloc_test::Count(), 1u);
    const std::string report = alloc_test::Report();
    EXPECT_NE(report.find("1 allocation(s), first of 4000 bytes"), std::string::npos) << report;
    EXPECT_NE(report.find("CountsAndNamesTheCallSiteOnlyWhileArmed"), std::string::npos) << report;
    delete before;
    delete after;
    alloc_test::Reset();
}
