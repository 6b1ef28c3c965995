// The player bot through the headless runner, as `lastwall --headless --autoplay` runs it: from
// an empty save, with no coins granted and nothing set but through the input service, it
// follows the tutorial and wins the first level by the strike. Its recording, played back into a
// fresh save, gives the same event log byte for byte and the same state hash.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

namespace {

struct BotE2E : e2e::Fixture {};

// Under the sanitizers a second whole level costs minutes of CI: there the replay is left to
// the default build's run of this test and to scripts/replay-across-builds.sh, which replays a
// recorded bot run with both builds and compares them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReplayInThisBuild = false;
#else
constexpr bool kReplayInThisBuild = true;
#endif

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST_F(BotE2E, TheBotWinsTheFirstLevelFromAnEmptySaveAndItsRecordingReplaysExactly) {
    const auto wallStart = std::chrono::steady_clock::now();
    std::filesystem::create_directories(dir / "bot");
    std::filesystem::create_directories(dir / "replay");

    app::RunOptions o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 1;
    o.dataDir = (dir / "bot").string();
    o.events = true;
    o.stateHash = true;
    o.recordPath = (dir / "run.json").string();
    o.reportPath = (dir / "report.json").string();
    int64_t frames = 0;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        ++frames;
        return true;
    };
    std::ostringstream botOut, botErr;
    ASSERT_EQ(app::RunHeadless(o, hooks, botOut, botErr), 0) << botErr.str();
    EXPECT_NE(botErr.str().find("autoplay won 1 of 1 levels"), std::string::npos) << botErr.str();
    EXPECT_TRUE(KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished, false));
    const std::string report = ReadAll(dir / "report.json");
    EXPECT_NE(report.find("\"level\": 1, \"won\": true"), std::string::npos) << report;
    // Won by the strike, paid for with coins the waves brought.
    EXPECT_NE(report.find("\"strike\": "), std::string::npos) << report;
    EXPECT_NE(botOut.str().find(R"("event":"OnLevelComplete")"), std::string::npos);

    if (!kReplayInThisBuild) {
        std::printf(
            "[ bot ] level 1 won in %lld frames; the replay is compared in the default build\n",
            static_cast<long long>(frames));
        return;
    }
    // The replay: the recording into a fresh save, for as many frames as the bot played.
    engine::Prefs::UseMemoryBackend();
    app::RunOptions r;
    r.headless = true;
    r.frames = frames;
    r.dataDir = (dir / "replay").string();
    r.events = true;
    r.stateHash = true;
    r.scriptPath = o.recordPath;
    std::ostringstream replayOut, replayErr;
    ASSERT_EQ(app::RunHeadless(r, app::GameHooks(), replayOut, replayErr), 0) << replayErr.str();
    const std::string a = botOut.str(), b = replayOut.str();
    ASSERT_NE(a.find("\"stateHash\""), std::string::npos);
    if (a != b) {
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        const std::size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
        FAIL() << "the replay's event log parts from the bot's at byte " << at
               << ":\n  bot:    " << a.substr(from, a.find('\n', at) - from)
               << "\n  replay: " << b.substr(from, b.find('\n', at) - from);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf(
        "[ bot ] level 1 won in %lld frames (%.0f s of game); bot run and replay took %.1f s\n",
        static_cast<long long>(frames), static_cast<double>(frames) / 60.0, wall);
}
