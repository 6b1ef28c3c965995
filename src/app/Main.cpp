// lastwall: the game. Without --headless it opens the window (or, on a machine with no
// display, runs headless and writes a few screenshots); with --screenshot it renders the
// game off-screen into a PNG; with --headless it is the headless runner, unchanged.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AttractMode.h"
#include "app/CommandLine.h"
#include "app/EventStream.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "app/InputRecorder.h"
#include "app/ProgramOptions.h"
#include "app/ScriptPlayer.h"
#include "app/bot/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "render/GameWindow.h"
#include "render/LevelMap.h"

int main(int argc, char** argv) {
    app::RunOptions options;
    if (auto code = app::ReadProgramOptions(argc, argv, app::ProgramKind::Game, options, std::cout,
                                            std::cerr)) {
        return *code;
    }
    if (options.mapLevel) {
        const render::LevelMapResult map =
            render::WriteLevelMap(*options.mapLevel, options.screenshotPath);
        (map.code == 0 ? std::cout : std::cerr) << "lastwall: " << map.message << "\n";
        return map.code;
    }
    if (options.headless) return app::RunHeadless(options, app::GameHooks(), std::cout, std::cerr);

    const app::RunnerHooks hooks = app::GameHooks();
    std::vector<app::ScriptStep> steps;
    if (int code = app::PrepareRun(options, hooks, steps, std::cerr)) return code;
    std::unique_ptr<app::EventStream> events;
    if (options.events) events = std::make_unique<app::EventStream>(std::cout);

    std::unique_ptr<app::ScriptPlayer> player;
    std::unique_ptr<app::InputRecorder> recorder;
    if (!options.recordPath.empty()) recorder = std::make_unique<app::InputRecorder>();
    std::unique_ptr<bot::AutoPlayer> autoplayer;
    std::unique_ptr<app::AttractMode> attract;
    render::GameSession session;
    session.boot = [&](engine::World& world) {
        if (hooks.boot) hooks.boot(world);
        const app::ScriptInput input = app::RecordedInput(
            hooks.input ? hooks.input(world) : app::ScriptInput{}, recorder.get());
        player = std::make_unique<app::ScriptPlayer>(steps, input);
        if (options.autoplay) {
            autoplayer = std::make_unique<bot::AutoPlayer>(input, app::BotSettingsOf(options),
                                                           options.levels.value_or(1));
        } else if (steps.empty() && !recorder && options.screenshotPath.empty()) {
            // The menu left alone plays a demo; not while a script, a recording or a bot runs.
            attract = std::make_unique<app::AttractMode>(input, app::BotSettingsOf(options));
        }
    };
    session.beforeFrame = [&](engine::World&, double seconds) {
        // The window's input of this frame has been fed already: it is stamped with this frame.
        if (recorder) recorder->SetTime(seconds);
        if (player) player->Advance(seconds);
        if (autoplayer) autoplayer->Tick(seconds, seconds);
        if (attract) attract->Tick(seconds);
    };

    // The game has its own pause panel, which answers Esc (it reaches the game as a key); the
    // window's stand-in pause stays out of the way.
    render::onPausePressed = [] {};

    int code = 0;
    if (!options.screenshotPath.empty()) {
        render::ScreenshotPlan plan;
        plan.width = options.screenWidth;
        plan.height = options.screenHeight;
        plan.dpi = options.dpi;
        plan.seconds = options.frames ? static_cast<double>(*options.frames) / 60.0
                                      : options.seconds.value_or(1.0);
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
        if (options.dpiGiven) run.dpi = options.dpi;
        if (options.screenGiven) {
            // The window in the shape asked for (its logical size; larger on high-DPI screens).
            run.window.width = options.screenWidth;
            run.window.height = options.screenHeight;
        }
        std::string error;
        if (!render::RunWindow(session, run, &error)) {
            const std::string why = render::HasDisplayVariable()
                                        ? "cannot open the window (" + error + ")"
                                        : "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
            const double seconds = options.frames
                                       ? static_cast<double>(*options.frames) / 60.0
                                       : options.seconds.value_or(app::kDefaultHeadlessSeconds);
            player.reset();
            code = render::RunWithoutWindow(session, why, seconds, run.window.width,
                                            run.window.height, options.dpi, std::cout, std::cerr);
        }
    }
    player.reset();
    attract.reset();
    engine::Prefs::Save();
    if (auto e = app::WriteRunRecords(options, recorder.get(), autoplayer.get())) {
        std::cerr << "lastwall: " << *e << "\n";
        if (code == 0) code = 1;
    }
    return code;
}
