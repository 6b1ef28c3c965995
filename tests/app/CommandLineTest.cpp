/*
 * Checks the two parsers behind a run: one for the command line, one for the JSON script of timed
 * touches, taps and keys. Both fill an output argument and return an error text, or nothing on
 * success. Accepted input is compared field by field, while refused input sits in tables that pair
 * it with a fragment of the expected message, so the wording around that fragment can change
 * without breaking a test.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::ParseCommandLine;
using app::ParseScript;
using app::RunOptions;
using app::ScriptAction;
using app::ScriptStep;

TEST(CommandLine, DefaultsAreAPhonePortraitScreen) {
    RunOptions o;
    EXPECT_FALSE(ParseCommandLine({"--headless"}, o));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
    // This tells the default size apart from one asked for with --screen, which the numbers alone
    // could not do if someone asked for 1080x1920.
    EXPECT_FALSE(o.screenGiven);
    EXPECT_FLOAT_EQ(o.dpi, 420.f);
}

TEST(CommandLine, ReadsEveryOption) {
    RunOptions o;
    auto err = ParseCommandLine(
        {"--headless",     "--seconds", "2.5",      "--seed",     "77",     "--screen",
         "720x1280",       "--dpi",     "320",      "--data-dir", "/tmp/x", "--pref",
         "CurrentLevel=3", "--pref",    "Name=a=b", "--script",   "s.json", "--events",
         "--wav",          "run.wav"},
        o);
    // A failed parse ends the test here and prints the message; the checks below would only report
    // fields that were never filled in.
    ASSERT_FALSE(err) << *err;
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 77u);
    EXPECT_EQ(o.screenWidth, 720);
    EXPECT_EQ(o.screenHeight, 1280);
    EXPECT_TRUE(o.screenGiven);  // the window opens in that shape
    EXPECT_EQ(o.dataDir, "/tmp/x");
    ASSERT_EQ(o.prefs.size(), 2u);
    // The key ends at the first equals sign and the rest belongs to the value, so Name=a=b gives
    // Name and a=b. Repeated --pref options add up in the order given, which makes this entry 1.
    EXPECT_EQ(o.prefs[1].first, "Name");
    EXPECT_EQ(o.prefs[1].second, "a=b");
    EXPECT_EQ(o.scriptPath, "s.json");
    EXPECT_TRUE(o.events);
    EXPECT_EQ(o.wavPath, "run.wav");
}

TEST(CommandLine, ReadsTheBotAndRecordOptions) {
    RunOptions o;
    // --autoplay has to stay in this list, since --levels and --report are refused without it.
    auto err = ParseCommandLine(
        {"--headless", "--autoplay", "--levels", "3", "--bot-aim-error", "5", "--bot-reaction",
         "0.3", "--report", "r.md", "--record", "run.json", "--state-hash"},
        o);
    ASSERT_FALSE(err) << *err;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.levels, 3);
    EXPECT_FLOAT_EQ(o.botAimErrorDegrees, 5.f);
    EXPECT_FLOAT_EQ(o.botReactionSeconds, 0.3f);
    EXPECT_EQ(o.reportPath, "r.md");
    EXPECT_EQ(o.recordPath, "run.json");
    EXPECT_TRUE(o.stateHash);
}

TEST(CommandLine, BadArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* needle;
    };
    // The rows cover a missing value, a malformed or out-of-range one (1.5 frames, 0 levels, -1
    // seconds), an unknown option and options that exclude or need each other. The rows with a bad
    // bot value carry --autoplay so that its absence cannot be the complaint. A new rule for
    // combining options may need the same care in older rows.
    const Case cases[] = {
        {{"--seconds"}, "needs a value"},
        {{"--seconds", "abc"}, "--seconds expects"},
        {{"--seconds", "-1"}, "--seconds expects"},
        {{"--frames", "1.5"}, "--frames expects"},
        {{"--screen", "1080"}, "--screen expects"},
        {{"--screen", "0x0"}, "--screen expects"},
        {{"--dpi", "nan"}, "--dpi expects"},
        {{"--pref", "=3"}, "--pref expects"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--seconds", "1", "--frames", "2"}, "not both"},
        {{"--autoplay", "--levels", "0"}, "--levels expects"},
        {{"--autoplay", "--bot-aim-error", "-2"}, "--bot-aim-error expects"},
        {{"--autoplay", "--bot-reaction", "x"}, "--bot-reaction expects"},
        {{"--levels", "2"}, "go with --autoplay"},
        {{"--report", "r.json"}, "go with --autoplay"},
        {{"--autoplay", "--script", "s.json"}, "not both"},
        {{"--record"}, "needs a value"},
        {{"--wav"}, "needs a value"},
        {{"--wav", "run.wav"}, "--wav records a --headless run"},
    };
    for (const Case& c : cases) {
        // Fresh options for each row keep an --autoplay or --seconds from an earlier one out of
        // the checks on combinations.
        RunOptions o;
        auto err = ParseCommandLine(c.args, o);
        // The next line dereferences the error, so a row that is wrongly accepted has to end the
        // test. A wrong message only fails its own row and the rest still run.
        ASSERT_TRUE(err) << c.args[0];
        EXPECT_NE(err->find(c.needle), std::string::npos) << *err;
    }
}

TEST(CommandLine, LangIsChineseOrEnglishAndNothingElse) {
    for (const char* lang : {"zh", "en"}) {
        RunOptions o;
        auto err = ParseCommandLine({"--headless", "--lang", lang}, o);
        ASSERT_FALSE(err) << *err;
        EXPECT_EQ(o.language, lang);
    }
    RunOptions o;
    ASSERT_FALSE(ParseCommandLine({"--headless"}, o));
    EXPECT_EQ(o.language, "") << "no --lang: the saved choice decides";
    // The match is exact: neither upper case nor a region suffix is accepted, and the message
    // quotes the value as it was typed.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--lang", "fr"}, {"--lang", "EN"}, {"--lang", ""}, {"--lang", "zh-CN"}}) {
        auto err = ParseCommandLine(args, o);
        ASSERT_TRUE(err) << args[1];
        EXPECT_NE(err->find("--lang expects zh (Chinese) or en (English), got '" + args[1] + "'"),
                  std::string::npos)
            << *err;
    }
    // Nothing follows the option here, so the complaint is the missing value and not the choice of
    // language.
    auto err = ParseCommandLine({"--lang"}, o);
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("--lang needs a value"), std::string::npos) << *err;
}

// The steps stand in the file at 3.0, 2.5, 3.0 and 5 seconds and come out as 2.5, 3.0, 3.0 and 5.
// The sort has to be stable: swapping steps of equal time could put a finger's release before its
// press.
TEST(Script, ParsesAndSortsSteps) {
    std::vector<ScriptStep> steps;
    auto err = ParseScript(R"([
        {"at": 3.0, "touch": "down", "x": 540, "y": 600, "finger": 1},
        {"at": 2.5, "tap": "StartButton"},
        {"at": 3.0, "touch": "up", "x": 540, "y": 650},
        {"at": 5, "key": "O"}
    ])",
                           steps);
    ASSERT_FALSE(err) << *err;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].action, ScriptAction::Tap);
    EXPECT_EQ(steps[0].target, "StartButton");
    EXPECT_EQ(steps[1].action, ScriptAction::TouchDown);  // same time: file order kept
    EXPECT_EQ(steps[1].finger, 1);
    EXPECT_EQ(steps[2].action, ScriptAction::TouchUp);
    EXPECT_FLOAT_EQ(steps[2].y, 650.f);
    // A key step keeps its key name in the same field that holds the object name of a tap.
    EXPECT_EQ(steps[3].target, "O");
}

TEST(Script, MalformedScriptsNameTheStepAndField) {
    struct Case {
        const char* json;
        const char* needle;
    };
    // Steps count from 0. The row expecting step 1 has a valid step in front, which shows that the
    // index belongs to the faulty step and is not fixed. A step with no action and one with two
    // get the same "exactly one" message, and a missing coordinate is reported as not being a
    // number.
    const Case cases[] = {
        {"[", "not valid JSON"},
        {"{}", "JSON array"},
        {R"([{"tap": "X"}])", "step 0: \"at\""},
        {R"([{"at": -1, "tap": "X"}])", "step 0: \"at\" must be >= 0"},
        {R"([{"at": 1}])", "exactly one"},
        {R"([{"at": 1, "tap": "X", "key": "O"}])", "exactly one"},
        {R"([{"at": 1, "tap": ""}])", "\"tap\" must name"},
        {R"([{"at": 1, "tap": "A"}, {"at": 1, "touch": "hold", "x": 1, "y": 1}])", "step 1"},
        {R"([{"at": 1, "touch": "down", "x": 1}])", "\"y\" must be a number"},
        {R"([{"at": 1, "touch": "down", "x": 1, "y": 2, "finger": -3}])", "\"finger\""},
        {R"([3])", "must be an object"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        auto err = ParseScript(c.json, steps);
        ASSERT_TRUE(err) << c.json;
        EXPECT_NE(err->find(c.needle), std::string::npos) << c.json << " -> " << *err;
    }
}
