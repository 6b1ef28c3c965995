/*
 * Plays one run without a window. What can be refused during setup is settled before a world
 * exists; then a fixed-step loop passes each frame through the script player, the world and the
 * bot, and the results are written after the loop. Script and bot act through the same
 * ScriptInput, so the recorder notes the taps of both alike. The setup, bot settings and record
 * writing are also used by the windowed program in Main.cpp.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/EventStream.h"
#include "app/InputRecorder.h"
#include "app/PrefArgs.h"
#include "app/StateHash.h"
#include "app/bot/AutoPlayer.h"
#include "engine/audio/AudioMixdown.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/session/DevActions.h"
#include "game/text/GameTexts.h"

namespace app {
namespace {

std::optional<std::string> ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the script file '" + path + "'";
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return std::nullopt;
}

}  // namespace

// Wraps the tap function and leaves touch and key as they are, since the recorder sees those
// through its own observer on the input service. The wrapper keeps the bare recorder pointer, so
// the recorder must outlive every copy of the returned input.
ScriptInput RecordedInput(ScriptInput input, InputRecorder* recorder) {
    if (!recorder || !input.tap) return input;
    input.tap = [tap = std::move(input.tap), recorder](const std::string& name) {
        const bool done = tap(name);
        // Only taps that pressed a button: one that found none changed nothing.
        if (done) recorder->NoteTap(name);
        return done;
    };
    return input;
}

bot::BotSettings BotSettingsOf(const RunOptions& options) {
    bot::BotSettings s;
    s.aimErrorDegrees = options.botAimErrorDegrees;
    s.reactionSeconds = options.botReactionSeconds;
    s.seed = options.seed;
    return s;
}

// A null recorder or autoplayer means there is nothing of that kind to write. The recording goes
// first, and if it fails the report is not attempted.
std::optional<std::string> WriteRunRecords(const RunOptions& options, const InputRecorder* recorder,
                                           const bot::AutoPlayer* autoplayer) {
    std::string error;
    if (recorder && !recorder->Write(options.recordPath, error)) return error;
    if (autoplayer && !options.reportPath.empty() &&
        !autoplayer->report().Write(options.reportPath, error)) {
        return error;
    }
    return std::nullopt;
}

int PrepareRun(const RunOptions& options, const RunnerHooks& hooks, std::vector<ScriptStep>& steps,
               std::ostream& err) {
    if (!options.scriptPath.empty()) {
        std::string text;
        if (auto e = ReadFile(options.scriptPath, text)) {
            err << "lastwall: " << *e << "\n";
            return 2;
        }
        if (auto e = ParseScript(text, steps)) {
            err << "lastwall: " << options.scriptPath << ": " << *e << "\n";
            return 2;
        }
    }
    if (hooks.prepare) {
        if (auto e = hooks.prepare()) {
            err << "lastwall: " << *e << "\n";
            return 2;
        }
    }
    // The folder has to be chosen before the preferences open, because they are opened inside it.
    if (!options.dataDir.empty() && !engine::Paths::SetDataDir(options.dataDir)) {
        err << "lastwall: cannot use the data folder '" << options.dataDir << "'\n";
        return 2;
    }
    if (!engine::Prefs::OpenInDataDir()) {
        // A damaged store has been moved aside and logged; the game goes on from defaults.
        engine::LogWarning("Preferences start from defaults this run");
    }
    // Applied on top of the opened store, so a value from the command line replaces the saved one.
    // The first bad pair ends the run, with the pairs before it already set.
    for (const auto& [key, value] : options.prefs) {
        if (auto e = ApplyPref(key, value)) {
            err << "lastwall: " << *e << "\n";
            return 2;
        }
    }
    DevActions::SetDevModeForRun(options.dev);
    GameTexts::ChooseLanguage(ParseLanguage(options.language));  // --lang, else the saved switch
    // Seeded as the last step, so random numbers drawn during the setup above cannot shift the
    // sequence the game starts with.
    engine::Random::InitState(options.seed);
    return 0;
}

int RunHeadless(const RunOptions& options, const RunnerHooks& hooks, std::ostream& out,
                std::ostream& err) {
    std::vector<ScriptStep> steps;
    if (int code = PrepareRun(options, hooks, steps, err)) return code;
    std::unique_ptr<EventStream> events;
    // Attached after the setup and before the boot: events raised while the game is built are
    // reported, while warnings logged by PrepareRun are not.
    if (options.events) events = std::make_unique<EventStream>(out);

    // An autoplay run without a length plays until its levels are won.
    const bool lengthGiven = options.frames || options.seconds;
    const double defaultSeconds = options.autoplay
                                      ? kAutoplaySecondsPerLevel * options.levels.value_or(1)
                                      : kDefaultHeadlessSeconds;
    // A frame count wins over seconds, and seconds are rounded to the nearest frame: 1.01 s is
    // 60.6 frames, which becomes 61. Autoplay for three levels with no length gets 3 * 2400 = 7200
    // s, or 432000 frames at most.
    int64_t frames =
        options.frames
            ? *options.frames
            : static_cast<int64_t>(options.seconds.value_or(defaultSeconds) * 60.0 + 0.5);
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordPath.empty()) recorder = std::make_unique<InputRecorder>();
    // Declared outside the world's block because its report and win count are read after the world
    // is gone. By then it must not be ticked again: the input it was given may refer to that
    // world.
    std::unique_ptr<bot::AutoPlayer> autoplayer;
    const auto wallStart = std::chrono::steady_clock::now();
    auto wall = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    int code = 0;
    {
        // The world is destroyed at the end of this block, so the preferences are saved only after
        // its teardown.
        engine::World world;
        engine::Screen::SetResolution(options.screenWidth, options.screenHeight);
        engine::Screen::SetDpi(options.dpi);
        if (hooks.boot) hooks.boot(world);
        if (!options.wavPath.empty()) world.Service<engine::AudioCapture>().Start();
        const ScriptInput input =
            RecordedInput(hooks.input ? hooks.input(world) : ScriptInput{}, recorder.get());
        ScriptPlayer player(std::move(steps), input);
        if (options.autoplay) {
            autoplayer = std::make_unique<bot::AutoPlayer>(input, BotSettingsOf(options),
                                                           options.levels.value_or(1));
        }
        for (int64_t f = 0; f < frames; ++f) {
            // What is fed before a frame is read by it; what is fed during or after it, by the
            // next one: the recording stamps each with the frame that reads it.
            const double before = static_cast<double>(f) * kHeadlessFrame;
            const double next = static_cast<double>(f + 1) * kHeadlessFrame;
            if (recorder) recorder->SetTime(before);
            player.Advance(before);
            // From here on input belongs to the following frame. With f = 59 the script's steps
            // are stamped 59/60 s, while a tap the bot makes in its Tick after the frame is
            // stamped 1 s, the time at which f = 60 reads it.
            if (recorder) recorder->SetTime(next);
            world.Frame(kHeadlessFrame);
            if (hooks.afterFrame && !hooks.afterFrame(world)) break;
            // A finished bot ends the run only when no length was asked for; with --frames or
            // --seconds the game plays on to the given end.
            if (autoplayer && !autoplayer->Tick(next, wall()) && !lengthGiven) break;
        }
        // Hashed before Quit, so the value describes the state the last frame left and not what
        // shutting down does to it.
        if (options.stateHash)
            out << "{\"stateHash\":\"" << StateHashText(GameStateHash(world)) << "\"}\n";
        world.Quit();
        if (!options.wavPath.empty()) {
            const engine::AudioCapture& sound = world.Service<engine::AudioCapture>();
            std::string why;
            // A sound file that cannot be written only sets the exit code, so the preferences, the
            // recording and the report still get their turn.
            if (!engine::WriteWav(options.wavPath, sound.samples(), sound.rate(), &why)) {
                err << "lastwall: " << why << "\n";
                code = 2;
            }
        }
    }
    engine::Prefs::Save();
    if (autoplayer) {
        err << "lastwall: autoplay won " << autoplayer->levelsWon() << " of "
            << options.levels.value_or(1) << " levels\n";
    }
    if (auto e = WriteRunRecords(options, recorder.get(), autoplayer.get())) {
        err << "lastwall: " << *e << "\n";
        return 1;
    }
    return code;
}

}  // namespace app
