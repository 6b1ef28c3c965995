// lastwall: the game. Without --headless it opens the window (or, on a machine with no
// display, runs headless and writes a few screenshots); with --screenshot it renders the
// game off-screen into a PNG; with --headless it is the headless runner, unchanged.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EventStream.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "app/PrefArgs.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "render/GameWindow.h"

namespace {

// The same preparation as the headless runner's: the script, the data folder, preferences
// and the seed. Returns 0, or 2 with the message on `err` for bad input.
int Prepare(const app::RunOptions& options, std::vector<app::ScriptStep>& steps, std::ostream& err) {
    if (!options.scriptPath.empty()) {
        std::ifstream in(options.scriptPath, std::ios::binary);
        if (!in) {
            err << "lastwall: cannot read the script file '" << options.scriptPath << "'\n";
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (auto e = app::ParseScript(text.str(), steps)) {
            err << "lastwall: " << options.scriptPath << ": " << *e << "\n";
            return 2;
        }
    }
    if (!options.dataDir.empty() && !engine::Paths::SetDataDir(options.dataDir)) {
        err << "lastwall: cannot use the data folder '" << options.dataDir << "'\n";
        return 2;
    }
    if (!engine::Prefs::OpenInDataDir()) engine::LogWarning("Preferences start from defaults this run");
    for (const auto& [key, value] : options.prefs) {
        if (auto e = app::ApplyPref(key, value)) {
            err << "lastwall: " << *e << "\n";
            return 2;
        }
    }
    engine::Random::InitState(options.seed);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::RunOptions options;
    if (auto error = app::ParseCommandLine(args, options)) {
        std::cerr << "lastwall: " << *error << "\n" << app::UsageText();
        return 2;
    }
    if (options.help) {
        std::cout << app::UsageText();
        return 0;
    }
    if (options.headless) return app::RunHeadless(options, app::GameHooks(), std::cout, std::cerr);

    std::vector<app::ScriptStep> steps;
    if (int code = Prepare(options, steps, std::cerr)) return code;
    std::unique_ptr<app::EventStream> events;
    if (options.events) events = std::make_unique<app::EventStream>(std::cout);

    const app::RunnerHooks hooks = app::GameHooks();
    std::unique_ptr<app::ScriptPlayer> player;
    render::GameSession session;
    session.boot = [&](engine::World& world) {
        if (hooks.boot) hooks.boot(world);
        player = std::make_unique<app::ScriptPlayer>(steps, hooks.input ? hooks.input(world) : app::ScriptInput{});
    };
    session.beforeFrame = [&](engine::World&, double seconds) {
        if (player) player->Advance(seconds);
    };

    int code = 0;
    if (!options.screenshotPath.empty()) {
        render::ScreenshotPlan plan;
        plan.width = options.screenWidth;
        plan.height = options.screenHeight;
        plan.seconds = options.frames ? static_cast<double>(*options.frames) / 60.0 : options.seconds.value_or(1.0);
        plan.shotTimes = {plan.seconds};
        plan.paths = {options.screenshotPath};
        std::string error;
        if (render::RunOffscreen(session, plan, &error)) {
            std::cout << "lastwall: screenshot written to " << options.screenshotPath << "\n";
        } else {
            std::cerr << "lastwall: cannot render the screenshot: " << error << "\n";
            code = 1;
        }
    } else {
        render::WindowRunOptions run;
        run.seconds = options.seconds;
        run.frames = options.frames;
        std::string error;
        if (!render::RunWindow(session, run, &error)) {
            const std::string why = render::HasDisplayVariable() ? "cannot open the window (" + error + ")"
                                                                 : "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
            const double seconds = options.frames ? static_cast<double>(*options.frames) / 60.0
                                                  : options.seconds.value_or(app::kDefaultHeadlessSeconds);
            player.reset();
            code = render::RunWithoutWindow(session, why, seconds, run.window.width, run.window.height,
                                            std::cout, std::cerr);
        }
    }
    player.reset();
    engine::Prefs::Save();
    return code;
}
