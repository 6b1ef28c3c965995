/*
 * Follows analytics events from the service handlers into the shared AnalyticsSink, which keeps
 * recent ones in memory and appends each to a JSON Lines file, and back through ReadFile. Handlers
 * and sink are services of a World, so two worlds over the same data directory act as two sessions
 * writing one file. The fixture moves the data directory to a temporary folder first, and the
 * tests ask for the services only after that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/analytics/AnalyticsSink.h"
#include "engine/analytics/AppMetricaHandler.h"
#include "engine/analytics/FacebookHandler.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Paths::DataDir();
        // The folder carries the running test's name, so tests run side by side do not share a
        // file. Clearing it first removes what a broken-off run may have left, which would
        // otherwise be read back as extra events.
        dir = fs::temp_directory_path() /
              ("lastwall-analytics-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        ASSERT_TRUE(Paths::SetDataDir(dir));
    }
    void TearDown() override {
        // The old directory is put back before the folder is deleted, so Paths does not go on
        // pointing at a folder that is gone.
        Paths::SetDataDir(previous);
        fs::remove_all(dir);
    }
    fs::path previous, dir;
    World world;
};

}  // namespace

TEST_F(Analytics, EventsAreWrittenAsJsonLinesAndReadBack) {
    auto& metrica = world.Service<AppMetricaHandler>();
    auto& facebook = world.Service<FacebookHandler>();
    auto& sink = world.Service<AnalyticsSink>();

    AnalyticsParams start = AnalyticsParams::object();
    start["level_number"] = 1;
    start["level_name"] = "01_tutorial";
    start["level_random"] = false;
    start["game_mode"] = "regular";
    metrica.ReportEvent("level_start", start);
    metrica.SendEventsBuffer();
    // 30 frames of 1/60 s put 0.5 s between the two events, the gap checked in their times below.
    world.StepFrames(30);
    bool initialised = false;
    // The callback has run by the time Init returns, as no frame is stepped before the check.
    // ActivateApp sits inside it because an activation before Init is dropped.
    facebook.Init([&] {
        initialised = true;
        facebook.ActivateApp();
    });
    EXPECT_TRUE(initialised);

    ASSERT_EQ(sink.events().size(), 2u);
    auto path = sink.filePath();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->filename(), "analytics.jsonl");
    EXPECT_EQ(path->parent_path(), Paths::DataDir());

    std::vector<AnalyticsEvent> back = AnalyticsSink::ReadFile(*path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].service, "appmetrica");
    EXPECT_EQ(back[0].name, "level_start");
    EXPECT_EQ(back[0].params, start);
    // The parameters keep the order they were given in.
    std::vector<std::string> keys;
    // The four names are not in alphabetical order, so a JSON object that sorts its keys would put
    // game_mode first and fail.
    for (auto it = back[0].params.begin(); it != back[0].params.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"level_number", "level_name", "level_random",
                                              "game_mode"}));
    EXPECT_EQ(back[1].service, "facebook");
    EXPECT_EQ(back[1].name, FacebookHandler::kActivateAppEvent);
    EXPECT_NEAR(back[1].time - back[0].time, 0.5, 1e-3);

    // One object a line, with the fields by name.
    std::ifstream in(*path);
    std::string first;
    std::getline(in, first);
    // The first line is parsed alone; parse throws if the object runs over several lines.
    auto line = nlohmann::json::parse(first);
    EXPECT_TRUE(line.contains("event"));
    EXPECT_TRUE(line.contains("params"));
    EXPECT_TRUE(line.contains("time"));
}

TEST_F(Analytics, AppendsAcrossSessionsAndSkipsDamagedLines) {
    {
        // The first world ends with its block, as a closed session would, and the next one has to
        // append to its file and not start it anew.
        World first;
        first.Service<AppMetricaHandler>().ReportEvent("level_start", {{"level_number", 1}});
    }
    auto& sink = world.Service<AnalyticsSink>();
    world.Service<AppMetricaHandler>().ReportEvent("level_finish", {{"result", "win"}});
    {
        // One line is not JSON and the other is valid JSON but no object. Each costs one logged
        // error, and the events before and after them are still read: three in all. The block
        // closes the stream, so the damage is on disk before the next event.
        std::ofstream damage(*sink.filePath(), std::ios::app);
        damage << "{not json\n[1,2]\n";
    }
    world.Service<AppMetricaHandler>().ReportEvent("level_start", {{"level_number", 2}});
    LogCapture log;
    auto back = AnalyticsSink::ReadFile(*sink.filePath());
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].params["result"], "win");
    EXPECT_EQ(back[2].params["level_number"], 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(Analytics, SecretsNeverReachTheFileAndBadInputIsRefused) {
    auto& sink = world.Service<AnalyticsSink>();
    LogCapture log;
    // The two sensitive names differ in style and case, and both values are replaced before
    // anything is written.
    sink.Record("appmetrica", "session", {{"api_key", "abc123"}, {"userToken", "t0k"}, {"n", 3}});
    sink.Record("appmetrica", "", {{"n", 1}});
    sink.Record("appmetrica", "odd", nlohmann::ordered_json::array({1, 2}));
    // A name that climbs out of the folder and an absolute one are both refused, and the old name
    // stays in use.
    EXPECT_FALSE(sink.SetFileName("../outside.jsonl"));
    EXPECT_FALSE(sink.SetFileName("/tmp/abs.jsonl"));
    EXPECT_EQ(sink.fileName(), "analytics.jsonl");
    world.Service<FacebookHandler>().ActivateApp();  // before Init: dropped

    // The event without a name is dropped; the one whose parameters are an array is kept with an
    // empty object instead.
    ASSERT_EQ(sink.events().size(), 2u);
    EXPECT_EQ(sink.events()[1].params, AnalyticsParams::object());
    std::ifstream in(*sink.filePath());
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("abc123"), std::string::npos);
    EXPECT_EQ(all.find("t0k"), std::string::npos);
    EXPECT_NE(all.find("[redacted]"), std::string::npos);
    // The four errors are the empty name, the array and the two file names. The warning comes from
    // the early ActivateApp.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(Analytics, ALongSessionKeepsOnlyTheLatestEventsInMemoryAndAllInTheFile) {
    auto& sink = world.Service<AnalyticsSink>();
    // The odd 3 keeps the run from ending on a multiple of the limit. If kEventsKept were 100,
    // events 0 to 502 would be recorded and the list would hold between 100 and 199 of them,
    // ending with 502.
    const int recorded = static_cast<int>(5 * AnalyticsSink::kEventsKept) + 3;
    for (int i = 0; i < recorded; ++i) sink.Record("appmetrica", "level_start", {{"n", i}});
    const auto& kept = sink.events();
    EXPECT_GE(kept.size(), AnalyticsSink::kEventsKept);
    EXPECT_LT(kept.size(), 2 * AnalyticsSink::kEventsKept);
    // The latest, oldest first, with none missing among them.
    EXPECT_EQ(kept.back().params["n"], recorded - 1);
    // Each number is one above its neighbour's, so old events leave from the front only and none
    // is lost in between.
    for (std::size_t i = 1; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].params["n"].get<int>(), kept[i - 1].params["n"].get<int>() + 1);
    EXPECT_EQ(AnalyticsSink::ReadFile(*sink.filePath()).size(), static_cast<std::size_t>(recorded));
}
