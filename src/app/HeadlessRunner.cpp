#include "app/HeadlessRunner.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/EventStream.h"
#include "app/PrefArgs.h"
#include "engine/audio/AudioMixdown.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"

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
    if (!options.dataDir.empty() && !engine::Paths::SetDataDir(options.dataDir)) {
        err << "lastwall: cannot use the data folder '" << options.dataDir << "'\n";
        return 2;
    }
    if (!engine::Prefs::OpenInDataDir()) {
        // A damaged store has been moved aside and logged; the game goes on from defaults.
        engine::LogWarning("Preferences start from defaults this run");
    }
    for (const auto& [key, value] : options.prefs) {
        if (auto e = ApplyPref(key, value)) {
            err << "lastwall: " << *e << "\n";
            return 2;
        }
    }
    engine::Random::InitState(options.seed);
    return 0;
}

int RunHeadless(const RunOptions& options, const RunnerHooks& hooks, std::ostream& out,
                std::ostream& err) {
    std::vector<ScriptStep> steps;
    if (int code = PrepareRun(options, hooks, steps, err)) return code;
    std::unique_ptr<EventStream> events;
    if (options.events) events = std::make_unique<EventStream>(out);

    int64_t frames = options.frames ? *options.frames
                                    : static_cast<int64_t>(
                                          (options.seconds ? *options.seconds : kDefaultHeadlessSeconds) * 60.0 + 0.5);
    int code = 0;
    {
        engine::World world;
        engine::Screen::SetResolution(options.screenWidth, options.screenHeight);
        engine::Screen::SetDpi(options.dpi);
        if (hooks.boot) hooks.boot(world);
        if (!options.wavPath.empty()) world.Service<engine::AudioCapture>().Start();
        ScriptPlayer player(std::move(steps), hooks.input ? hooks.input(world) : ScriptInput{});
        for (int64_t f = 0; f < frames; ++f) {
            player.Advance(static_cast<double>(f) * kHeadlessFrame);
            world.Frame(kHeadlessFrame);
            if (hooks.afterFrame && !hooks.afterFrame(world)) break;
        }
        world.Quit();
        if (!options.wavPath.empty()) {
            const engine::AudioCapture& sound = world.Service<engine::AudioCapture>();
            std::string why;
            if (!engine::WriteWav(options.wavPath, sound.samples(), sound.rate(), &why)) {
                err << "lastwall: " << why << "\n";
                code = 2;
            }
        }
    }
    engine::Prefs::Save();
    return code;
}

}  // namespace app
