// The command line as both programs read it: --help, a bad argument, a good run, and the
// pictures the runner without a renderer cannot make.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"

namespace {

using app::ProgramKind;

// What one reading of the command line gave. An empty code means "go on and run with these
// options"; a value is the exit code to stop with.
struct Outcome {
    std::optional<int> code;
    std::string out, err;
    app::RunOptions options;
};

// Takes the arguments by value because the program's name has to be put in front as argv[0]. That
// insertion may move the array, so data() is taken only afterwards.
Outcome Read(ProgramKind kind, std::vector<const char*> args) {
    args.insert(args.begin(), "lastwall");
    Outcome r;
    std::ostringstream out, err;
    r.code = app::ReadProgramOptions(static_cast<int>(args.size()), args.data(), kind, r.options,
                                     out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace

TEST(ProgramOptions, HelpBadArgumentsAndARunAreTheSameForBothPrograms) {
    for (ProgramKind kind : {ProgramKind::Game, ProgramKind::HeadlessOnly}) {
        SCOPED_TRACE(kind == ProgramKind::Game ? "game" : "headless only");
        const Outcome help = Read(kind, {"--help"});
        EXPECT_EQ(help.code, 0);
        // Help that was asked for goes to the output stream; after a bad argument the same text
        // follows the message on the error stream.
        EXPECT_EQ(help.out, app::UsageText());
        EXPECT_TRUE(help.err.empty());

        const Outcome bad = Read(kind, {"--seconds", "abc"});
        EXPECT_EQ(bad.code, 2);
        EXPECT_TRUE(bad.out.empty());
        EXPECT_EQ(bad.err,
                  "lastwall: --seconds expects a number >= 0, got 'abc'\n" + app::UsageText());

        const Outcome run = Read(kind, {"--headless", "--seconds", "3", "--seed", "7"});
        EXPECT_FALSE(run.code.has_value());
        EXPECT_TRUE(run.out.empty() && run.err.empty());
        EXPECT_TRUE(run.options.headless);
        EXPECT_EQ(run.options.seconds, 3.0);
        EXPECT_EQ(run.options.seed, 7u);

        // No arguments at all is also a valid run, not a reason to print the usage.
        const Outcome none = Read(kind, {});
        EXPECT_FALSE(none.code.has_value()) << none.err;
    }
}

TEST(ProgramOptions, TheRunnerWithoutARendererRefusesThePicturesAndTheGameTakesThem) {
    const std::vector<std::vector<const char*>> pictures = {
        {"--screenshot", "shot.png", "--seconds", "2"},
        {"--map", "1", "--screenshot", "map.png"},
    };
    for (const auto& args : pictures) {
        SCOPED_TRACE(args[0]);
        // The message names the option that comes first in each list, so the second case expects
        // --map, although --screenshot is there too.
        const Outcome node = Read(ProgramKind::HeadlessOnly, args);
        EXPECT_EQ(node.code, 2);
        EXPECT_NE(node.err.find(std::string(args[0]) + " needs the game's renderer"),
                  std::string::npos)
            << node.err;
        // An empty code means the game accepts the same arguments; nothing is drawn, since only
        // the options are read.
        EXPECT_FALSE(Read(ProgramKind::Game, args).code.has_value());
    }
}
