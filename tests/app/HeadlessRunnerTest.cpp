/*
 * Starts whole headless runs through app::RunHeadless and judges them by exit code, by the text on
 * the two streams and by what they leave on disk. The fixture gives a test its own data folder;
 * RunOptions says what to run, and RunnerHooks lets the test watch frames, notice the boot or
 * stand in for the input. Good runs return 0, a bad script, pref or WAV path returns 2, and an
 * unwritable recording or report returns 1. Prefs are process-wide, so a test can read what the
 * run stored after it has returned. PrefKindForKey, which gives a pref argument its type, is
 * checked alone, without a run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/PrefArgs.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "toolkit/save/KorvelPrefs.h"

namespace fs = std::filesystem;

namespace {
struct RunnerFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The test's name in the path keeps tests apart, so two running side by side do not delete
        // each other's files.
        dir = fs::temp_directory_path() /
              ("lastwall-runner-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and test name give the same folder again, so leftovers of an interrupted
        // run have to go first. A folder that does not exist is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Has to come before the folder is deleted: a run leaves the prefs working on
        // prefs.sqlite3 inside it.
        engine::Prefs::UseMemoryBackend();
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and the runner can read all of it.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};
}  // namespace

TEST_F(RunnerFixture, RunsTheAskedFramesAndStoresPrefsInTheDataFolder) {
    app::RunOptions o;
    o.headless = true;
    o.frames = 30;
    o.dataDir = dir.string();
    o.prefs = {{"CurrentLevel", "3"},
               {"IsSoundOn", "false"},
               {"BestScoreKey", "12.5"},
               {"CoinAmount", "400"}};
    int64_t seen = 0;
    app::RunnerHooks hooks;
    // Returning true lets the run go on. The last value seen is 30, so the frame count already
    // includes the frame that has just ended.
    hooks.afterFrame = [&](engine::World&) {
        seen = engine::Time::frameCount();
        return true;
    };
    std::ostringstream out, err;
    EXPECT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    EXPECT_EQ(seen, 30);
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite3"));
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevel"), 3);
    // The fallback is the opposite of the stored value, so a key that was never written would fail
    // here too.
    EXPECT_FALSE(KorvelPrefs::GetBool("IsSoundOn", true));
    EXPECT_DOUBLE_EQ(KorvelPrefs::GetDouble("BestScoreKey"), 12.5);
    EXPECT_DOUBLE_EQ(KorvelPrefs::GetDouble("CoinAmount"), 400.0)
        << "the coin balance is read as decimal text";
}

// --wav: the run's sound mixed off-line into a WAV file, a frame's worth of samples a frame;
// a file that cannot be written is an error after the run.
TEST_F(RunnerFixture, WavWritesTheRunsSoundAndAnUnwritablePathIsAnError) {
    app::RunOptions o;
    o.headless = true;
    o.frames = 60;
    o.dataDir = dir.string();
    o.wavPath = (dir / "run.wav").string();
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, {}, out, err), 0) << err.str();
    // A 44-byte WAV header, then 60 frames of 735 samples at 2 bytes each: 44 + 88200 = 88244
    // bytes.
    EXPECT_EQ(fs::file_size(dir / "run.wav"), 44u + 2u * 60u * 735u);
    o.wavPath = (dir / "no-such-folder" / "run.wav").string();
    EXPECT_EQ(app::RunHeadless(o, {}, out, err), 2);
    EXPECT_NE(err.str().find("no-such-folder"), std::string::npos) << err.str();
}

TEST_F(RunnerFixture, BadScriptsAndPrefsExitWithTwoBeforeTheGameStarts) {
    struct Case {
        std::string script;  // file content; empty = no script
        std::vector<std::pair<std::string, std::string>> prefs;
        const char* needle;
    };
    // The first two cases fail while the script is parsed, the last two while a pref's text is
    // turned into the type its key calls for.
    const Case cases[] = {
        {"[{\"at\": \"soon\", \"tap\": \"X\"}]", {}, "\"at\" must be a number"},
        {"not json", {}, "not valid JSON"},
        {"", {{"CurrentLevel", "two"}}, "expects a whole number"},
        {"", {{"IsHapticOn", "maybe"}}, "true/false"},
    };
    for (const Case& c : cases) {
        app::RunOptions o;
        o.headless = true;
        o.frames = 5;
        o.dataDir = dir.string();
        o.prefs = c.prefs;
        if (!c.script.empty()) o.scriptPath = Write("s.json", c.script);
        bool booted = false;
        app::RunnerHooks hooks;
        // Runs only if the runner gets as far as booting a game, so the flag staying false proves
        // the input was refused earlier.
        hooks.boot = [&](engine::World&) { booted = true; };
        std::ostringstream out, err;
        EXPECT_EQ(app::RunHeadless(o, hooks, out, err), 2);
        EXPECT_NE(err.str().find(c.needle), std::string::npos) << err.str();
        EXPECT_FALSE(booted);
    }
    // Headless mode and the data folder are left at their defaults: the unreadable script alone
    // ends the run with 2.
    app::RunOptions missing;
    missing.scriptPath = (dir / "nope.json").string();
    std::ostringstream out, err;
    EXPECT_EQ(app::RunHeadless(missing, {}, out, err), 2);
    EXPECT_NE(err.str().find("cannot read the script file"), std::string::npos);
}

TEST_F(RunnerFixture, ScriptStepsArriveOnTimeAndEventsAreJsonLines) {
    app::RunOptions o;
    o.headless = true;
    o.seconds = 1.0;
    o.dataDir = dir.string();
    o.events = true;
    // The steps are written out of time order on purpose; the touch at 0.25 s must still arrive
    // before the tap at 0.5 s.
    o.scriptPath = Write("s.json", R"([{"at": 0.5, "tap": "StartButton"},
                                       {"at": 0.25, "touch": "down", "x": 10, "y": 20}])");
    std::vector<std::pair<int64_t, std::string>> got;
    app::RunnerHooks hooks;
    // Both callbacks append to one list, so it shows the order across taps and touches as well as
    // the frame of each.
    hooks.input = [&](engine::World&) {
        app::ScriptInput in;
        in.tap = [&](const std::string& name) {
            got.emplace_back(engine::Time::frameCount(), "tap " + name);
            return false;  // no such button: the runner logs it
        };
        in.touch = [&](app::ScriptAction, int, float x, float) {
            got.emplace_back(engine::Time::frameCount(),
                             "touch " + std::to_string(static_cast<int>(x)));
        };
        return in;
    };
    std::ostringstream out, err;
    // The tap finds no button, yet the run still returns 0: a failed tap is logged as an error
    // event and does not stop the run.
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0);
    ASSERT_EQ(got.size(), 2u);
    // At 60 frames a second, 0.25 s is 15 finished frames and 0.5 s is 30.
    EXPECT_EQ(got[0], (std::pair<int64_t, std::string>{15, "touch 10"}));  // before frame 16
    EXPECT_EQ(got[1], (std::pair<int64_t, std::string>{30, "tap StartButton"}));
    EXPECT_NE(
        out.str().find(
            R"("event":"log","level":"error","text":"script: no active button named \"StartButton\" to tap")"),
        std::string::npos)
        << out.str();
}

TEST(PrefArgs, KeysAreTypedAsTheGameReadsThem) {
    using app::PrefKind;
    // The key counts before the look of the value: "1" is an Int here but a Bool for the next key,
    // and a plain "5" becomes Float or Double further down. Letter case does not matter for
    // ISMUSICON, and " + 2" is part of the key's text, not a sum.
    EXPECT_EQ(app::PrefKindForKey("EnemyWaveIndex", "1"), PrefKind::Int);
    EXPECT_EQ(app::PrefKindForKey("IsBase1Destroyed", "1"), PrefKind::Bool);
    EXPECT_EQ(app::PrefKindForKey("ISMUSICON", "0"), PrefKind::Bool);
    EXPECT_EQ(app::PrefKindForKey("CarrierAreaPaidAmount + 2", "5"), PrefKind::Float);
    EXPECT_EQ(app::PrefKindForKey("BestScoreKey", "5"), PrefKind::Double);
    EXPECT_EQ(app::PrefKindForKey("CoinAmount", "5000"), PrefKind::Double);
    EXPECT_EQ(app::PrefKindForKey("CarrierAreaSpawnedAIAmount + 1", "2"), PrefKind::Int);
    // In these last three the kind agrees with the shape of the value: whole number, decimal,
    // other text.
    EXPECT_EQ(app::PrefKindForKey("SomeUpgradeId", "4"), PrefKind::Int);
    EXPECT_EQ(app::PrefKindForKey("SomeCurrency", "4.5"), PrefKind::Float);
    EXPECT_EQ(app::PrefKindForKey("Name", "Ada"), PrefKind::String);
}

TEST_F(RunnerFixture, ARecordingOrReportThatCannotBeWrittenIsSaidAndFailsTheRun) {
    const std::pair<std::string, std::string> cases[] = {{"record", "cannot write the recording"},
                                                         {"report", "cannot write the report"}};
    for (const auto& [which, message] : cases) {
        app::RunOptions o;
        o.headless = true;
        o.frames = 5;
        o.dataDir = dir.string();
        // The parent folder does not exist, so the file cannot be created.
        const std::string bad = (dir / "no-such-folder" / "out.json").string();
        if (which == "record") {
            o.recordPath = bad;
        } else {
            // The report is asked for together with autoplay, while the recording case runs
            // without it.
            o.autoplay = true;
            o.reportPath = bad;
        }
        std::ostringstream out, err;
        EXPECT_EQ(app::RunHeadless(o, app::RunnerHooks{}, out, err), 1) << which;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}
